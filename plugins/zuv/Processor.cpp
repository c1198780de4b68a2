#include "plugins/zuv/Processor.h"

#include "plugins/zuv/FreezeCurveText.h"
#include "plugins/zuv/params/Migration.h"
#include "plugins/zuv/params/Params.h"
#include "plugins/zuv/ui/Editor.h"

namespace zo::plugins::zuv
{
namespace
{
const juce::Identifier freezeChildType ("ZUVFREEZE");
const juce::Identifier curveProperty ("curve");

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
    config.presetExtraChild = { freezeChildType, { curveProperty.toString() } };
    config.migration = params::upgradeTree;
    return config;
}
} // namespace

Processor::Processor()
    : core::ProcessorBase (zuvConfig(), params::createLayout(), params::createFactoryPresets(), params::createExtraParameters())
{
    auto& state = getStateManager();
    auto& presets = getPresetManager();

    static std::atomic<float> missing { 0.0f };
    auto& vts = state.getValueTreeState();
    for (std::size_t i = 0; i < params::count; ++i)
    {
        auto* raw = vts.getRawParameterValue (params::table[i].id);
        values[i] = raw != nullptr ? raw : &missing;
    }

    vts.state.addListener (this);
    presets.addChangeListener (this);
    startTimer (25);
}

Processor::~Processor()
{
    stopTimer();
    getPresetManager().removeChangeListener (this);
    getStateManager().getValueTreeState().state.removeListener (this);
}

engine::BlockParams Processor::readBlockParams() const noexcept
{
    using params::rowOf;
    namespace id = params::id;
    engine::BlockParams p;
    p.engine = engine::engineAt (choiceOf (rowOf (id::engine)));
    p.amount = valueOf (rowOf (id::amount)) / 100.0f;
    p.lowCut = valueOf (rowOf (id::lowCut));
    p.highCut = valueOf (rowOf (id::highCut));
    p.freeze = isOn (rowOf (id::freeze));
    // Each engine reads its own times.
    const auto times = params::timesOf (p.engine);
    p.attack = valueOf (times.attack);
    p.release = valueOf (times.release);
    p.midSide = choiceOf (rowOf (id::mode)) == 1;
    p.pan = valueOf (rowOf (id::pan)) / 100.0f;
    // After a state load the audition stays silent until the host has been told it is off.
    p.audition = isOn (rowOf (id::scAudition)) && ! auditionHeldOff.load (std::memory_order_relaxed);
    p.smooth = valueOf (rowOf (id::smooth)) / 100.0f;
    p.delta = isOn (rowOf (id::delta));
    return p;
}

void Processor::prepareDsp (double sampleRate, int maximumBlockSize)
{
    cutEngine.prepare (sampleRate, maximumBlockSize);
    bypass.prepare (sampleRate, maximumBlockSize, valueOf (params::rowOf (params::id::bypass)) >= 0.5f);
    setLatencySamples (0);

    const bool freezeOn = isOn (params::rowOf (params::id::freeze));
    frozenLastBlock = freezeOn;
    if (freezeOn && activeCurveValid)
        cutEngine.applyFreezeCurve (activeCurve.data(), activeCurveEngine);
}

void Processor::sendFrozenCurve (engine::Engine fromEngine) noexcept
{
    cutEngine.captureFreezeCurve (fromEngine, activeCurve.data());
    activeCurveEngine = fromEngine;
    activeCurveValid = true;
    curveToStore.publish (activeCurve);
    requestUpdate();
}

void Processor::freezeBeforeParameters (const engine::BlockParams& p, engine::Engine previousEngine) noexcept
{
    bool frozen = p.freeze;
    Curve restored {};
    if (curveToRestore.take (restored))
    {
        if (! p.freeze)
        {
            frozen = false; // a restore that arrives while freeze is off is dropped
        }
        else
        {
            activeCurve = restored;
            activeCurveEngine = p.engine;
            activeCurveValid = true;
            cutEngine.applyFreezeCurve (activeCurve.data(), activeCurveEngine);
            frozenLastBlock = true;
            frozen = true;
        }
    }

    if (frozen && ! frozenLastBlock)
        sendFrozenCurve (previousEngine); // freeze just switched on: hold what the engine cuts now
    frozenLastBlock = frozen;
}

void Processor::freezeAfterParameters (const engine::BlockParams& p) noexcept
{
    // Engine switched while frozen: the new engine's curve is what is held now.
    if (frozenLastBlock && p.engine != activeCurveEngine)
        sendFrozenCurve (p.engine);
}

