#pragma once

#include <functional>
#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/StateManager.h"

namespace zo::gui
{
// A control's hold on its parameter: the parameter found by id in the state
// manager (or none, and the control stays disabled), a JUCE attachment that
// tells the control of every change on the message thread, and changes made
// as one undo step and one host gesture. Knobs, keys, toggles, the engine
// choice and the cut lines all bind through it.
class ParameterBinding
{
public:
    // False, with nothing bound, when the state manager has no such
    // parameter. onChange gets the plain value, also once at once when
    // sendInitialUpdate is set.
    bool bind (core::StateManager& state, const juce::String& parameterId, std::function<void (float plain)> onChange,
               bool sendInitialUpdate = true);
    void unbind();

    bool isBound() const noexcept { return parameter != nullptr; }
    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }
    core::StateManager* getState() const noexcept { return state; }
    // For drags: begin, set as part of, and end a gesture.
    juce::ParameterAttachment* getAttachment() const noexcept { return attachment.get(); }

    // Sets the plain value as one undo step and one complete host gesture.
    void setAsOneStep (float plainValue);

private:
    core::StateManager* state = nullptr;
    juce::RangedAudioParameter* parameter = nullptr;
    std::unique_ptr<juce::ParameterAttachment> attachment;
};
} // namespace zo::gui
