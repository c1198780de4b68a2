#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/Theme.h"

namespace zo::plugins::zuv::ui
{
// Darkens the header while an overlay holds the body. Its top corners follow
// the window's rounded corners; it lets clicks through.
class HeaderVeil : public juce::Component
{
public:
    HeaderVeil();

    void setCornerRadius (float radius);
    void setFill (juce::Colour colour);
    float getCornerRadius() const noexcept { return cornerRadius; }
    juce::Colour getFill() const noexcept { return fill; }

    void paint (juce::Graphics&) override;

private:
    float cornerRadius = 22.0f;
    juce::Colour fill = gui::Theme().windowFill.withAlpha (0.82f);
};

// Lies over a control that does nothing with the current engine, so that it
// can carry its own tooltip and help text; draws nothing.
class InactiveCover : public juce::Component, public juce::SettableTooltipClient
{
public:
    InactiveCover() : juce::Component ("smooth-cover") { }
};
} // namespace zo::plugins::zuv::ui
