#pragma once

#include <functional>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/StateManager.h"

// What every control of the kit does to its parameter from the keyboard and
// its menu, so a knob, a key and a cut line behave alike: each change is one
// undo step and one host gesture.
namespace zo::gui::gestures
{
// One arrow press moves a hundredth of the range, a thousandth with Shift
// (the ratio of the mouse's own fine drag); a stepped parameter moves at
// least one step.
inline constexpr float keyStep = 0.01f;
inline constexpr float fineKeyStep = 0.001f;

// Sets the parameter (normalised 0..1, snapped to a legal value) as an undo
// step of its own and a complete host gesture.
void setAsOneStep (core::StateManager& state, juce::RangedAudioParameter& parameter, float normalised);

void resetToDefault (core::StateManager& state, juce::RangedAudioParameter& parameter);
// Flips a switch parameter.
void toggle (core::StateManager& state, juce::RangedAudioParameter& parameter);

// Arrow keys nudge (Shift fine), Delete and Backspace reset. True when the
// key was one of them. limit, when given, takes the normalised value an
// arrow would set and returns the one allowed (a cut line stops at the
// other line).
bool handleValueKey (const juce::KeyPress& key, core::StateManager& state, juce::RangedAudioParameter& parameter,
                     const std::function<float (float)>& limit = {});
// Space and Return flip, Delete and Backspace reset.
bool handleSwitchKey (const juce::KeyPress& key, core::StateManager& state, juce::RangedAudioParameter& parameter);
} // namespace zo::gui::gestures
