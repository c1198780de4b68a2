/*
 * Composes the front plate into one cached picture and draws the lettered captions over it at each
 * paint. Setters that change what the picture holds drop it, and the next paintPlate builds it
 * again; setters that change only lettering just ask for a repaint. The picture covers the
 * header's height as well as the body's, so both can paint from it at different offsets. The
 * German plate is cached separately and survives these rebuilds, because it depends only on the
 * art.
 */
#include "plugins/zuv/ui/Backdrop.h"

#include <cmath>
#include <utility>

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
    // The width test matches the loop's, so the copy is made only when at least one halving
    // follows.
    if (image.isValid() && ! image.hasAlphaChannel() && (float) image.getWidth() >= 2.0f * drawnPixelWidth)
    {
        // The last argument clears the new image, so its pixels start transparent.
        juce::Image withAlpha (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
        juce::Graphics (withAlpha).drawImageAt (image, 0, 0);
        image = withAlpha;
    }
    // A 2052 pixel plate drawn 860 pixels wide is halved once to 1026, which is below 1720, and
    // the draw does the rest. The width check ends the loop at one pixel even if the drawn width
    // is 0, and the height never falls below 1.
    while (image.isValid() && (float) image.getWidth() >= 2.0f * drawnPixelWidth && image.getWidth() >= 2)
        image = image.rescaled (image.getWidth() / 2, std::max (1, image.getHeight() / 2), juce::Graphics::highResamplingQuality);
    return image;
}

// The area is in the units of g, and scale turns its width into real pixels to choose the source
// size. The picture is stretched to the area without keeping its proportions; an invalid one draws
// nothing.
void drawInto (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, float scale)
{
    const auto source = halvedFor (image, area.getWidth() * scale);
    if (source.isValid())
        g.drawImage (source, area, juce::RectanglePlacement::stretchToFit);
}
} // namespace

Backdrop::Pictures Backdrop::Pictures::embedded()
{
    // The order must match the members of Pictures: plate, extension, left screw, right screw,
    // then the two words.
    return { zuvImage ("zuv2plate_jpg"),     zuvImage ("zuv2erweiterung_jpg"), zuvImage ("zuv2schraubel_png"),
             zuvImage ("zuv2schrauber_png"), zuvImage ("zuv2wortstaerke_png"), zuvImage ("zuv2worterweitert_png") };
}

Backdrop::Backdrop (Pictures pictures) : art (std::move (pictures))
{
    setInterceptsMouseClicks (false, false);
}

