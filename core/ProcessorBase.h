#pragma once

#include <atomic>
#include <memory>
#include <vector>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/FactoryPreset.h"
#include "core/PresetManager.h"
#include "core/ProcessorConfig.h"
#include "core/StateManager.h"

namespace zo::core
{
// The maker's shared audio-processor base: declares the buses, owns the
// parameter state and the presets, answers the host, and cuts every host
// block into slices of at most the prepared block size for the product.
class ProcessorBase : public juce::AudioProcessor
{
public:
    using ExtraParameters = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

    ProcessorBase (ProcessorConfig config, juce::AudioProcessorValueTreeState::ParameterLayout layout,
                   std::vector<FactoryPreset> factoryPresets, ExtraParameters extraParameters);
    ~ProcessorBase() override;

    // Product hooks.
    virtual void prepareDsp (double sampleRate, int maximumBlockSize) = 0;
    virtual void processDsp (juce::AudioBuffer<float>& main, juce::AudioBuffer<float>& sidechain);
    virtual void processDsp (juce::AudioBuffer<float>& main) = 0;
    virtual void handleMidi (juce::MidiBuffer& midi, int startSample, int numSamples);
    virtual void releaseDsp();

    // juce::AudioProcessor
    const juce::String getName() const override { return config.name; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return config.wantsMidi; }
    bool producesMidi() const override { return false; }
    bool supportsMPE() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override { return bypassParameter; }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override { }
    // VST3 requires every program in a list to have a name.
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override { }
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    const ProcessorConfig& getConfig() const noexcept { return config; }
    StateManager& getStateManager() noexcept { return stateManager; }
    PresetManager& getPresetManager() noexcept { return presetManager; }
    int getMaxBlockSize() const noexcept { return maxBlockSize; }
    bool isPrepared() const noexcept { return prepared; }

    // The product's per-user folder: <appdata>/<company>/<name>.
    juce::File productDataFolder() const;

    // Whether the host routes anything to the sidechain bus it connected. A
    // format without bus layouts (LV2) keeps its optional sidechain ports
    // even where the host feeds them nothing; its wrapper says so here, and
    // the product then listens to the track itself, as without a sidechain
    // bus. Any thread; the audio thread reads it at the next block.
    void setSidechainRouted (bool routed) noexcept { sidechainRouted.store (routed, std::memory_order_relaxed); }

    // Tells the host every parameter's current value, as if each had just
    // changed. For formats whose host learns values only from changes (LV2:
    // a host shows 0 until told). Never on the audio thread.
    void announceParametersToHost();

    // Where a format wrapper of ours learns which processor JUCE built for
    // it: while set, the next processor constructed on any thread writes
    // itself there. The wrapper sets and clears it around JUCE's own
    // instantiation, under a lock of its own.
    static inline ProcessorBase** constructionWitness = nullptr;

    // Keeps the editor's shared typefaces alive as long as the processor, so
    // they are parsed once per instance rather than every time a window opens.
    std::shared_ptr<void> sharedTypefaceCache;

private:
    static BusesProperties makeBuses (const ProcessorConfig& config);
    static juce::AudioProcessorValueTreeState::ParameterLayout completeLayout (
        juce::AudioProcessorValueTreeState::ParameterLayout layout, const ProcessorConfig& config, ExtraParameters extras);
    void attachDiagnostics();

    ProcessorConfig config;
    StateManager stateManager;
    PresetManager presetManager;
    juce::AudioParameterBool* bypassParameter = nullptr;
    bool prepared = false;
    int maxBlockSize = 512;
    bool diagnosticsAttached = false;
    juce::AudioBuffer<float> noSidechain; // zero channels, zero samples
    std::atomic<bool> sidechainRouted { true };
};
} // namespace zo::core
