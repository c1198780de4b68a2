#pragma once

#include <array>

#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/engine/dsp/DoublePair.h"
#include "plugins/zuv/engine/focus/BandFilters.h"

namespace zo::plugins::zuv::engine
{
// The focus engine's cut: per band one band bell (two sections) in series,
// both channel sets (left/right or mid/side) side by side in one double pair.
// A band whose bells are open on both sets passes the signal unchanged and is
// skipped, its states cleared. A new gain does not jump: the bells'
// coefficients ramp linearly across the next tick and land on their target.
class FocusCascade
{
public:
    static constexpr int sets = 2;

    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    // The cut per set (0: left or mid, 1: right or side) and band, in dB (<= 0).
    // Bands whose gain moved redesign their bells. Returns true when every
    // band is open.
    bool retarget (const float* set0Db, const float* set1Db) noexcept;

    // Runs n samples through the bells: in place on one or two channels,
    // mid/side when asked. With write false the bells run on a copy.
    void process (float* const* channels, int numChannels, int offset, int n, bool midSide, bool write) noexcept;

    float gainDb (int set, int band) const noexcept { return applied[(size_t) set][(size_t) band]; }
    bool isBandUsable (int band) const noexcept { return usable[(size_t) band]; }
    double warpedLow (int band) const noexcept { return lowEdge[(size_t) band]; }
    double warpedHigh (int band) const noexcept { return highEdge[(size_t) band]; }

private:
    struct Coefficients
    {
        dsp::DoublePair a1, a2, a3, bandMix, lowMix;
    };
    static constexpr int perSection = 5;
    void design (int band, Coefficients* destination) const noexcept;
    void startRamp (int band) noexcept;
    void stepRamps() noexcept;

    std::array<double, numBands> lowEdge {}, highEdge {};
    std::array<bool, numBands> usable {};
    std::array<std::array<float, numBands>, sets> applied {};
    // What the bells run with now, where they go, and the step per sample.
    Coefficients coefficients[numBands][bandFilters::bellSections] {}, targets[numBands][bandFilters::bellSections] {},
        steps[numBands][bandFilters::bellSections] {};
    std::array<bool, numBands> ramping {};
    int rampLeft = 0;
    dsp::DoublePair s1[numBands][bandFilters::bellSections] {}, s2[numBands][bandFilters::bellSections] {};
    std::array<int, numBands> running {};
    int numRunning = 0;
};
} // namespace zo::plugins::zuv::engine
