// Real-time factor of the full processor (seconds of audio per second of CPU
// on one core) at 48 kHz stereo, block 512, with a stereo sidechain.
#include "BenchmarkSignals.h"
#include "plugins/zuv/Processor.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <utility>
#include <juce_events/juce_events.h>

namespace
{
// The CPU time this thread has used: a block's cost without the time the
// system spent elsewhere while it ran (wall time where there is no such clock).
double threadSeconds() noexcept
{
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
#else
    return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count();
#endif
}

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

using zuvbench::Sidechain;

void runProcessor (benchmark::State& state, const char* engine, Sidechain sidechain)
{
    juce::ScopedJuceInitialiser_GUI juce;
    zo::plugins::zuv::Processor processor;
    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
    processor.setBusesLayout (layout);

    auto& sm = processor.getStateManager();
    auto set = [&] (const char* id, float plain) {
        auto& p = sm.getParameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plain));
    };
    set ("engine", juce::String (engine) == "Level" ? 1.0f : (juce::String (engine) == "Focus" ? 2.0f : 0.0f));
    set ("amount", 70.0f);
    processor.prepareToPlay (sampleRate, blockSize);

    // One second of a noisy track and a kick-and-hats sidechain, looped.
    const int length = (int) sampleRate;
    juce::AudioBuffer<float> track (2, length), side (2, length);
    juce::Random random (1);
    zuvbench::fillBenchmarkAudio (
        sampleRate, length, sidechain, [&random] { return random.nextFloat() * 2.0f - 1.0f; }, track.getArrayOfWritePointers(),
        side.getArrayOfWritePointers());

    juce::AudioBuffer<float> buffer (4, blockSize);
    juce::MidiBuffer midi;
    int pos = 0;
    auto playBlock = [&] {
        for (int c = 0; c < 2; ++c)
        {
            buffer.copyFrom (c, 0, track, c, pos, blockSize);
            buffer.copyFrom (c + 2, 0, side, c, pos, blockSize);
        }
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        pos = (pos + blockSize) % (length - blockSize);
    };
    for (auto _ : state)
        playBlock();
    state.counters["realtime_x"] =
        benchmark::Counter ((double) state.iterations() * blockSize / sampleRate, benchmark::Counter::kIsRate);

    // The slowest single block's CPU time, as a share of the time the block
    // plays for: timed block by block after the measured loop (reading the
    // clock costs a system call), over 20 seconds of audio.
    double worstSeconds = 0.0;
    for (int block = 0; block < (int) (20.0 * sampleRate) / blockSize; ++block)
    {
        const double start = threadSeconds();
        playBlock();
        worstSeconds = std::max (worstSeconds, threadSeconds() - start);
    }
    state.counters["worst_block_pct"] = 100.0 * worstSeconds / (blockSize / sampleRate);
}

// Every engine under each sidechain: ShapeActive, LevelActive, FocusActive,
// ShapePink and so on, then ShapeIdle, LevelIdle, FocusIdle.
[[maybe_unused]] const bool casesRegistered = [] {
    const std::pair<Sidechain, const char*> sidechains[] = { { Sidechain::busy, "Active" },
                                                             { Sidechain::pink, "Pink" },
                                                             { Sidechain::silent, "Idle" } };
    for (const auto& [sidechain, name] : sidechains)
        for (const char* engine : { "Shape", "Level", "Focus" })
            benchmark::RegisterBenchmark ((std::string (engine) + name).c_str(),
                                          [engine, on = sidechain] (benchmark::State& s) { runProcessor (s, engine, on); })
                ->Unit (benchmark::kMicrosecond)
                ->MinTime (2.0);
    return true;
}();
} // namespace

BENCHMARK_MAIN();
