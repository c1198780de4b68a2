#pragma once

#include "gui/HeaderBar.h"
#include "gui/Shadows.h"
#include "plugins/zuv/ui/ZuvFonts.h"

namespace zo::plugins::zuv::ui
{
// Help and settings keys of the header: the plate shows them, so only the
// pressed shade is drawn.
class ZuvIconSkin : public gui::HeaderBar::IconSkin
{
public:
    void drawBackground (juce::Graphics&, juce::Rectangle<float> square, bool down, bool hovered) override;
    int hitInset() const override { return 0; }
    bool replacesGlyph() const override { return true; }
};

// The preset row of the header: no box, shaded arrows on hover, and the
// preset's name large in warm glowing type, shrunk and then cut to fit.
class ZuvPresetSkin : public gui::HeaderBar::PresetSkin
{
public:
    static constexpr float nameSize = 25.9f;
    static constexpr float smallestNameSize = 14.0f;

    ZuvPresetSkin();

    void drawBox (juce::Graphics&, juce::Rectangle<float>, bool, bool) override { }
    void drawArrow (juce::Graphics&, juce::Rectangle<float> bounds, int direction, bool hovered, bool down) override;
    bool hidesArrowText() const override { return true; }
    juce::Colour textColour() const override { return juce::Colours::transparentBlack; }
    float textHeight() const override { return 0.0f; }
    bool drawName (juce::Graphics&, juce::Rectangle<float> bounds, const juce::String& text, bool enabled) override;

    // The name as last laid out, and the height of its font.
    const juce::GlyphArrangement& getNameGlyphs() const noexcept { return glyphs; }
    float getNameFontHeight() const noexcept { return fontHeight; }

private:
    void layOut (juce::Rectangle<float> bounds, const juce::String& text);

    juce::String cachedText;
    juce::Rectangle<float> cachedBounds;
    bool laidOut = false;
    float fontHeight = nameSize;
    juce::GlyphArrangement glyphs;
    juce::Path outline;
    gui::DropShadow shadow;
    juce::SharedResourcePointer<ZuvFonts> fonts;
};
} // namespace zo::plugins::zuv::ui
