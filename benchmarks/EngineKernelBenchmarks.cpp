// Real-time factor of each DSP block of the engine on its own (seconds of
// audio per second of CPU on one core) at 48 kHz, block 512: the filter step
// as the detector bands run it, the detector's high- and low-pass, the bell
// cascade (steady, ramping, mono), the gain solver, the level cut cascade,
// both banks, the whole engine on either cut, the level bank's detectors
// alone, the spectrum analysis and the FFT. A regression shows here before it
// shows in the whole processor.
#include "BenchmarkSignals.h"
#include "plugins/zuv/engine/CutEngine.h"
#include "plugins/zuv/engine/Fft.h"
#include "plugins/zuv/engine/level/LevelBank.h"
#include "plugins/zuv/engine/shape/ShapeBank.h"
#include "plugins/zuv/engine/SpectrumAnalyzer.h"
#include "plugins/zuv/engine/dsp/CpuFeatures.h"
#include "plugins/zuv/engine/dsp/MidSide.h"
#include "plugins/zuv/engine/dsp/Svf.h"
#include "plugins/zuv/engine/dsp/SvfStep.h"
#include "plugins/zuv/engine/dsp/TickClock.h"
#include "plugins/zuv/engine/level/LevelCascade.h"
#include "plugins/zuv/engine/shape/BellCascade.h"
#include "plugins/zuv/engine/shape/BellSolver.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace zo::plugins::zuv::engine;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Deterministic noise plus a 1 kHz tone, -10 dBFS or so.
std::vector<float> testSignal (int length, std::uint32_t seed)
{
    std::vector<float> x ((size_t) length);
    for (int i = 0; i < length; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const float noise = (float) (seed >> 8) / 16777216.0f * 2.0f - 1.0f;
        x[(size_t) i] = 0.2f * noise + 0.1f * (float) std::sin (dsp::twoPi * 1000.0 * i / sampleRate);
    }
    return x;
}

void countAudio (benchmark::State& state, int samplesPerIteration)
{
    state.counters["realtime_x"] =
        benchmark::Counter ((double) state.iterations() * samplesPerIteration / sampleRate, benchmark::Counter::kIsRate);
}

// 32 band-passes on one input, as the level bank's detectors run them.
void SvfStepDetectorBands (benchmark::State& state)
{
    const auto input = testSignal (blockSize, 1);
    alignas (16) float a1[numBands], a2[numBands], a3[numBands], s1[numBands] {}, s2[numBands] {}, out[numBands] {};
    for (int j = 0; j < numBands; ++j)
    {
        const auto c = dsp::SvfCoefficients::make (dsp::svfWarp (bandCentre (j), sampleRate), 1.0 / 1.4142136);
        a1[j] = (float) c.a1;
        a2[j] = (float) c.a2;
        a3[j] = (float) c.a3;
    }
    for (auto _ : state)
    {
        for (float x : input)
            for (int j = 0; j < numBands; ++j)
                out[j] += dsp::svfStep (x, a1[j], a2[j], a3[j], s1[j], s2[j]).bandPass;
        benchmark::DoNotOptimize (out);
    }
    countAudio (state, blockSize);
}

// The detector's high- and low-pass on two channels.
void SvfDetectorFilters (benchmark::State& state)
{
    const auto input = testSignal (blockSize, 2);
    dsp::Svf highPass, lowPass;
    highPass.setSampleRate (sampleRate);
    lowPass.setSampleRate (sampleRate);
    highPass.setup (40.0, 0.7071, 0.0, dsp::Svf::highPass);
    lowPass.setup (12000.0, 0.7071, 0.0, dsp::Svf::lowPass);
    std::vector<float> out ((size_t) blockSize);
    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            for (int t = 0; t < blockSize; ++t)
                out[(size_t) t] = lowPass.process (highPass.process (input[(size_t) t], c), c);
        benchmark::DoNotOptimize (out.data());
    }
    countAudio (state, blockSize);
}

void MidSideRoundTrip (benchmark::State& state)
{
    auto left = testSignal (blockSize, 3), right = testSignal (blockSize, 4);
    for (auto _ : state)
    {
        for (int t = 0; t < blockSize; ++t)
        {
            const auto ms = dsp::toMidSide (left[(size_t) t], right[(size_t) t]);
            double l = 0, r = 0;
            dsp::fromMidSide (ms.first(), ms.second(), l, r);
            left[(size_t) t] = (float) l;
            right[(size_t) t] = (float) r;
        }
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }
    countAudio (state, blockSize);
}

