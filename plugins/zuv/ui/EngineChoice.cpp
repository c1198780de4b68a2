/*
 * Keeps an engine index in step with a bound parameter. Incoming values are rounded to an index
 * and reach onChange only when that index differs from current. In the other direction choose()
 * writes just the parameter and leaves current to the binding's callback.
 */
#include "plugins/zuv/ui/EngineChoice.h"

#include <cmath>

#include "plugins/zuv/engine/Engine.h"

namespace zo::plugins::zuv::ui
{
EngineChoice::EngineChoice (core::StateManager& state, const juce::String& parameterId, std::function<void (int)> changed)
    : onChange (std::move (changed))
{
    const bool bound = binding.bind (
        state, parameterId,
        [this] (float v) {
            const int next = choiceFor (v);
            if (next == current)
                return;
            current = next;
            if (onChange)
                onChange (next);
        },
        false);
    if (bound)
        current = choiceFor (plainValue (*binding.getParameter()));
}

EngineChoice::~EngineChoice() = default;

int EngineChoice::choiceFor (float plainValue) noexcept
{
    // lround takes halves away from zero, so 1.5 becomes 2 before the limit applies.
    return juce::jlimit (0, engine::engineCount - 1, (int) std::lround (plainValue));
}

float EngineChoice::plainValue (const juce::RangedAudioParameter& parameter) noexcept
{
    return parameter.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getValue()));
}

void EngineChoice::choose (int newIndex)
{
    if (! binding.isBound())
        return;
    const int wanted = juce::jlimit (0, engine::engineCount - 1, newIndex);
    // Compared with the parameter itself, because current waits for the callback.
    if (wanted == choiceFor (plainValue (*binding.getParameter())))
        return;
    binding.setAsOneStep ((float) wanted);
}
} // namespace zo::plugins::zuv::ui
