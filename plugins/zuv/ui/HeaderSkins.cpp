/*
 * Draws the pressed and hover shades of the header's keys and arrows, and the preset name as
 * glowing type. The name's glyphs and outline are laid out once and kept; drawName lays them out
 * again only when the text or the bounds change, then paints the glow below the glyphs.
 */
#include "plugins/zuv/ui/HeaderSkins.h"

#include "plugins/zuv/ui/ZuvPalette.h"

namespace zo::plugins::zuv::ui
{
void ZuvIconSkin::drawBackground (juce::Graphics& g, juce::Rectangle<float> square, bool down, bool)
{
    if (! down)
        return;
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x38));
    g.fillEllipse (juce::Rectangle<float> (31.0f, 31.0f).withCentre (square.getCentre()));
}

ZuvPresetSkin::ZuvPresetSkin() : shadow (gui::ShadowSpec { juce::Colour (0xffff8c46u).withAlpha (0.25f), 9, 0, 0 }) { }

void ZuvPresetSkin::drawArrow (juce::Graphics& g, juce::Rectangle<float> bounds, int, bool hovered, bool)
{
    if (! hovered)
        return;
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x38));
    g.fillEllipse (juce::Rectangle<float> (22.0f, 22.0f).withCentre (bounds.getCentre()));
}

void ZuvPresetSkin::layOut (juce::Rectangle<float> bounds, const juce::String& text)
{
    cachedText = text;
    cachedBounds = bounds;
    laidOut = true;

    const float d = bounds.getWidth() - 4.0f;
    auto font = fonts->font (nameSize);
    const float fullWidth = font.getStringWidthFloat (text);
    // Scales the height by the overshoot. With d = 200 a name 259 wide at 25.9 gets 20. One 518
    // wide would need 10, is held at 14 and is still about 280 wide, so the branch below cuts it
    // with an ellipsis.
    if (fullWidth > d)
        font = font.withHeight (juce::jmax (d * nameSize / fullWidth, smallestNameSize));
    fontHeight = font.getHeight();

    const float width = font.getStringWidthFloat (text);
    const float baseline = bounds.getCentreY() + 10.5f;
    glyphs.clear();
    // Shrunk to exactly d the width may come out a hair over it.
    if (width <= d + 0.01f)
        glyphs.addLineOfText (font, text, bounds.getX() + (bounds.getWidth() - width) * 0.5f, baseline);
    else
        glyphs.addCurtailedLineOfText (font, text, bounds.getX() + 2.0f, baseline, d, true);
    outline.clear();
    glyphs.createPath (outline);
}

bool ZuvPresetSkin::drawName (juce::Graphics& g, juce::Rectangle<float> bounds, const juce::String& text, bool enabled)
{
    // laidOut forces the first layout even when text and bounds equal the default values of the
    // cache.
    if (! laidOut || text != cachedText || bounds != cachedBounds)
        layOut (bounds, text);
    shadow.render (g, outline);
    g.setColour (palette::warm.withAlpha ((juce::uint8) (enabled ? 0xff : 0x80)));
    glyphs.draw (g);
    return true;
}
} // namespace zo::plugins::zuv::ui