enum class Targets
{
    steady,
    ramping,
    open
};
enum class Kernels
{
    best,
    fused,
    baseline
};

// The 2 x 32 bells on a stereo (or mono) block, cut by a fixed curve, by one
// that changes every tick (so every bell ramps all the time) or open (no cut,
// only the states move); with the best kernels the CPU has, the fused ones,
// or the baseline ones.
void runBellCascade (benchmark::State& state, int channels, Targets targets, Kernels kernels = Kernels::best)
{
    const auto set = kernels == Kernels::baseline ? dsp::KernelSet::baseline
        : kernels == Kernels::fused               ? dsp::KernelSet::fused
                                                  : dsp::allKernels;
    dsp::limitKernels (set);
    BellCascade cascade;
    cascade.prepare (sampleRate);
    cascade.reset();
    auto left = testSignal (blockSize, 5), right = testSignal (blockSize, 6);
    float* io[2] = { left.data(), right.data() };
    std::array<float, 2 * numBands> gains[2];
    for (int i = 0; i < 2 * numBands; ++i)
    {
        gains[0][(size_t) i] = (float) dsp::bellAmplitude (-12.0 - (i % 7));
        gains[1][(size_t) i] = (float) dsp::bellAmplitude (-6.0 - (i % 5));
    }
    if (targets == Targets::open)
        gains[0].fill (1.0f);
    dsp::TickClock clock;
    int tick = 0;
    cascade.retarget (gains[0].data());
    for (auto _ : state)
    {
        clock.run (
            blockSize,
            [&] {
                if (targets == Targets::ramping)
                    cascade.retarget (gains[(size_t) (++tick & 1)].data());
            },
            [&] (int offset, int n) {
                cascade.process (io, channels, offset, n, false, true);
                return n;
            });
        benchmark::DoNotOptimize (left.data());
    }
    countAudio (state, blockSize);
    dsp::limitKernels (dsp::allKernels);
}

void BellCascadeStereo (benchmark::State& s)
{
    runBellCascade (s, 2, Targets::steady);
}
void BellCascadeStereoBaseline (benchmark::State& s)
{
    runBellCascade (s, 2, Targets::steady, Kernels::baseline);
}
void BellCascadeStereoFused (benchmark::State& s)
{
    runBellCascade (s, 2, Targets::steady, Kernels::fused);
}
void BellCascadeStereoRamping (benchmark::State& s)
{
    runBellCascade (s, 2, Targets::ramping);
}
void BellCascadeStereoRampingFused (benchmark::State& s)
{
    runBellCascade (s, 2, Targets::ramping, Kernels::fused);
}
void BellCascadeMono (benchmark::State& s)
{
    runBellCascade (s, 1, Targets::steady);
}
void BellCascadeOpen (benchmark::State& s)
{
    runBellCascade (s, 2, Targets::open);
}
void BellCascadeOpenBaseline (benchmark::State& s)
{
    runBellCascade (s, 2, Targets::open, Kernels::baseline);
}

// One solver sweep per tick, the most the shape bank runs.
void BellSolverSweep (benchmark::State& state)
{
    std::vector<float> table ((size_t) bellSolver::tableSize);
    bellSolver::buildInteractionTable (sampleRate, (double) BellCascade::bellQ, table.data());
    std::array<float, numBands> requested {}, solved {};
    for (int i = 0; i < numBands; ++i)
        requested[(size_t) i] = -30.0f * (float) std::exp (-0.05 * (i - 16) * (i - 16));
    int sweep = 0;
    for (auto _ : state)
    {
        if (++sweep % 64 == 0)
            solved.fill (0.0f); // start over now and then, so the sweep keeps working
        benchmark::DoNotOptimize (bellSolver::solve (table.data(), requested.data(), solved.data()));
    }
    countAudio (state, dsp::tickLength);
}

