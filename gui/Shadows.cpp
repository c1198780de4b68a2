/*
 * Builds soft shadows in device pixels and draws them back in logical coordinates. A path or image
 * becomes a picture with room around it, three box blurs approximate a gaussian, and the result is
 * cached until its key no longer matches. The drop shadow blurs a mask and colours it when
 * drawing, while the inner and image shadows carry their colour in the cached pixels. The
 * three-slice drawing stretches an image's middle between its caps and also supplies the shape for
 * the image shadow.
 */
#include "gui/Shadows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zo::gui
{
namespace
{
// One box pass along every row of a w x h block of bytes with ch channels per
// pixel (rows `stride` bytes apart): a running sum, zero outside the edges,
// divided by a fixed-point reciprocal.
void boxRows (juce::uint8* data, int w, int h, int ch, int stride, int half, std::vector<int>& line)
{
    const int window = 2 * half + 1;
    // For half = 2 the window is 5 and the reciprocal 13107. Rounding it down keeps a full window
    // of 255s from exceeding 255, and the product within an int.
    const int reciprocal = (1 << 16) / window;
    line.resize ((size_t) w);
    for (int y = 0; y < h; ++y)
    {
        auto* row = data + (size_t) y * (size_t) stride;
        for (int c = 0; c < ch; ++c)
        {
            // The samples are copied first because the output overwrites the row while the sum
            // still has to subtract original values.
            for (int x = 0; x < w; ++x)
                line[(size_t) x] = row[x * ch + c];
            int sum = 0;
            // At x = 0 the window holds just the pixels 0 to half; whatever lies to the left
            // counts as zero.
            for (int x = 0; x <= std::min (half, w - 1); ++x)
                sum += line[(size_t) x];
            for (int x = 0; x < w; ++x)
            {
                // The pixel is written before the window slides on. With half = 1 the row 90, 0, 0
                // becomes 30, 30, 0: the share that would fall beyond the left edge is lost, which
                // is why callers leave a margin.
                row[x * ch + c] = (juce::uint8) ((sum * reciprocal + (1 << 15)) >> 16);
                if (x + half + 1 < w)
                    sum += line[(size_t) (x + half + 1)];
                if (x - half >= 0)
                    sum -= line[(size_t) (x - half)];
            }
        }
    }
}

// The same pass down the columns, all columns at once so memory is read in rows.
void boxColumns (juce::uint8* data, int w, int h, int ch, int stride, int half, std::vector<juce::uint8>& copy,
                 std::vector<int>& sums)
{
    const int window = 2 * half + 1;
    const int reciprocal = (1 << 16) / window;
    const int rowBytes = w * ch;
    copy.resize ((size_t) rowBytes * (size_t) h);
    // The copy holds the unblurred rows packed tightly, without the padding that stride may add,
    // so its row offsets use rowBytes.
    for (int y = 0; y < h; ++y)
        std::memcpy (copy.data() + (size_t) y * (size_t) rowBytes, data + (size_t) y * (size_t) stride, (size_t) rowBytes);
    sums.assign ((size_t) rowBytes, 0);
    // One running sum per byte column, started with the rows 0 to half as in the row pass.
    for (int y = 0; y <= std::min (half, h - 1); ++y)
        for (int i = 0; i < rowBytes; ++i)
            sums[(size_t) i] += copy[(size_t) y * (size_t) rowBytes + (size_t) i];
    for (int y = 0; y < h; ++y)
    {
        auto* row = data + (size_t) y * (size_t) stride;
        for (int i = 0; i < rowBytes; ++i)
            row[i] = (juce::uint8) ((sums[(size_t) i] * reciprocal + (1 << 15)) >> 16);
        if (y + half + 1 < h)
        {
            const auto* add = copy.data() + (size_t) (y + half + 1) * (size_t) rowBytes;
            for (int i = 0; i < rowBytes; ++i)
                sums[(size_t) i] += add[i];
        }
        // Subtracting from the copy matters: row y - half of the image itself has already been
        // overwritten.
        if (y - half >= 0)
        {
            const auto* remove = copy.data() + (size_t) (y - half) * (size_t) rowBytes;
            for (int i = 0; i < rowBytes; ++i)
                sums[(size_t) i] -= remove[i];
        }
    }
}

// Silhouette of a path in the shadow's colour, in an image with room for the blur.
juce::Image silhouette (const juce::Path& path, juce::Colour colour, float scale, int margin, juce::Rectangle<float>& area,
                        juce::Image::PixelFormat format = juce::Image::ARGB)
{
    const auto bounds = path.getBounds();
    // The margin is given in device pixels, so it is divided by the scale to grow the logical
    // bounds.
    area = bounds.expanded ((float) margin / scale);
    // Start on a whole device pixel: drawn back at a whole-pixel offset, the
    // image is copied rather than resampled, several times faster.
    area.setLeft (std::floor (area.getX() * scale) / scale);
    // Moving the left or top edge keeps the opposite edge in place, so the margin there is not
    // cut. At scale 2 a left edge of 10.3 becomes 10.0.
    area.setTop (std::floor (area.getY() * scale) / scale);
    const int w = juce::jmax (1, (int) std::ceil (area.getWidth() * scale));
    const int h = juce::jmax (1, (int) std::ceil (area.getHeight() * scale));
    juce::Image image (format, w, h, true);
    juce::Graphics g (image);
    g.setColour (colour);
    // Shifting before scaling puts the area's top left corner at pixel (0, 0).
    g.fillPath (path, juce::AffineTransform::translation (-area.getX(), -area.getY()).scaled (scale));
    return image;
}

// A one-channel image at twice the size, interpolated linearly.
juce::Image doubledMask (const juce::Image& source)
{
    const int w = source.getWidth(), h = source.getHeight();
    // Not cleared, because the loops below write each pixel of the doubled image.
    juce::Image out (juce::Image::SingleChannel, 2 * w, 2 * h, false);
    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (out, juce::Image::BitmapData::writeOnly);
    // Reading past the last column or row repeats the edge pixel, so no neighbour check is needed
    // in the loop.
    const auto at = [&] (int x, int y) { return (int) in.getPixelPointer (std::min (x, w - 1), std::min (y, h - 1))[0]; };
    for (int y = 0; y < h; ++y)
    {
        auto* top = to.getLinePointer (2 * y);
        auto* bottom = to.getLinePointer (2 * y + 1);
        for (int x = 0; x < w; ++x)
        {
            // With a = 100 and b = 200 the top pair becomes 100, 150; the lower right pixel
            // averages all four neighbours, and the added 1 or 2 rounds to nearest.
            const int a = at (x, y), b = at (x + 1, y), c = at (x, y + 1), d = at (x + 1, y + 1);
            top[(2 * x) * to.pixelStride] = (juce::uint8) a;
            top[(2 * x + 1) * to.pixelStride] = (juce::uint8) ((a + b + 1) / 2);
            bottom[(2 * x) * to.pixelStride] = (juce::uint8) ((a + c + 1) / 2);
            bottom[(2 * x + 1) * to.pixelStride] = (juce::uint8) ((a + b + c + d + 2) / 4);
        }
    }
    return out;
}
} // namespace

float devicePixelScale (const juce::Graphics& g) noexcept
{
    // The limits keep the scale above zero for the divisions that use it, and stop extreme zooms
    // from asking for huge images.
    return juce::jlimit (0.25f, 8.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
}

void blurImage (juce::Image& image, int radius)
{
    if (radius <= 0 || ! image.isValid())
        return;
    // The conversion replaces the image in the caller's variable, which is why it is taken by
    // reference.
    if (image.getFormat() == juce::Image::RGB)
        image = image.convertedToFormat (juce::Image::ARGB);
    // Three boxes of width w give a gaussian of sigma ~ w / 2; the shadow's
    // visible edge ends near 2 sigma, so sigma = radius / 2.
    const int half = juce::jmax (1, (int) std::lround (radius / 3.0));
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    const int ch = data.pixelStride; // 1 for a mask, 4 for ARGB
    // Scratch buffers live outside the loop so that later passes reuse their memory.
    std::vector<int> line, sums;
    std::vector<juce::uint8> copy;
    for (int pass = 0; pass < 3; ++pass)
    {
        boxRows (data.data, data.width, data.height, ch, data.lineStride, half, line);
        boxColumns (data.data, data.width, data.height, ch, data.lineStride, half, copy, sums);
    }
}

void DropShadow::setSpec (ShadowSpec newSpec)
{
    spec = newSpec;
    // The radius is baked into the blurred mask, so the mask is dropped; colour and offset are
    // applied when drawing.
    cache.image = {};
}

void DropShadow::render (juce::Graphics& g, const juce::Path& path)
{
    if (spec.colour.getAlpha() == 0 || path.isEmpty())
        return;
    const float scale = devicePixelScale (g);
    if (! cache.fits (path, scale))
    {
        // The radius is in logical units: 4 at scale 2 blurs by 8 device pixels.
        const int blur = juce::jmax (0, (int) std::lround ((float) spec.radius * scale));
        // A one-channel mask blurs four times faster; it is drawn in the shadow's colour.
        // A wide blur leaves no fine detail, so it is done at half resolution
        // and doubled back: a quarter of the work for the same soft edge.
        if (blur >= 6)
        {
            juce::Rectangle<float> halfArea;
            // At half scale a blur of 8 becomes 4, covering the same distance on screen. Doubling
            // brings the mask back to the full device scale, so both branches share the drawing
            // transform below.
            auto half = silhouette (path, juce::Colours::white, scale / 2.0f, blur / 2 + 2, halfArea, juce::Image::SingleChannel);
            blurImage (half, blur / 2);
            cache.image = doubledMask (half);
            cache.area = halfArea;
        }
        else
        {
            cache.image = silhouette (path, juce::Colours::white, scale, blur + 2, cache.area, juce::Image::SingleChannel);
            blurImage (cache.image, blur);
        }
        cache.madeFor (path, scale);
    }
    // Restores the caller's colour afterwards.
    const juce::Graphics::ScopedSaveState save (g);
    g.setColour (spec.colour);
    // The final true uses the mask as a stencil for the current colour, so the shadow's own alpha
    // applies here.
    g.drawImageTransformed (cache.image,
                            juce::AffineTransform::scale (1.0f / cache.scale)
                                .translated (cache.area.getX() + (float) spec.offsetX, cache.area.getY() + (float) spec.offsetY),
                            true);
}

void InnerShadow::render (juce::Graphics& g, const juce::Path& path)
{
    if (spec.colour.getAlpha() == 0 || path.isEmpty())
        return;
    const float scale = devicePixelScale (g);
    if (! cache.fits (path, scale))
    {
        const int blur = juce::jmax (0, (int) std::lround ((float) spec.radius * scale));
        // The offset is part of the margin so that the moved frame still reaches around the shape.
        // Radius 4 and offset (0, 2) at scale 2 give 8 + 2 + 4 = 14.
        const int margin = blur + 2 + (int) std::ceil ((float) (std::abs (spec.offsetX) + std::abs (spec.offsetY)) * scale);
        // A frame around the shape, moved by the offset and blurred, then kept
        // inside the shape: the edge casts into the interior.
        juce::Rectangle<float> area;
        // Filling with a transparent colour draws nothing; the call supplies an empty image of the
        // right size and its matching area.
        juce::Image inverse = silhouette (path, juce::Colours::transparentBlack, scale, margin, area);
        {
            juce::Graphics ig (inverse);
            juce::Path ring;
            ring.addRectangle (inverse.getBounds().toFloat());
            juce::Path hole = path;
            // The offset is baked in here, so the drawing transform below must not add it again.
            hole.applyTransform (
                juce::AffineTransform::translation (-area.getX() + (float) spec.offsetX, -area.getY() + (float) spec.offsetY)
                    .scaled (scale));
            ring.addPath (hole);
            // With the even-odd rule the rectangle outside the hole is covered once and painted,
            // while the hole is covered twice and stays empty.
            ring.setUsingNonZeroWinding (false);
            ig.setColour (spec.colour);
            ig.fillPath (ring);
        }
        blurImage (inverse, blur);
        cache.image = inverse;
        cache.area = area;
        cache.madeFor (path, scale);
    }
    juce::Graphics::ScopedSaveState save (g);
    // The clip cuts away the frame itself and leaves just the blur that leaks into the shape. The
    // saved state lifts it again.
    g.reduceClipRegion (path);
    g.setOpacity (1.0f); // images take the current colour's opacity
    g.drawImageTransformed (cache.image,
                            juce::AffineTransform::scale (1.0f / cache.scale).translated (cache.area.getX(), cache.area.getY()));
}

void drawThreeSlice (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, int capWidth)
{
    if (area.isEmpty() || ! image.isValid())
        return;
    const float scale = devicePixelScale (g);
    const int tw = juce::jmax (1, juce::roundToInt (area.getWidth() * scale));
    const int th = juce::jmax (1, juce::roundToInt (area.getHeight() * scale));
    const int sw = image.getWidth(), sh = image.getHeight();
    // Each cap takes at most half the source, so the two never overlap.
    const int e = juce::jlimit (0, sw / 2, capWidth);

    juce::Image target (juce::Image::ARGB, tw, th, true);
    {
        juce::Graphics tg (target);
        tg.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // Caps scale with the height to keep their shape: a cap of 20 from an image 40 high
        // becomes 40 at a target height of 80, limited to half the target's width.
        const int capTarget = juce::jmin (tw / 2, juce::roundToInt ((float) e * (float) th / (float) sh));
        if (e > 0 && capTarget > 0)
        {
            tg.drawImage (image, 0, 0, capTarget, th, 0, 0, e, sh);
            tg.drawImage (image, tw - capTarget, 0, capTarget, th, sw - e, 0, e, sh);
        }
        // When the caps use up the whole source, one column is still taken to stretch across the
        // middle.
        const int middleSource = juce::jmax (1, sw - 2 * e);
        // Without caps the whole image is stretched; when the caps fill the target, nothing
        // remains and the middle is skipped.
        const int middleTarget = tw - 2 * (e > 0 ? capTarget : 0);
        if (middleTarget > 0)
            tg.drawImage (image, e > 0 ? capTarget : 0, 0, middleTarget, th, juce::jmin (e, sw - 1), 0,
                          juce::jmin (middleSource, sw - juce::jmin (e, sw - 1)), sh);
    }
    g.setOpacity (1.0f); // images take the current colour's opacity
    g.drawImageTransformed (target,
                            juce::AffineTransform::scale (area.getWidth() / (float) tw, area.getHeight() / (float) th)
                                .translated (area.getX(), area.getY()));
}

void ImageShadow::drawImageShadow (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, int capWidth)
{
    if (area.isEmpty() || ! image.isValid() || spec.colour.getAlpha() == 0)
        return;
    const float scale = devicePixelScale (g);
    const int w = juce::jmax (1, juce::roundToInt (area.getWidth() * scale));
    const int h = juce::jmax (1, juce::roundToInt (area.getHeight() * scale));
    const int margin = spec.radius + 1;
    // The offset is not part of this check because it is applied when the cached image is drawn.
    if (! cached.isValid() || w != cachedWidth || h != cachedHeight || spec.radius != cachedRadius || ! (image == cachedSource))
    {
        juce::Image buffer (juce::Image::ARGB, w + 2 * margin, h + 2 * margin, true);
        {
            juce::Graphics bg (buffer);
            // The buffer's context has a scale of 1, so this area is already in pixels, set in by
            // the margin on each side.
            drawThreeSlice (bg, image, { (float) margin, (float) margin, (float) w, (float) h }, capWidth);
        }
        {
            juce::Image::BitmapData data (buffer, juce::Image::BitmapData::readWrite);
            const auto shadowAlpha = (int) spec.colour.getAlpha();
            for (int y = 0; y < data.height; ++y)
                for (int x = 0; x < data.width; ++x)
                {
                    // Just the image's alpha is kept, weighted by the shadow's: 128 with a shadow
                    // alpha of 100 gives 50. This happens before the blur, so one colour spreads
                    // outwards.
                    const auto alpha = (juce::uint8) (data.getPixelColour (x, y).getAlpha() * shadowAlpha / 255);
                    data.setPixelColour (x, y, spec.colour.withAlpha (alpha));
                }
        }
        blurImage (buffer, spec.radius);
        cached = buffer;
        cachedWidth = w;
        cachedHeight = h;
        cachedRadius = spec.radius;
        cachedSource = image;
    }
    // Turns the margin from pixels into logical units: 9 pixels at scale 2 move the image 4.5
    // units left and up, which lines the shape up with the area before the offset.
    const float back = 1.0f / scale;
    g.setOpacity (1.0f); // images take the current colour's opacity
    g.drawImageTransformed (
        cached,
        juce::AffineTransform::scale (area.getWidth() / (float) cachedWidth, area.getHeight() / (float) cachedHeight)
            .translated (area.getX() + (float) spec.offsetX - (float) margin * back,
                         area.getY() + (float) spec.offsetY - (float) margin * back));
}
} // namespace zo::gui
