#pragma once

#include <array>
#include <atomic>
#include <cmath>

#include "core/ProcessorBase.h"
#include "core/TripleBuffer.h"
#include "plugins/zuv/FrozenCut.h"
#include "plugins/zuv/engine/BypassMixer.h"
#include "plugins/zuv/engine/CutEngine.h"
#include "plugins/zuv/params/ParamTable.h"

namespace zo::plugins::zuv
{
// The ZUV processor: owns the ducking engine, the bypass fader and the frozen
// cut, fills the per-block parameters on the audio thread, and on the message
// thread has the frozen cut stored and turns the sidechain audition off after
// a state or preset load.
class Processor : public core::ProcessorBase, private juce::ChangeListener, private juce::Timer
{
public:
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
    void requestUpdate() noexcept { updateRequested.store (true); }
    bool freezeOn() const noexcept;

    void runUpdate();
    void storeFrozenCut();
    void switchAuditionOffIfAsked();

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    // The value of each row of the parameter table, by the row's index.
    std::array<std::atomic<float>*, params::count> values {};
    float valueOf (std::size_t row) const noexcept { return values[row]->load (std::memory_order_relaxed); }
    // A row's value typed by its kind (params::typedValue): value<rowOf (id::freeze)>() is a bool.
    template <std::size_t row>
    auto value() const noexcept
    {
        return params::typedValue<params::table[row].kind> (valueOf (row));
    }
    std::atomic<int> spectrumWatchers { 0 };

    engine::CutEngine cutEngine;
    engine::BypassMixer bypass;

    std::atomic<bool> resetAuditionPending { false };
    std::atomic<bool> auditionHeldOff { false };
    // Set from any thread; the message-thread timer runs the update. (Posting a
    // message from the audio thread would lock and allocate.)
    std::atomic<bool> updateRequested { false };
    int lastSeenPresetLoad = 0;

    FrozenCut frozenCut;
};
} // namespace zo::plugins::zuv
