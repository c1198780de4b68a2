#pragma once

#include <juce_core/juce_core.h>

namespace zo::core
{
// A product's identity and options, handed to the processor base.
struct ProcessorConfig
{
    juce::String name;
    juce::String version;
    int stateVersion = 1;
    bool stereoOnly = false;
    bool hasSidechain = false;
    bool wantsMidi = false;
    juce::String company;
    // The host's bypass parameter the base adds after the product's own
    // (never stored in presets); none when empty.
    juce::String bypassId;
};
} // namespace zo::core
