#pragma once

#include "plugins/zuv/Processor.h"
#include "support/PlainParameters.h"

namespace zuvtest
{
// Connects (or, with a disabled set, removes) the sidechain bus the way a
// host routes one; false when the processor refuses the layout.
inline bool connectSidechain (juce::AudioProcessor& processor,
                              const juce::AudioChannelSet& channels = juce::AudioChannelSet::stereo())
{
    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference (1) = channels;
    return processor.setBusesLayout (layout);
}

// A ZUV processor with a stereo sidechain, its parameters set and read in
// their own units ("Hz", "%", choice index).
struct ZuvRig
{
    ZuvRig() { connectSidechain (processor); }

    void set (const juce::String& id, float plain) { setPlainValue (processor.getStateManager(), id, plain); }
    float get (const juce::String& id) { return plainValue (processor.getStateManager(), id); }

    zo::plugins::zuv::Processor processor;
};
} // namespace zuvtest
