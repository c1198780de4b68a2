#pragma once

#include <functional>
#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/StateManager.h"

namespace zo::gui
{
// What a screen reader hears of a control bound to a parameter: the
// control's title ("Amount"), its value as the control shows it ("15 %"),
// and the changes the keyboard makes, as one undo step each. A switch is a
// toggle button (checked while on) that presses like a click.
std::unique_ptr<juce::AccessibilityHandler> makeParameterAccessibility (juce::Component& control, core::StateManager& state,
                                                                        juce::RangedAudioParameter& parameter,
                                                                        std::function<juce::String()> valueText, bool isSwitch);
} // namespace zo::gui
