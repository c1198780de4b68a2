#pragma once

#include <utility>
#include <vector>
#include <juce_core/juce_core.h>

namespace zo::core
{
// A preset compiled into the product: plain (not normalised) values by
// parameter id; choices and switches are their index.
struct FactoryPreset
{
    juce::String name;
    std::vector<std::pair<juce::String, float>> values;
};
} // namespace zo::core
