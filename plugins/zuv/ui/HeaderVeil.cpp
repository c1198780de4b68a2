/*
 * Fills the component with one colour under a rounded top edge and repaints when colour or radius
 * changes. The path runs on past the bottom, where the component's bounds clip it.
 */
#include "plugins/zuv/ui/HeaderVeil.h"

namespace zo::plugins::zuv::ui
{
HeaderVeil::HeaderVeil()
{
    setInterceptsMouseClicks (false, false);
}

void HeaderVeil::setCornerRadius (float radius)
{
    cornerRadius = radius;
    repaint();
}

void HeaderVeil::setFill (juce::Colour colour)
{
    fill = colour;
    repaint();
}

void HeaderVeil::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight(), R = cornerRadius;
    const float e = juce::jmin (R + h / 2.0f, R);
    // Half the width is the limit, so the two corner curves cannot cross: w = 30 with R = 22 gives
    // 15.
    const float r2 = juce::jmin (w / 2.0f, R);
    // Runs on below the bottom edge, so only the top corners are rounded.
    juce::Path veil;
    veil.startNewSubPath (0.0f, e);
    veil.cubicTo (0.0f, 0.45f * e, 0.45f * r2, 0.0f, r2, 0.0f);
    veil.lineTo (w - r2, 0.0f);
    veil.cubicTo (w - 0.45f * r2, 0.0f, w, 0.45f * e, w, e);
    veil.lineTo (w, 2.0f * R + h);
    veil.lineTo (0.0f, 2.0f * R + h);
    veil.closeSubPath();
    g.setColour (fill);
    g.fillPath (veil);
}
} // namespace zo::plugins::zuv::ui
