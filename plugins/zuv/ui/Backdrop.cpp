#include "plugins/zuv/ui/Backdrop.h"

#include <cmath>

#include "plugins/zuv/ui/ZuvImages.h"
#include "gui/Shadows.h"
#include "plugins/zuv/ui/ZuvFonts.h"
#include "plugins/zuv/ui/ZuvPalette.h"

namespace zo::plugins::zuv::ui
{
namespace
{

// Halves an image until it is less than twice the width it will be drawn at,
// so no drawing shrinks it by more than a factor of two. JUCE leaves a
// rescaled picture without alpha (the JPEG plate) uncleared, and its edge
// pixels are blended with whatever that memory held; with alpha they start
// transparent, so the edges come out the same every time.
juce::Image halvedFor (juce::Image image, float drawnPixelWidth)
{
    if (image.isValid() && ! image.hasAlphaChannel() && (float) image.getWidth() >= 2.0f * drawnPixelWidth)
    {
        juce::Image withAlpha (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
        juce::Graphics (withAlpha).drawImageAt (image, 0, 0);
        image = withAlpha;
    }
    while (image.isValid() && (float) image.getWidth() >= 2.0f * drawnPixelWidth && image.getWidth() >= 2)
        image = image.rescaled (image.getWidth() / 2, std::max (1, image.getHeight() / 2), juce::Graphics::highResamplingQuality);
    return image;
}

void drawInto (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, float scale)
{
    const auto source = halvedFor (image, area.getWidth() * scale);
    if (source.isValid())
        g.drawImage (source, area, juce::RectanglePlacement::stretchToFit);
}
} // namespace

Backdrop::Backdrop()
{
    setInterceptsMouseClicks (false, false);
    plate = zuvImage ("zuv2plate_jpg");
    extension = zuvImage ("zuv2erweiterung_jpg");
    screwLeft = zuvImage ("zuv2schraubel_png");
    screwRight = zuvImage ("zuv2schrauber_png");
    wordAmount = zuvImage ("zuv2wortstaerke_png");
    wordAdvanced = zuvImage ("zuv2worterweitert_png");
}

void Backdrop::setPlateHeaderHeight (int height)
{
    if (std::exchange (plateHeaderHeight, height) != height)
        invalidatePicture();
}

void Backdrop::setCornerRadius (float radius)
{
    if (std::exchange (cornerRadius, radius) != radius)
        invalidatePicture();
}

void Backdrop::setAdvancedOpen (bool open)
{
    if (std::exchange (advancedOpen, open) != open)
        invalidatePicture();
}

void Backdrop::setCaptions (const juce::String& amount, const juce::String& advanced, bool german)
{
    const bool changed = amount != amountCaption || advanced != advancedCaption || german != germanWords;
    amountCaption = amount;
    advancedCaption = advanced;
    if (std::exchange (germanWords, german) != german)
        invalidatePicture();
    else if (changed)
        repaint();
}

void Backdrop::setWindows (std::vector<Window> newWindows)
{
    windows = std::move (newWindows);
    invalidatePicture();
}

void Backdrop::setAdvancedCaptions (std::vector<Caption> captions)
{
    advancedCaptions = std::move (captions);
    repaint();
}

void Backdrop::setHeaderCaptions (std::vector<Caption> captions)
{
    headerCaptions = std::move (captions);
    repaint();
}

void Backdrop::invalidatePicture()
{
    picture = {};
    pictureScale = 0.0f;
    repaint();
}

bool Backdrop::usesGermanWords() const noexcept
{
    return germanWords && plate.isValid() && wordAmount.isValid() && wordAdvanced.isValid();
}

const juce::Image& Backdrop::plateSource()
{
    if (! usesGermanWords())
        return plate;
    if (! germanPlate.isValid())
    {
        germanPlate = plate.createCopy();
        juce::Graphics g (germanPlate);
        g.drawImageAt (wordAmount, 952, 1026);
        g.drawImageAt (wordAdvanced, 1700, 1373);
    }
    return germanPlate;
}

juce::Rectangle<float> Backdrop::screwBounds (juce::Point<float> platePosition, juce::Point<float> offset,
                                              juce::Point<int> imageSize, float windowHeight)
{
    const float x = platePosition.x * unitsPerPlatePixelX - offset.x * unitsPerPlatePixelX;
    const float y =
        windowHeight - ((float) closedHeightUnits - platePosition.y * unitsPerPlatePixelY) - offset.y * unitsPerPlatePixelY;
    return { x, y, (float) imageSize.x * unitsPerPlatePixelX, (float) imageSize.y * unitsPerPlatePixelY };
}

void Backdrop::buildPicture (float scale)
{
    const float bodyWidth = (float) getWidth();
    const float windowHeight = (float) (getHeight() + plateHeaderHeight);
    const int w = std::max (1, juce::roundToInt (bodyWidth * scale));
    const int h = std::max (1, juce::roundToInt (windowHeight * scale));
    picture = juce::Image (juce::Image::RGB, w, h, false);
    pictureScale = scale;

    juce::Graphics g (picture);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.fillAll (palette::plateFallback);

    {
        const juce::Graphics::ScopedSaveState save (g);
        if (advancedOpen)
            g.reduceClipRegion (juce::Rectangle<float> (0.0f, 0.0f, (float) plateWidthUnits, openClip).toNearestInt());
        drawInto (g, plateSource(), { 0.0f, 0.0f, (float) plateWidthUnits, (float) closedHeightUnits }, scale);
    }

    if (advancedOpen && extension.isValid())
    {
        drawInto (g, extension, { 0.0f, openClip, (float) plateWidthUnits, (float) plateWidthUnits * 355.0f / 2052.0f }, scale);
        if (screwLeft.isValid())
            drawInto (
                g, screwLeft,
                screwBounds ({ 57.6f, 1450.3f }, { 39.6f, 40.3f }, { screwLeft.getWidth(), screwLeft.getHeight() }, windowHeight),
                scale);
        if (screwRight.isValid())
            drawInto (g, screwRight,
                      screwBounds ({ 1994.1f, 1451.2f }, { 40.1f, 40.2f }, { screwRight.getWidth(), screwRight.getHeight() },
                                   windowHeight),
                      scale);
        for (const auto& window : windows)
            if (window.width > 0 && window.height > 0)
                drawInto (g, window.image, { window.x, window.y, window.width, window.height }, scale);
    }
}

void Backdrop::paintPlate (juce::Graphics& g, float yOffset)
{
    // Compose at the physical pixel scale, in steps of 1/8, so a small change
    // of the window size does not rebuild the picture.
    float scale = std::clamp (gui::devicePixelScale (g), 0.25f, 8.0f);
    scale = std::clamp (std::ceil (scale * 8.0f) / 8.0f, 0.5f, 4.0f);
    if (getWidth() > 0 && getHeight() + plateHeaderHeight > 0
        && (! picture.isValid() || std::abs (scale - pictureScale) > 0.001f))
        buildPicture (scale);

    const juce::Rectangle<float> area (0.0f, yOffset, (float) getWidth(), (float) (getHeight() + plateHeaderHeight));
    {
        const juce::Graphics::ScopedSaveState save (g);
        if (cornerRadius > 0.0f)
        {
            juce::Path rounded;
            rounded.addRoundedRectangle (area, cornerRadius);
            g.reduceClipRegion (rounded);
        }
        if (picture.isValid())
            g.drawImage (picture, area, juce::RectanglePlacement::stretchToFit);
        else
        {
            g.setColour (palette::plateFallback);
            g.fillRect (area);
        }
    }

    if (! usesGermanWords())
    {
        paintCaption (g, { amountCaption, 430.0f, 447.4f, 14.3f, 150.0f }, yOffset);
        paintCaption (g, { advancedCaption, 755.85f, 589.9f, 14.3f, 112.0f }, yOffset);
    }
    if (advancedOpen)
        for (const auto& caption : advancedCaptions)
            paintCaption (g, caption, yOffset);
    for (const auto& caption : headerCaptions)
        paintCaption (g, caption, yOffset);
}

void Backdrop::paintCaption (juce::Graphics& g, const Caption& caption, float yOffset)
{
    if (caption.text.isEmpty())
        return;
    auto font = juce::SharedResourcePointer<ZuvFonts>()->font (caption.size, true);
    float width = font.getStringWidthFloat (caption.text);
    if (width > caption.width && width > 0.0f)
    {
        font = font.withHeight (caption.size * caption.width / width);
        width = font.getStringWidthFloat (caption.text);
    }
    g.setFont (font);
    g.setColour (palette::caption);
    g.drawSingleLineText (caption.text, juce::roundToInt (caption.x - width / 2.0f), juce::roundToInt (caption.y + yOffset));
}
} // namespace zo::plugins::zuv::ui
