#pragma once

#include <juce_graphics/juce_graphics.h>

// Small drawing helpers shared by the product's look-and-feel, preset list,
// buttons and update panel.
namespace zo::plugins::zuv::ui
{
// A dark glass panel: gradient body, a sheen across its left part and a
// black outline with a faint light inner edge.
void paintGlassPanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius);

// A small orange light: three discs of falling alpha around the centre.
void paintGlowDot (juce::Graphics& g, juce::Point<float> centre, float radius);

// One line of tracked-out orange text, with an ellipsis when it does not fit.
void paintOrangeLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float size,
                       juce::Justification justification);
} // namespace zo::plugins::zuv::ui