void Processor::processDsp (juce::AudioBuffer<float>& main, juce::AudioBuffer<float>& sidechain)
{
    const int numSamples = main.getNumSamples();
    const int channels = main.getNumChannels();
    if (numSamples == 0 || channels == 0)
        return;

    const auto p = readBlockParams();
    const engine::Engine previousEngine = cutEngine.currentParams().engine;
    freezeBeforeParameters (p, previousEngine);
    cutEngine.setParameters (p);
    cutEngine.setSpectrumWatched (spectrumWatchers.load (std::memory_order_relaxed) > 0);
    freezeAfterParameters (p);

    bypass.takeDry (main.getArrayOfReadPointers(), channels, numSamples);
    const int sideChannels = sidechain.getNumChannels();
    cutEngine.process (main.getArrayOfWritePointers(), channels, sideChannels > 0 ? sidechain.getArrayOfReadPointers() : nullptr,
                       sideChannels, numSamples);
    bypass.blend (main.getArrayOfWritePointers(), channels, numSamples, valueOf (params::rowOf (params::id::bypass)) >= 0.5f);
}

void Processor::processDsp (juce::AudioBuffer<float>& main)
{
    juce::AudioBuffer<float> none;
    processDsp (main, none);
}

void Processor::setStateInformation (const void* data, int sizeInBytes)
{
    auditionHeldOff.store (true);
    core::ProcessorBase::setStateInformation (data, sizeInBytes);
    resetAuditionPending.store (true);
    requestUpdate();
    // The frozen cut goes to the audio thread right away, on whatever thread
    // the host restores state: an offline bounce may start before our message
    // thread has run at all. (The timer hands over the same curve again;
    // that changes nothing.) Switching the audition off waits for the timer:
    // a parameter change sent to the host from inside its own state call can
    // confuse it.
    const juce::ScopedLock lock (getStateManager().getLock());
    readFreezeFromTree();
}

void Processor::runPendingUpdate()
{
    if (updateRequested.exchange (false))
        runUpdate();
}

void Processor::timerCallback()
{
    runPendingUpdate();
}

void Processor::runUpdate()
{
    moveFrozenCut();
    switchAuditionOffIfAsked();
}

void Processor::moveFrozenCut()
{
    const juce::ScopedLock lock (getStateManager().getLock());
    auto& presets = getPresetManager();
    bool presetLoaded = false;
    if (presets.getLoadCount() != lastSeenPresetLoad)
    {
        lastSeenPresetLoad = presets.getLoadCount();
        resetAuditionPending.store (true);
        presetLoaded = true;
    }

    // A restored state's tree wins over an older curve from the engine; so
    // does a preset's curve. A preset without one leaves the cut the engine
    // just froze to be stored.
    const bool treeChanged = freezeTreeChanged.exchange (false);
    bool treeWins = false;
    if (treeChanged || presetLoaded)
        treeWins = readFreezeFromTree() || treeChanged;

    Curve held {};
    if (curveToStore.take (held) && ! treeWins)
        writeFreezeToTree (held);
}

void Processor::switchAuditionOffIfAsked()
{
    if (resetAuditionPending.exchange (false))
    {
        auto& state = getStateManager();
        if (state.getParameter (params::id::scAudition).getValue() > 0.5f)
            state.setWithoutUndo (params::id::scAudition, 0.0f);
    }
    auditionHeldOff.store (false);
}

bool Processor::readFreezeFromTree()
{
    const auto child = getStateManager().getValueTreeState().state.getChildWithName (freezeChildType);
    if (! child.isValid())
        return false;
    const auto text = child.getProperty (curveProperty).toString();
    if (text.isEmpty() || valueOf (params::rowOf (params::id::freeze)) <= 0.5f)
        return false; // nothing is restored while freeze is off

    curveToRestore.publish (parseFreezeCurve (text));
    return true;
}

void Processor::writeFreezeToTree (const Curve& curve)
{
    const juce::ScopedValueSetter<bool> quiet (suppressTreeEvents, true);
    auto& state = getStateManager().getValueTreeState().state;
    auto child = state.getOrCreateChildWithName (freezeChildType, nullptr);
    child.setProperty (curveProperty, formatFreezeCurve (curve), nullptr);
}

void Processor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    requestUpdate();
}

void Processor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (suppressTreeEvents)
        return;
    if (tree.hasType (freezeChildType) && property == curveProperty)
    {
        freezeTreeChanged.store (true);
        requestUpdate();
    }
}

void Processor::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree& child)
{
    if (suppressTreeEvents)
        return;
    if (child.hasType (freezeChildType))
    {
        freezeTreeChanged.store (true);
        requestUpdate();
    }
}

void Processor::valueTreeRedirected (juce::ValueTree&)
{
    freezeTreeChanged.store (true);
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
