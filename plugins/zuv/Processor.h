#pragma once

#include <array>
#include <atomic>
#include <cmath>

#include "core/ProcessorBase.h"
#include "core/TripleBuffer.h"
#include "plugins/zuv/FreezeCurveText.h"
#include "plugins/zuv/engine/BypassMixer.h"
#include "plugins/zuv/engine/CutEngine.h"
#include "plugins/zuv/params/ParamTable.h"

namespace zo::plugins::zuv
{
// The ZUV processor: owns the ducking engine and the bypass fader, fills the
// per-block parameters on the audio thread, and on the message thread keeps
// the frozen cut in the state tree and turns the sidechain audition off after
// a state or preset load.
class Processor : public core::ProcessorBase, private juce::ChangeListener, private juce::ValueTree::Listener, private juce::Timer
{
public:
    using Curve = FreezeCurve;

    Processor();
    ~Processor() override;

    void prepareDsp (double sampleRate, int maximumBlockSize) override;
    void processDsp (juce::AudioBuffer<float>& main, juce::AudioBuffer<float>& sidechain) override;
    void processDsp (juce::AudioBuffer<float>& main) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    juce::AudioProcessorEditor* createEditor() override;

    // Newest display frame, without blocking (one reader: the editor's timer).
    void readDisplayFrame (engine::DisplayFrame& destination) noexcept { cutEngine.readDisplayFrame (destination); }
    // A view that shows the sidechain spectrum says so while it exists; with
    // none, the engine skips the analysis that only the display would read.
    void watchSpectrum (bool watching) noexcept { spectrumWatchers.fetch_add (watching ? 1 : -1); }
    const engine::CutEngine& getEngine() const noexcept { return cutEngine; }

    // Runs the message-thread update now if one was requested (the timer does
    // this on its own within a few tens of milliseconds).
    void runPendingUpdate();

private:
    engine::BlockParams readBlockParams() const noexcept;
    void freezeBeforeParameters (const engine::BlockParams& params, engine::Engine previousEngine) noexcept;
    void freezeAfterParameters (const engine::BlockParams& params) noexcept;
    void sendFrozenCurve (engine::Engine fromEngine) noexcept;
    void requestUpdate() noexcept { updateRequested.store (true); }

    void runUpdate();
    void moveFrozenCut();
    void switchAuditionOffIfAsked();
    // Hands a frozen cut found in the state tree to the audio thread; false
    // when there is none. Callers hold the state lock, which keeps the
    // hand-over to one writer at a time (the host's state call and the timer
    // may run on different threads).
    bool readFreezeFromTree();
    void writeFreezeToTree (const Curve& curve);

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;
    void timerCallback() override;

    // The value of each row of the parameter table, by the row's index.
    std::array<std::atomic<float>*, params::count> values {};
    float valueOf (std::size_t row) const noexcept { return values[row]->load (std::memory_order_relaxed); }
    // A switch's state and a choice's index, as the host's parameters store them.
    bool isOn (std::size_t row) const noexcept { return valueOf (row) > 0.5f; }
    int choiceOf (std::size_t row) const noexcept { return (int) std::lround (valueOf (row)); }
    std::atomic<int> spectrumWatchers { 0 };

    engine::CutEngine cutEngine;
    engine::BypassMixer bypass;

    // Frozen curves between the audio thread (holds them) and the message
    // thread (keeps them in the state tree), each way without a lock.
    core::TripleBuffer<Curve> curveToStore;
    core::TripleBuffer<Curve> curveToRestore;
    std::atomic<bool> freezeTreeChanged { false };
    std::atomic<bool> resetAuditionPending { false };
    std::atomic<bool> auditionHeldOff { false };
    // Set from any thread; the message-thread timer runs the update. (Posting a
    // message from the audio thread would lock and allocate.)
    std::atomic<bool> updateRequested { false };
    bool suppressTreeEvents = false;
    int lastSeenPresetLoad = 0;

    // Audio thread only: the curve currently frozen into an engine.
    Curve activeCurve {};
    engine::Engine activeCurveEngine = engine::Engine::shape;
    bool activeCurveValid = false;
    bool frozenLastBlock = false;
};
} // namespace zo::plugins::zuv
