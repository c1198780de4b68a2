/*
 * Paints the glass panel, the glow dot and the orange label straight into the caller's graphics
 * context. Each helper works from its arguments and the shared palette or fonts and keeps nothing
 * between calls. The panel is built from back to front, body, sheen, then edges, so a changed
 * order would cover the outlines.
 */
#include "plugins/zuv/ui/GlassDrawing.h"

#include "plugins/zuv/ui/ZuvFonts.h"
#include "plugins/zuv/ui/ZuvPalette.h"

namespace zo::plugins::zuv::ui
{
void paintGlassPanel (juce::Graphics& g, juce::Rectangle<float> area, float r)
{
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    if (w < 4.0f || h < 4.0f)
        return;

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0e0f12u), x, y, juce::Colour (0xff060708u), x, y + h, false));
    g.fillRoundedRectangle (area, r);

    {
        const juce::Graphics::ScopedSaveState save (g);
        juce::Path outline;
        outline.addRoundedRectangle (area, r);
        g.reduceClipRegion (outline);
        // The sheen takes 44 percent of the width up to 230: a panel 200 wide gets 88, one 600
        // wide stops at 230. Its right edge leans inwards by 0.16 of the height towards the
        // bottom.
        const float l = std::min (230.0f, 0.44f * w);
        juce::Path sheen;
        sheen.startNewSubPath (x, y);
        sheen.lineTo (x + l, y);
        sheen.lineTo (x + std::max (l - 0.16f * h, 0.0f), y + h);
        sheen.lineTo (x, y + h);
        sheen.closeSubPath();
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x0f), x, y,
                                                 juce::Colours::white.withAlpha ((juce::uint8) 0x04), x, y + h, false));
        g.fillPath (sheen);
    }

    g.setColour (juce::Colours::black);
    // Half a unit inwards keeps the one-unit stroke wholly inside the area.
    g.drawRoundedRectangle (area.reduced (0.5f), r, 1.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x33), x, y,
                                             juce::Colours::white.withAlpha ((juce::uint8) 0x0f), x, y + h, false));
    g.drawRoundedRectangle (area.reduced (1.5f), std::max (r - 1.0f, 1.0f), 1.0f);
}

void paintGlowDot (juce::Graphics& g, juce::Point<float> centre, float q)
{
    const auto disc = [&] (float diameter, juce::uint8 alpha) {
        g.setColour (palette::orange.withAlpha (alpha));
        g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
    };
    // Largest and faintest first, so the opaque core ends on top. With q = 2 the diameters are
    // 8.8, 5.8 and 4.
    disc (4.4f * q, 0x29);
    disc (2.9f * q, 0x4c);
    disc (2.0f * q, 0xff);
}

void paintOrangeLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float size,
                       juce::Justification justification)
{
    g.setColour (palette::orangeLabel);
    g.setFont (juce::SharedResourcePointer<ZuvFonts>()->spacedFont (size));
    g.drawText (text, area, justification, true);
}
} // namespace zo::plugins::zuv::ui
