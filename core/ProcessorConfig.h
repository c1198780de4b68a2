#pragma once

#include <functional>
#include <juce_data_structures/juce_data_structures.h>

#include "core/StateShape.h"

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
    // (never stored in presets); none when empty. Its name and version hint
    // as the host lists it.
    juce::String bypassId;
    juce::String bypassName = "Bypass";
    int bypassVersionHint = 1;
    // A monitoring switch of the product's (hear what it takes out) that the
    // kit's bottom bar shows beside the bypass; none when empty.
    juce::String deltaId;
    // Parameter changes and preset loads become undo steps.
    bool undoable = false;
    // Parameters an A/B switch leaves as they are.
    juce::StringArray slotKeepIds;
    // Monitoring switches presets never store, set or reset (as the bypass).
    juce::StringArray presetKeepIds;
    // A child of the state tree that presets carry along, and its text
    // properties: states and presets keep nothing else of it.
    stateTree::ExtraChild presetExtraChild;
    // Brings a loaded state or preset saved by an older release up to date.
    std::function<void (juce::ValueTree&)> migration;
};
} // namespace zo::core
