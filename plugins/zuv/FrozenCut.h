#pragma once

#include <atomic>

#include <juce_data_structures/juce_data_structures.h>

#include "core/StateManager.h"
#include "core/TripleBuffer.h"
#include "plugins/zuv/FreezeCurveText.h"
#include "plugins/zuv/engine/CutEngine.h"

namespace zo::plugins::zuv
{
// The frozen cut, owned in one place on both threads. The audio thread holds
// the curve frozen into the engine and hands it over to be stored; the
// message thread keeps it in the state tree (params::frozenCut) and hands a
// restored one back. Neither side locks or waits for the other; the message
// side's calls hold the state lock, so one writer hands over at a time (the
// host's state call and the timer may run on different threads).
class FrozenCut : private juce::ValueTree::Listener
{
public:
    // updateWanted is set whenever the message side has work to do.
    FrozenCut (core::StateManager& state, std::atomic<bool>& updateWanted);
    ~FrozenCut() override;

    // Audio thread: after prepare, and around the engine's parameter intake in every block.
    void prepare (engine::CutEngine& engine, bool freezeOn) noexcept;
    void beforeParameters (engine::CutEngine& engine, const engine::BlockParams& params, engine::Engine previousEngine) noexcept;
    void afterParameters (engine::CutEngine& engine, const engine::BlockParams& params) noexcept;

    // Message side, under the state lock. Hands a frozen cut found in the
    // tree to the audio thread; false when there is none or freeze is off.
    bool restoreFromTree (bool freezeOn);
    // Stores what the audio thread froze, unless the tree changed since (a
    // restored state) or a preset just loaded one: those win.
    void update (bool presetLoaded, bool freezeOn);

private:
    void send (engine::CutEngine& engine, engine::Engine fromEngine) noexcept;
    void writeToTree (const FreezeCurve& curve);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;
    void treeChanged() noexcept;

    core::StateManager& state;
    std::atomic<bool>& updateWanted;
    const juce::Identifier childType, property;

    // Audio thread to message thread, and back.
    core::TripleBuffer<FreezeCurve> toStore, toRestore;
    std::atomic<bool> treeChangedSinceUpdate { false };
    bool writing = false; // our own write, not to be read back

    // Audio thread only: the curve frozen into an engine now.
    FreezeCurve active {};
    engine::Engine activeEngine = engine::Engine::shape;
    bool activeValid = false, frozenLastBlock = false;
};
} // namespace zo::plugins::zuv
