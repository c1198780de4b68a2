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

// The parameter's child, or an invalid tree when there is none.
inline juce::ValueTree findParameter (const juce::ValueTree& tree, const juce::String& id)
{
    for (const auto& child : tree)
        if (child.hasType (parameterType) && child.getProperty (idProperty).toString() == id)
            return child;
    return {};
}
} // namespace zo::core::stateTree