// The shape bank on a stereo block, fed a new analysis frame every hop.
void ShapeBankBlock (benchmark::State& state)
{
    ShapeBank bank;
    bank.prepare (sampleRate, 2048);
    BlockParams params;
    params.amount = 0.7f;
    params.lowCut = 20.0f;
    params.highCut = 20000.0f;
    bank.setParameters (params, true);
    bank.settle();
    std::array<float, numBands> levels[2];
    for (int i = 0; i < numBands; ++i)
    {
        levels[0][(size_t) i] = -20.0f - (float) (i % 9) * 3.0f;
        levels[1][(size_t) i] = -25.0f - (float) (i % 4) * 5.0f;
    }
    const auto left = testSignal (blockSize, 7), right = testSignal (blockSize, 8);
    std::vector<float> l ((size_t) blockSize), r ((size_t) blockSize);
    float* io[2] = { l.data(), r.data() };
    int hop = 0;
    for (auto _ : state)
    {
        l = left;
        r = right;
        bank.newFrame (levels[(size_t) (++hop & 1)].data());
        bank.process (io, 2, blockSize, true);
        benchmark::DoNotOptimize (l.data());
    }
    countAudio (state, blockSize);
}

// The whole engine on either cut, as the processor runs it at 48 kHz stereo,
// block 512 (amount 70 %, every other setting at its default): the detector's
// filters, then the analysis, the shape bank and its solver, the level
// bank or the focus bank; over a second of noisy track looped, under a kick with hats, steady
// pink noise or digital silence on a stereo sidechain.
void runEngine (benchmark::State& state, Engine cut, zuvbench::Sidechain sidechain)
{
    CutEngine engine;
    engine.prepare (sampleRate, blockSize);
    BlockParams params;
    params.engine = cut;
    params.amount = 0.7f;
    params.lowCut = 20.0f;
    params.highCut = 20000.0f;

    const int length = (int) sampleRate;
    std::vector<float> track[2], side[2];
    std::uint32_t seed = 1;
    auto uniform = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (float) (seed >> 8) / 16777216.0f * 2.0f - 1.0f;
    };
    for (int c = 0; c < 2; ++c)
    {
        track[c].resize ((size_t) length);
        side[c].resize ((size_t) length);
    }
    float* trackChannels[2] = { track[0].data(), track[1].data() };
    float* sideChannels[2] = { side[0].data(), side[1].data() };
    zuvbench::fillBenchmarkAudio (sampleRate, length, sidechain, uniform, trackChannels, sideChannels);

    std::vector<float> l ((size_t) blockSize), r ((size_t) blockSize);
    float* io[2] = { l.data(), r.data() };
    int pos = 0;
    for (auto _ : state)
    {
        std::copy_n (track[0].begin() + pos, blockSize, l.begin());
        std::copy_n (track[1].begin() + pos, blockSize, r.begin());
        const float* key[2] = { side[0].data() + pos, side[1].data() + pos };
        engine.setParameters (params);
        engine.process (io, 2, key, 2, blockSize);
        benchmark::DoNotOptimize (l.data());
        pos = (pos + blockSize) % (length - blockSize);
    }
    countAudio (state, blockSize);
}

// The level engine's cut alone: 32 bands, every band cutting, stereo, one
// tick at a time as the bank runs it; with the best kernels the CPU has (the
// skewed ones where it has AVX-512), the fused four-lane ones or the baseline ones.
void runLevelCascade (benchmark::State& state, Kernels kernels)
{
    dsp::limitKernels (kernels == Kernels::baseline    ? dsp::KernelSet::baseline
                           : kernels == Kernels::fused ? dsp::KernelSet::fused
                                                       : dsp::allKernels);
    LevelCascade cascade;
    const double k = 1.0 / 1.4142136;
    cascade.setDamping (k);
    for (int j = 0; j < numBands; ++j)
    {
        const double g = dsp::svfWarp (20.0 * std::pow (1000.0, j / 31.0), sampleRate);
        const auto c = dsp::SvfCoefficients::make (g, k);
        cascade.tune (j, c.a1, c.a2, g, k);
    }
    float gains[dsp::tickLength][numBands];
    for (int t = 0; t < dsp::tickLength; ++t)
        for (int j = 0; j < numBands; ++j)
            gains[t][j] = 0.3f + 0.02f * (float) (j % 10);
    const float weights[2] { 1.0f, 1.0f };
    int bands[numBands];
    float peak[numBands];
    std::fill (std::begin (peak), std::end (peak), 1.0f);
    const int numActive = cascade.listActiveBands (peak, 2, bands);
    const auto left = testSignal (blockSize, 19), right = testSignal (blockSize, 20);
    std::vector<float> l ((size_t) blockSize), r ((size_t) blockSize);
    float* io[2] = { l.data(), r.data() };
    for (auto _ : state)
    {
        l = left;
        r = right;
        for (int offset = 0; offset < blockSize; offset += dsp::tickLength)
        {
            cascade.setGains (gains, weights, weights, 0, dsp::tickLength, 2);
            cascade.run (io, 2, offset, dsp::tickLength, true, bands, numActive);
        }
        benchmark::DoNotOptimize (l.data());
    }
    countAudio (state, blockSize);
    dsp::limitKernels (dsp::allKernels);
}

