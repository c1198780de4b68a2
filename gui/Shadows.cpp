#include "gui/Shadows.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace zo::gui
{
namespace
{
// One box pass along a line of n premultiplied pixels (4 channels each).
void boxLine (juce::uint8* line, int n, int step, int half, std::vector<int>& scratch)
{
    if (half <= 0 || n <= 0)
        return;
    scratch.assign ((size_t) n * 4, 0);
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c)
            scratch[(size_t) (i * 4 + c)] = line[i * step + c];

    const int window = 2 * half + 1;
    int sum[4] = { 0, 0, 0, 0 };
    auto at = [&] (int i, int c) { return (i < 0 || i >= n) ? 0 : scratch[(size_t) (i * 4 + c)]; };
    for (int i = -half; i <= half; ++i)
        for (int c = 0; c < 4; ++c)
            sum[c] += at (i, c);
    for (int i = 0; i < n; ++i)
    {
        for (int c = 0; c < 4; ++c)
        {
            line[i * step + c] = (juce::uint8) ((sum[c] + window / 2) / window);
            sum[c] += at (i + half + 1, c) - at (i - half, c);
        }
    }
}

// Silhouette of a path in the shadow's colour, in an image with room for the blur.
juce::Image silhouette (const juce::Path& path, juce::Colour colour, float scale, int margin,
                        juce::Rectangle<float>& area)
{
    const auto bounds = path.getBounds();
    area = bounds.expanded ((float) margin / scale);
    const int w = juce::jmax (1, (int) std::ceil (area.getWidth() * scale));
    const int h = juce::jmax (1, (int) std::ceil (area.getHeight() * scale));
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.setColour (colour);
    g.fillPath (path, juce::AffineTransform::translation (-area.getX(), -area.getY()).scaled (scale));
    return image;
}
} // namespace