void Backdrop::setPlateHeaderHeight (int height)
{
    // std::exchange stores the new value and returns the old one, so an unchanged height keeps the
    // picture.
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
    // Compared before the assignments below overwrite the old texts. Only a switch to or from
    // German changes the plate itself; other texts are drawn live and need just a repaint.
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
    // Windows are part of the composed picture, and they are not compared with the old ones, so
    // each call costs a rebuild at the next paint.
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

// Only marks the picture as gone. Several setters called in a row therefore lead to a single
// rebuild, at the next paint.
void Backdrop::invalidatePicture()
{
    picture = {};
    pictureScale = 0.0f;
    repaint();
}

// All three pictures must be there; if one is missing, the captions are painted as text even in
// German.
bool Backdrop::usesGermanWords() const noexcept
{
    return germanWords && art.plate.isValid() && art.wordAmount.isValid() && art.wordAdvanced.isValid();
}

const juce::Image& Backdrop::plateSource()
{
    if (! usesGermanWords())
        return art.plate;
    if (! germanPlate.isValid())
    {
        // A juce::Image is a shared handle, so drawing on art.plate directly would change the
        // plain plate too. The words are placed in plate pixels, before any scaling to the window.
        germanPlate = art.plate.createCopy();
        juce::Graphics g (germanPlate);
        g.drawImageAt (art.wordAmount, (int) plate::germanWords::amount.x, (int) plate::germanWords::amount.y);
        g.drawImageAt (art.wordAdvanced, (int) plate::germanWords::advanced.x, (int) plate::germanWords::advanced.y);
    }
    return germanPlate;
}

juce::Rectangle<float> Backdrop::screwBounds (const plate::Screw& screw, juce::Point<int> imageSize, float windowHeight)
{
    // The head offsets are subtracted so that this point of the screw image, not its corner, lands
    // on the plate position.
    const float x = screw.x * unitsPerPlatePixelX - screw.headX * unitsPerPlatePixelX;
    // The bracket is the screw's distance from the bottom edge. With 629 units over 1500 pixels, a
    // screw at pixel 1400 lies at about 587, which is 42 above the bottom; in a window 829 high it
    // moves to about 787, before headY is taken off.
    const float y =
        windowHeight - ((float) closedHeightUnits - screw.y * unitsPerPlatePixelY) - screw.headY * unitsPerPlatePixelY;
    return { x, y, (float) imageSize.x * unitsPerPlatePixelX, (float) imageSize.y * unitsPerPlatePixelY };
}

void Backdrop::buildPicture (float scale)
{
    const float bodyWidth = (float) getWidth();
    const float windowHeight = (float) (getHeight() + plateHeaderHeight);
    const int w = std::max (1, juce::roundToInt (bodyWidth * scale));
    const int h = std::max (1, juce::roundToInt (windowHeight * scale));
    // Created uncleared and without alpha, so the fillAll below has to come first: it gives a
    // defined colour to each part the art leaves open.
    picture = juce::Image (juce::Image::RGB, w, h, false);
    pictureScale = scale;

    juce::Graphics g (picture);
    // From here on coordinates are in window units; scale is passed to drawInto only to pick the
    // source size.
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.fillAll (palette::plateFallback);

    {
        // Limits the clip to the plate, so the strip below it is not cut off. While open, the
        // plate keeps its closed size and is cut where the strip begins.
        const juce::Graphics::ScopedSaveState save (g);
        if (advancedOpen)
            g.reduceClipRegion (juce::Rectangle<float> (0.0f, 0.0f, (float) plateWidthUnits, openClip).toNearestInt());
        drawInto (g, plateSource(), { 0.0f, 0.0f, (float) plateWidthUnits, (float) closedHeightUnits }, scale);
    }

    if (advancedOpen && art.extension.isValid())
    {
        // Keeps the strip's proportions at the full plate width.
        const float stripHeight = (float) plateWidthUnits * (float) plate::strip::height / (float) plate::strip::width;
        drawInto (g, art.extension, { 0.0f, openClip, (float) plateWidthUnits, stripHeight }, scale);
        // Drawn after the strip so that the screws lie on top of it; the value windows follow
        // last.
        for (const auto& [screw, image] :
             { std::pair { &plate::screws::left, &art.screwLeft }, std::pair { &plate::screws::right, &art.screwRight } })
            if (image->isValid())
                drawInto (g, *image, screwBounds (*screw, { image->getWidth(), image->getHeight() }, windowHeight), scale);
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
    // Rounds up, so a scale of 1.3 composes at 1.375 and the picture is shrunk rather than
    // enlarged when drawn. Above 4 it is enlarged instead, which limits its memory.
    scale = std::clamp (std::ceil (scale * 8.0f) / 8.0f, 0.5f, 4.0f);
    // Steps are 0.125 apart, so the tolerance only absorbs float error. Without a size nothing is
    // built, and the fallback colour is used below.
    if (getWidth() > 0 && getHeight() + plateHeaderHeight > 0
        && (! picture.isValid() || std::abs (scale - pictureScale) > 0.001f))
        buildPicture (scale);

    const juce::Rectangle<float> area (0.0f, yOffset, (float) getWidth(), (float) (getHeight() + plateHeaderHeight));
    {
        // The rounded clip ends with this block, so the captions below are not cut by it.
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

    // The German plate already carries these two words, so painting the text as well would letter
    // them twice.
    if (! usesGermanWords())
        for (const auto& [text, where] :
             { std::pair { &amountCaption, &plate::amountCaption }, std::pair { &advancedCaption, &plate::advancedCaption } })
            paintCaption (g, { *text, where->x, where->y, where->size, where->width }, yOffset);
    if (advancedOpen)
        for (const auto& caption : advancedCaptions)
            paintCaption (g, caption, yOffset);
    for (const auto& caption : headerCaptions)
        paintCaption (g, caption, yOffset);
}

// Centres the text on x, with y as its baseline. Empty captions are skipped.
void Backdrop::paintCaption (juce::Graphics& g, const Caption& caption, float yOffset)
{
    if (caption.text.isEmpty())
        return;
    auto font = juce::SharedResourcePointer<ZuvFonts>()->font (caption.size, true);
    float width = font.getStringWidthFloat (caption.text);
    if (width > caption.width && width > 0.0f)
    {
        // Shrinks the font in proportion: size 14 with a text 80 wide and room for 60 becomes
        // 10.5. The width is measured again because the centring below depends on it.
        font = font.withHeight (caption.size * caption.width / width);
        width = font.getStringWidthFloat (caption.text);
    }
    g.setFont (font);
    g.setColour (palette::caption);
    g.drawSingleLineText (caption.text, juce::roundToInt (caption.x - width / 2.0f), juce::roundToInt (caption.y + yOffset));
}
} // namespace zo::plugins::zuv::ui
