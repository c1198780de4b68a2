#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The layout of the saved parameter tree: a "PARAMS" root with one "PARAM"
// child per parameter, holding its "id" and its plain "value". States, presets
// and migrations all read and write it through these names.
namespace zo::core::stateTree
{
inline const juce::Identifier rootType ("PARAMS");
inline const juce::Identifier parameterType ("PARAM");
inline const juce::Identifier idProperty ("id");
inline const juce::Identifier valueProperty ("value");

// A child's parameter id; empty when its "id" is not text. Damaged data can
// hold any type there, and turning some of them into text is undefined in
// JUCE (a double that is not a number).
inline juce::String idOf (const juce::ValueTree& child)
{
    const auto& id = child.getProperty (idProperty);
    return id.isString() ? id.toString() : juce::String();
}

// The parameter's child, or an invalid tree when there is none.
inline juce::ValueTree findParameter (const juce::ValueTree& tree, const juce::String& id)
{
    for (const auto& child : tree)
        if (child.hasType (parameterType) && idOf (child) == id)
            return child;
    return {};
}
} // namespace zo::core::stateTree
