#include "gui/BottomBar.h"

#include <cmath>

#include "gui/Resources.h"
#include "gui/Typography.h"

namespace zo::gui
{
BottomBar::BottomBar (core::ProcessorBase& p, Theme t) : processor (&p), theme (std::move (t))
{
    auto& state = processor->getStateManager();
    const auto& config = processor->getConfig();
    bypassToggle = std::make_unique<RoundToggle> (state, config.bypassId, RoundToggle::Icon::power, theme,
                                                  "bypass: plugin klanglos durchschleifen");
    addAndMakeVisible (*bypassToggle);
    if (config.deltaId.isNotEmpty() && state.hasParameter (config.deltaId))
    {
        deltaToggle = std::make_unique<RoundToggle> (state, config.deltaId, RoundToggle::Icon::delta, theme,
                                                     "delta: nur den bearbeiteten Anteil hoeren");
        addAndMakeVisible (*deltaToggle);
    }
}

void BottomBar::setFooter (juce::String text, juce::Image image, float imageHeight)
{
    footerText = std::move (text);
    footerImage = std::move (image);
    footerImageHeight = imageHeight;
    repaint();
}

void BottomBar::resized()
{
    const int W = getWidth(), H = getHeight();
    // A bar 44 high gives (28 - 28) / 2 + 8 = 8, which leaves 8 pixels above and below the
    // 28-pixel toggle.
    const int y = (juce::jmax (0, H - 16) - 28) / 2 + 8;
    auto placeToggle = [&] (juce::Component& toggle, int x) {
        const int w = juce::jmin (28, juce::jmax (0, W - x));
        toggle.setBounds (w < 28 ? x + (juce::jmax (0, W - x) - w) / 2 : x, y, w, 28);
    };
    placeToggle (*bypassToggle, 14);
    if (deltaToggle != nullptr)
        placeToggle (*deltaToggle, 14 + 28 + 8);
}

void BottomBar::paint (juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    g.fillAll (theme.headerFill);
    grain.draw (g, getLocalBounds(), theme.grain, GrainCache::footerSeed);
    g.setColour (theme.hairline);
    g.fillRect (0, 0, W, 1);

    const float x = (float) markX();
    float textX = x;
    bool drewMark = false;
    // footerImage counts only together with footerText. With a text but no valid image, the text
    // starts at markX() and no embedded mark stands in.
    if (footerText.isNotEmpty())
    {
        if (footerImage.isValid())
        {
            const float width = widthAtHeight (footerImage, footerImageHeight);
            imageCache.draw (g, footerImage, { x, ((float) H - footerImageHeight) / 2.0f, width, footerImageHeight });
            textX = x + width + 10.0f;
            drewMark = true;
        }
    }
    else
    {
        const char* marks[] = { "logozorvanefooter_png", "logozorvaneblack_png" };
        for (int i = 0; i < 2 && ! drewMark; ++i)
        {
            const auto image = embeddedImage (marks[i]);
            if (! image.isValid())
                continue;
            const float height = 18.0f;
            const float width = widthAtHeight (image, height);
            imageCache.draw (g, image, { x, ((float) H - height) / 2.0f, width, height });
            textX = x + width + 10.0f;
            drewMark = true;
        }
    }

    const auto font = labelFont (10.5f);
    const auto lead = footerText.isNotEmpty() ? footerText : juce::String (byline);
    // A bar 900 wide with textX at 124 leaves 900 - 220 - 124 - 10 = 546 pixels. If the line is
    // wider than that, the version is dropped and the lead stays.
    const float available = (float) W - 220.0f - textX - 10.0f;
    auto text = lead + "  " + juce::String::fromUTF8 ("\xc2\xb7") + "  v" + processor->getConfig().version;
    if (font.getStringWidthFloat (text) > available)
        text = lead;
    if (footerText.isEmpty() && ! drewMark)
        text = "zorvane - " + text;
    g.setFont (font);
    g.setColour (footerText.isNotEmpty() ? theme.textDim : theme.text);
    g.drawText (text, juce::Rectangle<float> (textX, 0.0f, juce::jmax (available + 6.0f, 10.0f), (float) H),
                juce::Justification::centredLeft, false);
}
} // namespace zo::gui
