#pragma once

#include <array>

#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/engine/focus/BandPassDesign.h"

namespace zo::plugins::zuv::engine
{
// The focus engine's ears: per band a sixth-order band-pass on the key (the
// mean of its channels) and an amplitude estimate that reads a steady sine as
// its own level at every sample, without the ripple of a squared signal, so
// the detectors can follow fast without shaking. The estimate is taken every
// fourth sample; across a tick each band keeps its loudest; level() gives it in dB (a sine of peak A reads
// 20 log10 A) after the detectors' own 1 ms attack and 5 ms release.
class FocusDetectors
{
public:
    static constexpr double attackSeconds = 0.001, releaseSeconds = 0.005;

    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    // Samples of one chunk within a tick (d1 may be null).
    void run (const float* d0, const float* d1, int numSamples) noexcept;
    // At a tick's start: the loudest estimates of the tick gone by move the
    // followers, and the next tick starts from nothing.
    void endTick() noexcept;

    // Per band in dB, after the followers; -200 for a band beyond Nyquist.
    const float* levels() const noexcept { return levelDb.data(); }

private:
    void runSamples (const float* d0, const float* d1, int numSamples) noexcept;
    void runBaseline (const float* d0, const float* d1, int numSamples) noexcept;
    void runWide (const float* d0, const float* d1, int numSamples) noexcept;

    static constexpr int stages = bandPassDesign::sections;
    // Per stage and band: the sections' coefficients and states, bands innermost
    // so the compiler runs the 32 bands side by side.
    alignas (32) float a1[stages][numBands] {}, a2[stages][numBands] {}, g[stages][numBands] {};
    alignas (32) float gain[numBands] {};
    alignas (32) float s1[stages][numBands] {}, s2[stages][numBands] {};
    // The estimate's constants: 2 cos w and 1 / sin^2 w at the band's centre.
    alignas (32) float twoCos[numBands] {}, inverseSin2[numBands] {};
    alignas (32) float previous[numBands] {}, peak[numBands] {}, follower[numBands] {};
    alignas (32) float usable[numBands] {};
    std::array<float, numBands> levelDb {};
    float attackCoeff = 1.0f, releaseCoeff = 1.0f;
    bool resting = true;
    unsigned phase = 0;
};
} // namespace zo::plugins::zuv::engine
