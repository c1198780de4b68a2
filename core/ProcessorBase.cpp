/*
 * Adapts the host's calls to the product hooks. Construction builds the buses and the parameter
 * layout, then the state manager, then the preset manager that works on the same value tree under
 * the same lock. prepareToPlay fixes the largest slice length, and processBlock passes audio on
 * only between that call and releaseResources, cutting longer blocks into slices. Saved projects
 * go through the state manager, with the current preset's name and kind travelling along as extra
 * properties.
 */
#include "core/ProcessorBase.h"

#include "core/DataFolders.h"
#include "core/DiagnosticLog.h"
#include "core/Platform.h"

#include <exception>

namespace zo::core
{
// The sidechain is the second input bus (index 1, which processBlock relies on) and starts
// disabled, so a host has to enable it.
ProcessorBase::BusesProperties ProcessorBase::makeBuses (const ProcessorConfig& config)
{
    auto buses = BusesProperties()
                     .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                     .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    if (config.hasSidechain)
        buses = buses.withInput ("Sidechain", juce::AudioChannelSet::stereo(), false);
    return buses;
}

// The product's own parameters come first, then the bypass (off by default), then the extras. An
// empty bypassId adds no bypass parameter.
juce::AudioProcessorValueTreeState::ParameterLayout ProcessorBase::completeLayout (
    juce::AudioProcessorValueTreeState::ParameterLayout layout, const ProcessorConfig& config, ExtraParameters extras)
{
    if (config.bypassId.isNotEmpty())
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { config.bypassId, config.bypassVersionHint },
                                                                config.bypassName, false));
    for (auto& extra : extras)
        layout.add (std::move (extra));
    return layout;
}

// makeBuses reads cfg before it is moved from; everything later must read config instead. This
// depends on config being declared ahead of stateManager, and stateManager ahead of presetManager,
// since members are built in declaration order.
ProcessorBase::ProcessorBase (ProcessorConfig cfg, juce::AudioProcessorValueTreeState::ParameterLayout layout,
                              std::vector<FactoryPreset> factoryPresets, ExtraParameters extraParameters)
    : juce::AudioProcessor (makeBuses (cfg)), config (std::move (cfg)),
      stateManager (*this, config.stateVersion, completeLayout (std::move (layout), config, std::move (extraParameters)),
                    { config.undoable, config.slotKeepIds, config.migration, config.presetExtraChild }),
      presetManager (stateManager.getValueTreeState(), config.name, std::move (factoryPresets), config.company,
                     { config.bypassId, config.presetExtraChild, config.undoable, config.migration, config.presetKeepIds })
{
    // With one shared lock, a preset load or save cannot interleave with the state manager's own
    // work under it.
    presetManager.setTreeLock (stateManager.getLock());
    // Stays null when no boolean parameter has this id, and getBypassParameter then reports null
    // to the host.
    bypassParameter = dynamic_cast<juce::AudioParameterBool*> (stateManager.getValueTreeState().getParameter (config.bypassId));
    attachDiagnostics();
    DiagnosticLog::instance().log ("processor CTOR %s v%s", config.name.toRawUTF8(), config.version.toRawUTF8());
    if (constructionWitness != nullptr)
        *constructionWitness = this;
}

void ProcessorBase::announceParametersToHost()
{
    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

// A failure here (a mutex or thread the system refuses) must not leave the
// constructor: an exception crossing the plug-in interface takes the host down.
// The processor works without diagnostics instead.
void ProcessorBase::attachDiagnostics()
{
    auto& diagnostics = DiagnosticLog::instance();
    try
    {
        diagnostics.processorCreated (config.company, config.name);
        // Set only once processorCreated has returned, so the destructor calls processorDestroyed
        // only for a registration that succeeded.
        diagnosticsAttached = true;
    }
    catch (const std::exception& e)
    {
        diagnostics.log ("diagnostics off: %s", e.what());
    }
    catch (...)
    {
        diagnostics.log ("diagnostics off: unknown error");
    }
}

ProcessorBase::~ProcessorBase()
{
    auto& diagnostics = DiagnosticLog::instance();
    diagnostics.log ("processor DTOR %s", config.name.toRawUTF8());
    if (diagnosticsAttached)
    {
        // An exception leaving a destructor would terminate the host process, so it is swallowed
        // here.
        try
        {
            diagnostics.processorDestroyed();
        }
        catch (...)
        {
        }
    }
}

// A product that ignores the sidechain overrides only the one-buffer version; one that listens to
// it overrides this.
void ProcessorBase::processDsp (juce::AudioBuffer<float>& main, juce::AudioBuffer<float>&)
{
    processDsp (main);
}

void ProcessorBase::handleMidi (juce::MidiBuffer&, int, int) { }
void ProcessorBase::releaseDsp() { }

void ProcessorBase::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    DiagnosticLog::instance().log ("prepareToPlay sr=%.0f block=%d", sampleRate, samplesPerBlock);
    // At least 1, because forEachSlice advances by this amount and a step of 0 would never end.
    maxBlockSize = juce::jmax (1, samplesPerBlock);
    prepareDsp (sampleRate, maxBlockSize);
    prepared = true;
}

