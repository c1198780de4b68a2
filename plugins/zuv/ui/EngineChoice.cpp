#include "plugins/zuv/ui/EngineChoice.h"

#include <cmath>

namespace zo::plugins::zuv::ui
{
EngineChoice::EngineChoice (core::StateManager& state, const juce::String& parameterId,
                            std::function<void (int)> changed)
    : stateManager (state), onChange (std::move (changed))
{
    if (! state.hasParameter (parameterId))
        return;
    parameter = &state.getParameter (parameterId);
    current = indexOf (parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getValue())));
    attachment = std::make_unique<juce::ParameterAttachment> (*parameter, [this] (float v) {
        const int next = indexOf (v);
        if (next == current)
            return;
        current = next;
        if (onChange)
            onChange (next);
    });
}

EngineChoice::~EngineChoice() = default;

int EngineChoice::indexOf (float plainValue) noexcept
{
    return juce::jlimit (0, 1, (int) std::lround (plainValue));
}

void EngineChoice::choose (int newIndex)
{
    if (attachment == nullptr)
        return;
    const int wanted = juce::jlimit (0, 1, newIndex);
    if (wanted == indexOf (parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getValue()))))
        return;
    stateManager.beginUndoStep();
    attachment->setValueAsCompleteGesture ((float) wanted);
    stateManager.syncParameters();
}
} // namespace zo::plugins::zuv::ui