void LevelCascadeBlock (benchmark::State& s)
{
    runLevelCascade (s, Kernels::best);
}
void LevelCascadeBlockFused (benchmark::State& s)
{
    runLevelCascade (s, Kernels::fused);
}
void LevelCascadeBlockBaseline (benchmark::State& s)
{
    runLevelCascade (s, Kernels::baseline);
}

// The level bank on a stereo block with a busy stereo detector, in
// left/right or mid/side; with the best kernels the CPU has or the fused ones
// (the AVX detectors and the four-lane cascade). With no amount the cut never
// starts: the detectors (and the gains they form) run alone.
void runLevelBank (benchmark::State& state, int midSide, Kernels kernels = Kernels::best, float amount = 0.7f)
{
    dsp::limitKernels (kernels == Kernels::baseline    ? dsp::KernelSet::baseline
                           : kernels == Kernels::fused ? dsp::KernelSet::fused
                                                       : dsp::allKernels);
    LevelBank bank;
    bank.prepare (sampleRate);
    BlockParams params;
    params.amount = amount;
    params.lowCut = 20.0f;
    params.highCut = 20000.0f;
    params.attack = 5.0f;
    params.release = 30.0f;
    params.midSide = midSide;
    params.engine = Engine::level;
    bank.setParameters (params, true);
    bank.settle();
    const auto d0 = testSignal (blockSize, 9), d1 = testSignal (blockSize, 10);
    const auto left = testSignal (blockSize, 11), right = testSignal (blockSize, 12);
    std::vector<float> l ((size_t) blockSize), r ((size_t) blockSize);
    float* io[2] = { l.data(), r.data() };
    for (auto _ : state)
    {
        l = left;
        r = right;
        bank.process (d0.data(), d1.data(), io, 2, blockSize, true);
        benchmark::DoNotOptimize (l.data());
    }
    countAudio (state, blockSize);
    dsp::limitKernels (dsp::allKernels);
}

void LevelBankBlock (benchmark::State& s)
{
    runLevelBank (s, 0);
}
void LevelBankBlockFused (benchmark::State& s)
{
    runLevelBank (s, 0, Kernels::fused);
}
void LevelBankBlockMidSide (benchmark::State& s)
{
    runLevelBank (s, 1);
}
void LevelDetectors (benchmark::State& s)
{
    runLevelBank (s, 0, Kernels::best, 0.0f);
}
void LevelDetectorsFused (benchmark::State& s)
{
    runLevelBank (s, 0, Kernels::fused, 0.0f);
}
void LevelDetectorsBaseline (benchmark::State& s)
{
    runLevelBank (s, 0, Kernels::baseline, 0.0f);
}

void LevelBankAudition (benchmark::State& state)
{
    LevelBank bank;
    bank.prepare (sampleRate);
    const auto d0 = testSignal (blockSize, 13), d1 = testSignal (blockSize, 14);
    std::vector<float> out0 ((size_t) blockSize), out1 ((size_t) blockSize);
    for (auto _ : state)
    {
        bank.renderAudition (d0.data(), d1.data(), out0.data(), out1.data(), blockSize);
        benchmark::DoNotOptimize (out0.data());
    }
    countAudio (state, blockSize);
}

// The sidechain analysis on a stereo detector, a 2048-point frame every 512
// samples, each frame read (as the shape engine reads them).
void SpectrumAnalysis (benchmark::State& state)
{
    SpectrumAnalyzer analyzer;
    analyzer.setSampleRate (sampleRate);
    const auto d0 = testSignal (blockSize, 15), d1 = testSignal (blockSize, 16);
    for (auto _ : state)
        if (analyzer.feed (d0.data(), d1.data(), blockSize))
            benchmark::DoNotOptimize (analyzer.levels());
    countAudio (state, blockSize);
}