void ProcessorBase::releaseResources()
{
    prepared = false;
    releaseDsp();
}

void ProcessorBase::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    DiagnosticLog::instance().stampAudio();

    const int numSamples = buffer.getNumSamples();
    if (! prepared || buffer.getNumChannels() == 0 || numSamples == 0)
        return;

    // Views onto the host's channel memory, at most maxBlockSize long: no copies.
    auto view = [] (juce::AudioBuffer<float>& b, int start, int length) {
        return juce::AudioBuffer<float> (b.getArrayOfWritePointers(), b.getNumChannels(), start, length);
    };
    auto forEachSlice = [&] (auto&& process) {
        // With maxBlockSize 512, a block of 1200 samples becomes slices at 0 (512 long), 512 (512)
        // and 1024 (176).
        for (int start = 0; start < numSamples; start += maxBlockSize)
        {
            const int length = juce::jmin (maxBlockSize, numSamples - start);
            // The whole MIDI buffer is passed each time, with event positions still counted from
            // the start of the host's block; start and length tell which events belong to this
            // slice.
            if (config.wantsMidi)
                handleMidi (midi, start, length);
            process (start, length);
        }
    };

    if (! config.hasSidechain)
    {
        if (numSamples <= maxBlockSize)
        {
            if (config.wantsMidi)
                handleMidi (midi, 0, numSamples);
            processDsp (buffer);
            return;
        }
        forEachSlice ([&] (int start, int length) {
            auto slice = view (buffer, start, length);
            processDsp (slice);
        });
        return;
    }

    // Output bus 0 is processed in place; the sidechain is input bus 1.
    auto main = getBusBuffer (buffer, false, 0);
    auto sidechain = getBusBuffer (buffer, true, 1);
    if (main.getNumChannels() == 0)
        return;

    // Even a block that fits is walked as a slice, so the product always gets both buffers.
    const bool routed = sidechainRouted.load (std::memory_order_relaxed);
    forEachSlice ([&] (int start, int length) {
        auto mainSlice = view (main, start, length);
        // noSidechain has no channels, so the product can recognise a missing sidechain by its
        // channel count.
        if (sidechain.getNumChannels() == 0 || ! routed)
        {
            processDsp (mainSlice, noSidechain);
            return;
        }
        auto sidechainSlice = view (sidechain, start, length);
        processDsp (mainSlice, sidechainSlice);
    });
}

void ProcessorBase::getStateInformation (juce::MemoryBlock& destData)
{
    juce::NamedValueSet extras;
    presetManager.writeCurrentPreset (extras);
    stateManager.saveState (destData, extras);
}

void ProcessorBase::setStateInformation (const void* data, int sizeInBytes)
{
    juce::NamedValueSet extras;
    // The preset is restored only after the state has loaded successfully; otherwise the current
    // preset stays as it was.
    if (stateManager.loadState (data, sizeInBytes, &extras))
        presetManager.restoreCurrentPreset (extras);
    // An LV2 host hears of values only when they change: tell it all of the restored ones.
    if (wrapperType == wrapperType_LV2)
        announceParametersToHost();
}

// Main input and output must match, as audio is processed in place. The sidechain may be off, mono
// or stereo, whatever the main width: a mono track with a stereo sidechain passes unless
// stereoOnly is set.
bool ProcessorBase::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainIn = layouts.getMainInputChannelSet();
    const auto mainOut = layouts.getMainOutputChannelSet();
    if (mainIn != mainOut || mainOut.isDisabled())
        return false;

    if (config.hasSidechain && layouts.inputBuses.size() > 1)
    {
        const auto side = layouts.getChannelSet (true, 1);
        if (! side.isDisabled() && side != juce::AudioChannelSet::mono() && side != juce::AudioChannelSet::stereo())
            return false;
    }

    if (config.stereoOnly)
        return mainOut == juce::AudioChannelSet::stereo();
    return mainOut == juce::AudioChannelSet::mono() || mainOut == juce::AudioChannelSet::stereo();
}

juce::File ProcessorBase::productDataFolder() const
{
    return folders::productFolder (config.company, config.name);
}
} // namespace zo::core
