#pragma once

#include <functional>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/StateManager.h"

namespace zo::gui
{
// The right-click menu of a control bound to a parameter. Inside a host that
// offers its own menu for the parameter (automation, MIDI learn, "show in
// lane"), the host's items come first; below them, or alone where the host
// offers none (the Standalone, most LV2 hosts), our own: reset to default
// and, where the control can take one, a typed value.
struct ParameterMenuTexts
{
    juce::String resetToDefault { "Reset to default" };
    juce::String typeValue { "Type a value" };
};

// Opens the menu at a point on the screen (where the click was), in the texts
// the control was handed (English without). The editor the control sits in
// gives the host context; typeValue empty leaves that item out.
void showParameterMenu (juce::Component& control, juce::RangedAudioParameter& parameter, core::StateManager& state,
                        const ParameterMenuTexts* texts, std::function<void()> typeValue, juce::Point<int> screenPosition);
} // namespace zo::gui