float devicePixelScale (const juce::Graphics& g) noexcept
{
    return juce::jlimit (0.25f, 8.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
}

void blurImage (juce::Image& image, int radius)
{
    if (radius <= 0 || ! image.isValid())
        return;
    if (image.getFormat() != juce::Image::ARGB)
        image = image.convertedToFormat (juce::Image::ARGB);
    // Three boxes of width w give a gaussian of sigma ~ w / 2; the shadow's
    // visible edge ends near 2 sigma, so sigma = radius / 2.
    const int half = juce::jmax (1, (int) std::lround (radius / 3.0));
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    std::vector<int> scratch;
    std::vector<juce::uint8> column ((size_t) data.height * 4);
    for (int pass = 0; pass < 3; ++pass)
    {
        for (int y = 0; y < data.height; ++y)
            boxLine (data.getLinePointer (y), data.width, data.pixelStride, half, scratch);
        for (int x = 0; x < data.width; ++x)
        {
            auto* top = data.getPixelPointer (x, 0);
            for (int y = 0; y < data.height; ++y)
                std::memcpy (&column[(size_t) y * 4], top + y * data.lineStride, 4);
            boxLine (column.data(), data.height, 4, half, scratch);
            for (int y = 0; y < data.height; ++y)
                std::memcpy (top + y * data.lineStride, &column[(size_t) y * 4], 4);
        }
    }
}

void DropShadow::setSpec (ShadowSpec newSpec)
{
    spec = newSpec;
    cached = {};
}

void DropShadow::render (juce::Graphics& g, const juce::Path& path)
{
    if (spec.colour.getAlpha() == 0 || path.isEmpty())
        return;
    const float scale = devicePixelScale (g);
    if (! cached.isValid() || std::abs (scale - cachedScale) > 0.01f || ! (path == cachedPath))
    {
        const int blur = juce::jmax (0, (int) std::lround ((float) spec.radius * scale));
        cached = silhouette (path, spec.colour, scale, blur + 2, cachedArea);
        blurImage (cached, blur);
        cachedPath = path;
        cachedScale = scale;
    }
    g.setOpacity (1.0f); // images take the current colour's opacity
    g.drawImageTransformed (cached, juce::AffineTransform::scale (1.0f / cachedScale)
                                        .translated (cachedArea.getX() + (float) spec.offsetX,
                                                     cachedArea.getY() + (float) spec.offsetY));
}

void InnerShadow::render (juce::Graphics& g, const juce::Path& path)
{
    if (spec.colour.getAlpha() == 0 || path.isEmpty())
        return;
    const float scale = devicePixelScale (g);
    if (! cached.isValid() || std::abs (scale - cachedScale) > 0.01f || ! (path == cachedPath))
    {
        const int blur = juce::jmax (0, (int) std::lround ((float) spec.radius * scale));
        const int margin = blur + 2 + (int) std::ceil ((std::abs (spec.offsetX) + std::abs (spec.offsetY)) * scale);
        // A frame around the shape, moved by the offset and blurred, then kept
        // inside the shape: the edge casts into the interior.
        juce::Rectangle<float> area;
        juce::Image inverse = silhouette (path, juce::Colours::transparentBlack, scale, margin, area);
        {
            juce::Graphics ig (inverse);
            juce::Path ring;
            ring.addRectangle (inverse.getBounds().toFloat());
            juce::Path hole = path;
            hole.applyTransform (juce::AffineTransform::translation (-area.getX() + (float) spec.offsetX,
                                                                     -area.getY() + (float) spec.offsetY).scaled (scale));
            ring.addPath (hole);
            ring.setUsingNonZeroWinding (false);
            ig.setColour (spec.colour);
            ig.fillPath (ring);
        }
        blurImage (inverse, blur);
        cached = inverse;
        cachedArea = area;
        cachedPath = path;
        cachedScale = scale;
    }
    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (path);
    g.setOpacity (1.0f); // images take the current colour's opacity
    g.drawImageTransformed (cached, juce::AffineTransform::scale (1.0f / cachedScale)
                                        .translated (cachedArea.getX(), cachedArea.getY()));
}

void drawThreeSlice (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, int capWidth)
{
    if (area.isEmpty() || ! image.isValid())
        return;
    const float scale = devicePixelScale (g);
    const int tw = juce::jmax (1, juce::roundToInt (area.getWidth() * scale));
    const int th = juce::jmax (1, juce::roundToInt (area.getHeight() * scale));
    const int sw = image.getWidth(), sh = image.getHeight();
    const int e = juce::jlimit (0, sw / 2, capWidth);

    juce::Image target (juce::Image::ARGB, tw, th, true);
    {
        juce::Graphics tg (target);
        tg.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        const int capTarget = juce::jmin (tw / 2, juce::roundToInt ((float) e * (float) th / (float) sh));
        if (e > 0 && capTarget > 0)
        {
            tg.drawImage (image, 0, 0, capTarget, th, 0, 0, e, sh);
            tg.drawImage (image, tw - capTarget, 0, capTarget, th, sw - e, 0, e, sh);
        }
        const int middleSource = juce::jmax (1, sw - 2 * e);
        const int middleTarget = tw - 2 * (e > 0 ? capTarget : 0);
        if (middleTarget > 0)
            tg.drawImage (image, e > 0 ? capTarget : 0, 0, middleTarget, th,
                          juce::jmin (e, sw - 1), 0, juce::jmin (middleSource, sw - juce::jmin (e, sw - 1)), sh);
    }
    g.setOpacity (1.0f); // images take the current colour's opacity
    g.drawImageTransformed (target, juce::AffineTransform::scale (area.getWidth() / (float) tw, area.getHeight() / (float) th)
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
    if (! cached.isValid() || w != cachedWidth || h != cachedHeight || spec.radius != cachedRadius
        || ! (image == cachedSource))
    {
        juce::Image buffer (juce::Image::ARGB, w + 2 * margin, h + 2 * margin, true);
        {
            juce::Graphics bg (buffer);
            drawThreeSlice (bg, image, { (float) margin, (float) margin, (float) w, (float) h }, capWidth);
        }
        {
            juce::Image::BitmapData data (buffer, juce::Image::BitmapData::readWrite);
            const auto shadowAlpha = (int) spec.colour.getAlpha();
            for (int y = 0; y < data.height; ++y)
                for (int x = 0; x < data.width; ++x)
                {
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
    const float back = 1.0f / scale;
    g.setOpacity (1.0f); // images take the current colour's opacity
    g.drawImageTransformed (cached, juce::AffineTransform::scale (area.getWidth() / (float) cachedWidth,
                                                                  area.getHeight() / (float) cachedHeight)
                                        .translated (area.getX() + (float) spec.offsetX - (float) margin * back,
                                                     area.getY() + (float) spec.offsetY - (float) margin * back));
}
} // namespace zo::gui
