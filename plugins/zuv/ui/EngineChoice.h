#pragma once

#include <functional>
#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/ParameterBinding.h"
#include "core/StateManager.h"

namespace zo::plugins::zuv::ui
{
// Follows the "engine" parameter for the editor: the index is the engine's
// stored index (engine::storedIndex). onChange hears only real changes of the
// index, not every value the host writes. Without the parameter the index
// stays 0.
class EngineChoice
{
public:
    EngineChoice (core::StateManager& state, const juce::String& parameterId, std::function<void (int)> onChange);
    ~EngineChoice();

    int index() const noexcept { return current; }

    // Switches the engine as one undo step; choosing the running engine
    // changes nothing.
    void choose (int newIndex);

    juce::RangedAudioParameter* getParameter() const noexcept { return binding.getParameter(); }
    juce::ParameterAttachment* getAttachment() const noexcept { return binding.getAttachment(); }

    // The engine index of a plain parameter value.
    static int choiceFor (float plainValue) noexcept;

private:
    static float plainValue (const juce::RangedAudioParameter& parameter) noexcept;

    std::function<void (int)> onChange;
    int current = 0;
    gui::ParameterBinding binding;
};
} // namespace zo::plugins::zuv::ui
