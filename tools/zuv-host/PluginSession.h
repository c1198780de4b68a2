#pragma once

#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>

namespace zuvhost
{
// One plug-in instance loaded from a VST3 bundle through JUCE's VST3 hosting,
// driven the way a DAW drives it: bus layout, prepare, blocks, state.
class PluginSession
{
public:
    // Loads the first plug-in in the bundle; on failure returns null and sets error.
    static std::unique_ptr<PluginSession> load (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error);
    ~PluginSession();

    juce::AudioPluginInstance& plugin() noexcept { return *instance; }
    const juce::PluginDescription& description() const noexcept { return desc; }

    // Main bus in/out with mainChannels; the sidechain bus with sidechainChannels (0 disables it).
    bool setLayout (int mainChannels, int sidechainChannels);
    int mainChannels() const;
    int sidechainChannels() const;

    void prepare();
    void release();

    // Processes one block in place on main. sidechain may be null or have fewer
    // channels than the bus (the missing ones get silence).
    void process (juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>* sidechain);

    // Parameters by their display name (exact match), or null.
    juce::AudioProcessorParameter* findParameter (const juce::String& name) const;
    // Sets a parameter by typing text into it, as a host's value field would.
    bool setParameterText (const juce::String& name, const juce::String& text);

    juce::MemoryBlock saveState();
    void loadState (const juce::MemoryBlock& state);

    double sampleRate() const noexcept { return rate; }
    int blockSize() const noexcept { return block; }

private:
    PluginSession() = default;

    juce::PluginDescription desc;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    double rate = 48000.0;
    int block = 512;
    bool prepared = false;
    juce::AudioBuffer<float> work;
    juce::MidiBuffer midi;
};
} // namespace zuvhost
