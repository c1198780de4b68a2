#pragma once

#include "core/StateManager.h"

// A parameter's value in its own units ("Hz", "%", choice index), read and
// set the way a host would.
namespace zuvtest
{
inline float plainValue (zo::core::StateManager& state, const juce::String& id)
{
    auto& p = state.getParameter (id);
    return p.convertFrom0to1 (p.getValue());
}

inline void setPlainValue (zo::core::StateManager& state, const juce::String& id, float value)
{
    auto& p = state.getParameter (id);
    p.setValueNotifyingHost (p.convertTo0to1 (value));
}
} // namespace zuvtest
