#include "plugins/zuv/FrozenCut.h"

#include "plugins/zuv/params/ParamTable.h"

namespace zo::plugins::zuv
{
FrozenCut::FrozenCut (core::StateManager& s, std::atomic<bool>& wanted)
    : state (s), updateWanted (wanted), childType (params::frozenCut.type), property (params::frozenCut.property)
{
    state.getValueTreeState().state.addListener (this);
}

FrozenCut::~FrozenCut()
{
    state.getValueTreeState().state.removeListener (this);
}

void FrozenCut::prepare (engine::CutEngine& engine, bool freezeOn) noexcept
{
    frozenLastBlock = freezeOn;
    if (freezeOn && activeValid)
        engine.applyFreezeCurve (active.data(), activeEngine);
}

void FrozenCut::send (engine::CutEngine& engine, engine::Engine fromEngine) noexcept
{
    engine.captureFreezeCurve (fromEngine, active.data());
    activeEngine = fromEngine;
    activeValid = true;
    toStore.publish (active);
    updateWanted.store (true);
}

void FrozenCut::beforeParameters (engine::CutEngine& engine, const engine::BlockParams& p, engine::Engine previousEngine) noexcept
{
    bool frozen = p.freeze;
    FreezeCurve restored {};
    if (toRestore.take (restored))
    {
        if (! p.freeze)
        {
            frozen = false; // a restore that arrives while freeze is off is dropped
        }
        else
        {
            active = restored;
            activeEngine = p.engine;
            activeValid = true;
            engine.applyFreezeCurve (active.data(), activeEngine);
            frozenLastBlock = true;
            frozen = true;
        }
    }

    if (frozen && ! frozenLastBlock)
        send (engine, previousEngine); // freeze just switched on: hold what the engine cuts now
    frozenLastBlock = frozen;
}

void FrozenCut::afterParameters (engine::CutEngine& engine, const engine::BlockParams& p) noexcept
{
    // Engine switched while frozen: the new engine's curve is what is held now.
    if (frozenLastBlock && p.engine != activeEngine)
        send (engine, p.engine);
}

bool FrozenCut::restoreFromTree (bool freezeOn)
{
    const auto child = state.getValueTreeState().state.getChildWithName (childType);
    if (! child.isValid())
        return false;
    const auto text = child.getProperty (property).toString();
    if (text.isEmpty() || ! freezeOn)
        return false; // nothing is restored while freeze is off

    toRestore.publish (parseFreezeCurve (text));
    return true;
}

void FrozenCut::update (bool presetLoaded, bool freezeOn)
{
    // A restored state's tree wins over an older curve from the engine; so
    // does a preset's curve. A preset without one leaves the cut the engine
    // just froze to be stored.
    const bool changed = treeChangedSinceUpdate.exchange (false);
    bool treeWins = false;
    if (changed || presetLoaded)
        treeWins = restoreFromTree (freezeOn) || changed;

    FreezeCurve held {};
    if (toStore.take (held) && ! treeWins)
        writeToTree (held);
}

void FrozenCut::writeToTree (const FreezeCurve& curve)
{
    const juce::ScopedValueSetter<bool> quiet (writing, true);
    auto child = state.getValueTreeState().state.getOrCreateChildWithName (childType, nullptr);
    child.setProperty (property, formatFreezeCurve (curve), nullptr);
}

void FrozenCut::treeChanged() noexcept
{
    treeChangedSinceUpdate.store (true);
    updateWanted.store (true);
}

void FrozenCut::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& changed)
{
    if (! writing && tree.hasType (childType) && changed == property)
        treeChanged();
}

void FrozenCut::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree& child)
{
    if (! writing && child.hasType (childType))
        treeChanged();
}

void FrozenCut::valueTreeRedirected (juce::ValueTree&)
{
    treeChanged();
}
} // namespace zo::plugins::zuv
