// Real-time factor of the full processor (seconds of audio per second of CPU
// on one core) at 48 kHz stereo, block 512, with a stereo sidechain.
#include "plugins/zuv/Processor.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <juce_events/juce_events.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

enum class Sidechain { busy, silent };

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
    set ("engine", juce::String (engine) == "Level" ? 1.0f : 0.0f);
    set ("amount", 70.0f);
    processor.prepareToPlay (sampleRate, blockSize);

    // One second of a noisy track and a kick-and-hats sidechain, looped.
    const int length = (int) sampleRate;
    juce::AudioBuffer<float> track (2, length), side (2, length);
    juce::Random random (1);
    for (int i = 0; i < length; ++i)
    {
        const double t = (double) (i % 24000) / sampleRate;
        const float kick = (float) (0.8 * std::exp (-t * 12.0) * std::sin (2.0 * juce::MathConstants<double>::pi * (55.0 + 80.0 * std::exp (-t * 30.0)) * t));
        const float hats = 0.05f * (random.nextFloat() * 2.0f - 1.0f);
        for (int c = 0; c < 2; ++c)
        {
            track.setSample (c, i, 0.3f * (random.nextFloat() * 2.0f - 1.0f));
            side.setSample (c, i, sidechain == Sidechain::busy ? kick + hats : 0.0f);
        }
    }

    juce::AudioBuffer<float> buffer (4, blockSize);
    juce::MidiBuffer midi;
    int pos = 0;
    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
        {
            buffer.copyFrom (c, 0, track, c, pos, blockSize);
            buffer.copyFrom (c + 2, 0, side, c, pos, blockSize);
        }
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        pos = (pos + blockSize) % (length - blockSize);
    }
    state.counters["realtime_x"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate,
                                                       benchmark::Counter::kIsRate);
}

void ShapeActive (benchmark::State& s) { runProcessor (s, "Shape", Sidechain::busy); }
void LevelActive (benchmark::State& s) { runProcessor (s, "Level", Sidechain::busy); }
void ShapeIdle (benchmark::State& s) { runProcessor (s, "Shape", Sidechain::silent); }
void LevelIdle (benchmark::State& s) { runProcessor (s, "Level", Sidechain::silent); }
} // namespace

BENCHMARK (ShapeActive)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (LevelActive)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (ShapeIdle)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
BENCHMARK (LevelIdle)->Unit (benchmark::kMicrosecond)->MinTime (2.0);

BENCHMARK_MAIN();
