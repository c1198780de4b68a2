#pragma once

#include <functional>
#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/StateManager.h"
#include "gui/FocusRing.h"

namespace zo::plugins::zuv::ui
{
// The keyboard's and the screen reader's stop for one cut line of the
// spectrum. It lies over the line but takes no clicks (the view drags the
// lines); the view moves it with the line and decides what its keys do.
// A screen reader hears its title and frequency ("Low cut, 120 Hz").
class CutLineHandle : public juce::Component, public gui::FocusOutline
{
public:
    CutLineHandle (core::StateManager& state, juce::RangedAudioParameter& parameter);

    std::function<bool (const juce::KeyPress&)> onKey;
    std::function<juce::String()> valueText;

    juce::RangedAudioParameter& getParameter() const noexcept { return parameter; }

    bool keyPressed (const juce::KeyPress& key) override { return onKey != nullptr && onKey (key); }
    juce::Rectangle<float> focusArea() const override { return getLocalBounds().toFloat(); }

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    core::StateManager& state;
    juce::RangedAudioParameter& parameter;
};
} // namespace zo::plugins::zuv::ui