// One 2048-point transform, as the analysis runs once per 512 samples.
void FftForward2048 (benchmark::State& state)
{
    Fft fft (11);
    auto re = testSignal (2048, 17), im = testSignal (2048, 18);
    const auto sourceRe = re, sourceIm = im;
    for (auto _ : state)
    {
        re = sourceRe;
        im = sourceIm;
        fft.forward (re.data(), im.data());
        benchmark::DoNotOptimize (re.data());
    }
    countAudio (state, 512);
}
} // namespace

BENCHMARK (SvfStepDetectorBands)->Unit (benchmark::kMicrosecond);
BENCHMARK (SvfDetectorFilters)->Unit (benchmark::kMicrosecond);
BENCHMARK (MidSideRoundTrip)->Unit (benchmark::kMicrosecond);
BENCHMARK (BellCascadeStereo)->Unit (benchmark::kMicrosecond);
BENCHMARK (BellCascadeStereoBaseline)->Unit (benchmark::kMicrosecond);
BENCHMARK (BellCascadeStereoFused)->Unit (benchmark::kMicrosecond);
BENCHMARK (BellCascadeStereoRamping)->Unit (benchmark::kMicrosecond);
BENCHMARK (BellCascadeStereoRampingFused)->Unit (benchmark::kMicrosecond);
BENCHMARK (BellCascadeMono)->Unit (benchmark::kMicrosecond);
BENCHMARK (BellCascadeOpen)->Unit (benchmark::kMicrosecond);
BENCHMARK (BellCascadeOpenBaseline)->Unit (benchmark::kMicrosecond);
BENCHMARK (BellSolverSweep)->Unit (benchmark::kMicrosecond);
BENCHMARK (ShapeBankBlock)->Unit (benchmark::kMicrosecond);
// Each engine under each sidechain: ShapeEngineActive, ShapeEnginePink,
// ShapeEngineIdle, LevelEngineActive and so on to FocusEngineIdle.
[[maybe_unused]] static const bool wholeEngineCasesRegistered = [] {
    const std::pair<zuvbench::Sidechain, const char*> sidechains[] = { { zuvbench::Sidechain::busy, "Active" },
                                                                       { zuvbench::Sidechain::pink, "Pink" },
                                                                       { zuvbench::Sidechain::silent, "Idle" } };
    const std::pair<Engine, const char*> engines[] = { { Engine::shape, "ShapeEngine" },
                                                       { Engine::level, "LevelEngine" },
                                                       { Engine::focus, "FocusEngine" } };
    for (const auto& [cut, engineName] : engines)
        for (const auto& [sidechain, name] : sidechains)
            benchmark::RegisterBenchmark ((std::string (engineName) + name).c_str(), [cut, on = sidechain] (benchmark::State& s) {
                runEngine (s, cut, on);
            })->Unit (benchmark::kMicrosecond);
    return true;
}();
BENCHMARK (LevelCascadeBlock)->Unit (benchmark::kMicrosecond);
BENCHMARK (LevelCascadeBlockFused)->Unit (benchmark::kMicrosecond);
BENCHMARK (LevelCascadeBlockBaseline)->Unit (benchmark::kMicrosecond);
BENCHMARK (LevelBankBlock)->Unit (benchmark::kMicrosecond);
BENCHMARK (LevelBankBlockFused)->Unit (benchmark::kMicrosecond);
BENCHMARK (LevelBankBlockMidSide)->Unit (benchmark::kMicrosecond);
BENCHMARK (LevelDetectors)->Unit (benchmark::kMicrosecond);
BENCHMARK (LevelDetectorsFused)->Unit (benchmark::kMicrosecond);
BENCHMARK (LevelDetectorsBaseline)->Unit (benchmark::kMicrosecond);
BENCHMARK (LevelBankAudition)->Unit (benchmark::kMicrosecond);
BENCHMARK (SpectrumAnalysis)->Unit (benchmark::kMicrosecond);
BENCHMARK (FftForward2048)->Unit (benchmark::kMicrosecond);
