/*
 * Connects the host and its parameters to the cut engine. For each block the audio thread reads
 * the parameter values through cached atomics, gives the frozen cut a turn before and after the
 * engine takes them, and runs the engine between the dry copy and the bypass blend. Work that has
 * to wait for the message thread is asked for through atomic flags, which a 25 ms timer picks up:
 * it has the frozen cut stored and then switches the audition off.
 */
#include "plugins/zuv/Processor.h"

#include "plugins/zuv/FreezeCurveText.h"
#include "plugins/zuv/params/Migration.h"
#include "plugins/zuv/params/Params.h"
#include "plugins/zuv/ui/Editor.h"

namespace zo::plugins::zuv
{
namespace
{
core::ProcessorConfig zuvConfig()
{
    core::ProcessorConfig config;
    config.name = "ZUV";
    config.version = JucePlugin_VersionString;
    config.stateVersion = 2;
    config.stereoOnly = false;
    config.hasSidechain = true;
    config.wantsMidi = false;
    config.company = "zorvane";
    // The host's bypass, as its row of the table describes it.
    constexpr auto& bypassRow = params::spec (params::id::bypass);
    static_assert (bypassRow.kind == params::Kind::toggle && bypassRow.place == params::Place::hostBypass
                   && bypassRow.defaultValue == 0.0f);
    config.bypassId = bypassRow.id;
    config.bypassName = bypassRow.name;
    config.bypassVersionHint = bypassRow.versionHint;
    config.deltaId = params::id::delta;
    config.undoable = true;
    config.slotKeepIds = params::idsWhere (&params::ParamSpec::abLeavesIt);
    config.presetKeepIds = params::idsWhere (&params::ParamSpec::presetsLeaveIt);
    config.presetExtraChild = { params::frozenCut.type, { params::frozenCut.property } };
    config.migration = params::upgradeTree;
    return config;
}
} // namespace

Processor::Processor()
    : core::ProcessorBase (zuvConfig(), params::createLayout(), params::createFactoryPresets(), params::createExtraParameters()),
      frozenCut (getStateManager(), updateRequested)
{
    auto& state = getStateManager();
    auto& presets = getPresetManager();

    // Stands in for an id the tree does not know, so valueOf can dereference without a null check
    // and reads 0. It is static because the pointers outlive the constructor.
    static std::atomic<float> missing { 0.0f };
    auto& vts = state.getValueTreeState();
    for (std::size_t i = 0; i < params::count; ++i)
    {
        auto* raw = vts.getRawParameterValue (params::table[i].id);
        values[i] = raw != nullptr ? raw : &missing;
    }

    presets.addChangeListener (this);
    startTimer (25);
}

Processor::~Processor()
{
    // The callback uses members of this class, which are destroyed before the Timer base is, so it
    // has to stop here.
    stopTimer();
    getPresetManager().removeChangeListener (this);
}

engine::BlockParams Processor::readBlockParams() const noexcept
{
    using params::rowOf;
    namespace id = params::id;
    engine::BlockParams p;
    p.engine = engine::engineAt (value<rowOf (id::engine)>());
    p.amount = value<rowOf (id::amount)>();
    p.lowCut = value<rowOf (id::lowCut)>();
    p.highCut = value<rowOf (id::highCut)>();
    p.freeze = value<rowOf (id::freeze)>();
    // Each engine reads its own times.
    const auto times = params::timesOf (p.engine);
    p.attack = valueOf (times.attack);
    p.release = valueOf (times.release);
    p.midSide = value<rowOf (id::mode)>() == 1;
    p.pan = value<rowOf (id::pan)>();
    // After a state load the audition stays silent until the host has been told it is off.
    p.audition = value<rowOf (id::scAudition)>() && ! auditionHeldOff.load (std::memory_order_relaxed);
    p.smooth = value<rowOf (id::smooth)>();
    p.delta = value<rowOf (id::delta)>();
    return p;
}

bool Processor::freezeOn() const noexcept
{
    return value<params::rowOf (params::id::freeze)>();
}

void Processor::prepareDsp (double sampleRate, int maximumBlockSize)
{
    cutEngine.prepare (sampleRate, maximumBlockSize);
    bypass.prepare (sampleRate, maximumBlockSize, value<params::rowOf (params::id::bypass)>());
    setLatencySamples (0);

    frozenCut.prepare (cutEngine, freezeOn());
}

void Processor::processDsp (juce::AudioBuffer<float>& main, juce::AudioBuffer<float>& sidechain)
{
    const int numSamples = main.getNumSamples();
    const int channels = main.getNumChannels();
    if (numSamples == 0 || channels == 0)
        return;

    const auto p = readBlockParams();
    // Read before setParameters overwrites it; afterwards the engine knows only the new choice.
    const engine::Engine previousEngine = cutEngine.currentParams().engine;
    // A curve applied at this point outlives an engine switch in the same block: setParameters
    // resets the bank it switches in and then applies that curve again.
    frozenCut.beforeParameters (cutEngine, p, previousEngine);
    cutEngine.setParameters (p);
    cutEngine.setSpectrumWatched (spectrumWatchers.load (std::memory_order_relaxed) > 0);
    frozenCut.afterParameters (cutEngine, p);

    // The engine works in place, so the dry copy has to be taken first.
    bypass.takeDry (main.getArrayOfReadPointers(), channels, numSamples);
    const int sideChannels = sidechain.getNumChannels();
    cutEngine.process (main.getArrayOfWritePointers(), channels, sideChannels > 0 ? sidechain.getArrayOfReadPointers() : nullptr,
                       sideChannels, numSamples);
    bypass.blend (main.getArrayOfWritePointers(), channels, numSamples, value<params::rowOf (params::id::bypass)>());
}

void Processor::processDsp (juce::AudioBuffer<float>& main)
{
    juce::AudioBuffer<float> none;
    processDsp (main, none);
}

void Processor::setStateInformation (const void* data, int sizeInBytes)
{
    // Raised before the restore, so a block that runs while the state is being replaced does not
    // sound a restored audition.
    auditionHeldOff.store (true);
    core::ProcessorBase::setStateInformation (data, sizeInBytes);
    // Set before the request, so the timer pass that takes the request also finds the reset
    // pending.
    resetAuditionPending.store (true);
    requestUpdate();
    // The frozen cut goes to the audio thread right away, on whatever thread
    // the host restores state: an offline bounce may start before our message
    // thread has run at all. (The timer hands over the same curve again;
    // that changes nothing.) Switching the audition off waits for the timer:
    // a parameter change sent to the host from inside its own state call can
    // confuse it.
    const juce::ScopedLock lock (getStateManager().getLock());
    frozenCut.restoreFromTree (freezeOn());
}

void Processor::runPendingUpdate()
{
    // Clearing the flag before the work means a request that arrives during the update stays set
    // and gets another pass.
    if (updateRequested.exchange (false))
        runUpdate();
}

void Processor::timerCallback()
{
    runPendingUpdate();
}

void Processor::runUpdate()
{
    // The store comes first: it may find a new preset and ask for the audition reset that the next
    // call carries out in the same pass.
    storeFrozenCut();
    switchAuditionOffIfAsked();
}

void Processor::storeFrozenCut()
{
    const juce::ScopedLock lock (getStateManager().getLock());
    auto& presets = getPresetManager();
    bool presetLoaded = false;
    // The count tells a preset load from the other reasons for an update; several loads since the
    // last pass count as one.
    if (presets.getLoadCount() != lastSeenPresetLoad)
    {
        lastSeenPresetLoad = presets.getLoadCount();
        resetAuditionPending.store (true);
        presetLoaded = true;
    }
    frozenCut.update (presetLoaded, freezeOn());
}

void Processor::switchAuditionOffIfAsked()
{
    if (resetAuditionPending.exchange (false))
    {
        auto& state = getStateManager();
        if (state.getParameter (params::id::scAudition).getValue() > 0.5f)
            state.setWithoutUndo (params::id::scAudition, 0.0f);
    }
    // Lifted only after the parameter has been set to 0; the other way round, a block in between
    // could sound the audition.
    auditionHeldOff.store (false);
}

void Processor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    requestUpdate();
}

juce::AudioProcessorEditor* Processor::createEditor()
{
    return new ui::Editor (*this);
}
} // namespace zo::plugins::zuv

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new zo::plugins::zuv::Processor();
}
