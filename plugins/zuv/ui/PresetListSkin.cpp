/*
 * Builds the skin object that the preset list draws itself with: two painters, the texts and the
 * measures. The painters are lambdas that carry what they need, so they keep working after the
 * factory has returned. The background painter insets the panel and draws its shadow first; the
 * row painter places the tag before the name, because the tag's width decides where the name must
 * end.
 */
#include "plugins/zuv/ui/PresetListSkin.h"

#include "gui/Shadows.h"
#include "plugins/zuv/ui/GlassDrawing.h"
#include "plugins/zuv/ui/ZuvFonts.h"
#include "plugins/zuv/ui/ZuvPalette.h"

namespace zo::plugins::zuv::ui
{
namespace
{
void paintListBackground (juce::Graphics& g, juce::Rectangle<float> area, gui::DropShadow& shadow)
{
    // The 14 units left free on each side give the shadow room outside the panel. The size is held
    // at zero or more, so a tiny area yields an empty panel instead of a negative one.
    const juce::Rectangle<float> panel (area.getX() + 14.0f, area.getY() + 14.0f, juce::jmax (area.getWidth() - 28.0f, 0.0f),
                                        juce::jmax (area.getHeight() - 28.0f, 0.0f));
    juce::Path shape;
    shape.addRoundedRectangle (panel, 9.0f);
    shadow.render (g, shape);
    paintGlassPanel (g, panel, 9.0f);
}

void paintListRow (juce::Graphics& g, const ZuvFonts& fonts, const juce::String& userTag, const juce::String& name,
                   bool isFactory, bool isSelected, bool isCurrent, int width, int height)
{
    const float w = (float) width, h = (float) height;
    // Current wins over selected: a row that is both shows the dot and no wash.
    if (isCurrent)
    {
        paintGlowDot (g, { 13.0f, h / 2.0f }, 2.8f);
    }
    else if (isSelected)
    {
        g.setColour (palette::orangeWash);
        g.fillRoundedRectangle (0.0f, 1.0f, w, h - 2.0f, 5.0f);
    }

    float nameEnd = w - 10.0f;
    if (! isFactory)
    {
        const auto tagFont = fonts.spacedFont (8.5f);
        const float t = tagFont.getStringWidthFloat (userTag) + 4.0f;
        g.setFont (tagFont);
        g.setColour (palette::orangeLabel.withMultipliedAlpha (0.7f));
        g.drawText (userTag, juce::Rectangle<float> (w - 10.0f - t, 0.0f, t, h), juce::Justification::centredRight, false);
        // For w = 200 and a tag text 20 wide, t is 24 and the name ends at 200 - 10 - 24 - 8 =
        // 158, which leaves it 130 from its start at 28.
        nameEnd = w - 10.0f - t - 8.0f;
    }

    g.setFont (fonts.font (13.0f, isCurrent));
    g.setColour (isCurrent ? palette::warm : palette::menuText);
    // The name keeps at least 10 units of width however narrow the row is, and may be squeezed to
    // 85 percent before it is shortened.
    g.drawFittedText (name, 28, 0, juce::jmax (juce::roundToInt (nameEnd) - 28, 10), height, juce::Justification::centredLeft, 1,
                      0.85f);
}
} // namespace

std::unique_ptr<gui::PresetListSkin> makePresetListSkin (const juce::String& saveText, const juce::String& deleteText,
                                                         const juce::String& placeholderText, const juce::String& userTag,
                                                         gui::PresetPanelTexts texts)
{
    const juce::SharedResourcePointer<ZuvFonts> fonts;
    auto skin = std::make_unique<gui::PresetListSkin>();

    // The painters are copied around as std::function: the shadow cache and
    // the fonts are shared between the copies.
    auto shadow =
        std::make_shared<gui::DropShadow> (gui::ShadowSpec { juce::Colours::black.withAlpha ((juce::uint8) 0x99), 16, 0, 5 });
    skin->paintBackground = [shadow] (juce::Graphics& g, juce::Rectangle<float> area) { paintListBackground (g, area, *shadow); };
    skin->paintRow = [fonts, userTag] (juce::Graphics& g, const juce::String& name, bool isFactory, bool isSelected,
                                       bool isCurrent, int width, int height) {
        paintListRow (g, fonts.get(), userTag, name, isFactory, isSelected, isCurrent, width, height);
    };

    skin->saveText = saveText;
    skin->deleteText = deleteText;
    skin->placeholderText = placeholderText;
    skin->texts = std::move (texts);
    skin->placeholderColour = palette::disabled;
    skin->font = fonts->font (12.5f);
    skin->rowHeight = 26;
    skin->margin = 22;
    skin->bottomRowHeight = 26;

    const auto buttonFont = fonts->spacedFont (10.5f);
    const int w =
        juce::roundToInt (juce::jmax (buttonFont.getStringWidthFloat (saveText), buttonFont.getStringWidthFloat (deleteText)));
    // The wider of the two labels sets one width for both buttons: 50 gives 72, 20 is raised to 58
    // and 90 is held at 96.
    skin->buttonWidth = juce::jlimit (58, 96, w + 22);
    return skin;
}
} // namespace zo::plugins::zuv::ui
