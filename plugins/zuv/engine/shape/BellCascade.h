#pragma once

#include <array>

#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/engine/dsp/DoublePair.h"
#include "plugins/zuv/engine/shape/OpenBells.h"

namespace zo::plugins::zuv
{
// The shape engine's filters: per channel a cascade of 32 bells, one per band
// (set 0 runs left or mid, set 1 right or side). A new gain does not jump: the
// bell's coefficients ramp linearly across the next tick and land exactly on
// their target at its end. Per sample only the bells run, both sets side by
// side as one SIMD pair.
class BellCascade
{
public:
    static constexpr float bellQ = 4.62f;

    void prepare (double sampleRate) noexcept;
    // Every bell open, at rest, no ramp running.
    void reset() noexcept;
    // Lands running ramps and clears the filter states (before a mode switch).
    void clearStates() noexcept;

    // Hands over the wanted linear gains A = 10^(dB/40), index set * 32 + band.
    // A changed gain ramps across the next tick (a tiny change lands at once).
    // Returns true when every bell is open and none is ramping.
    bool retarget (const float* targets) noexcept;

    // Runs samples [offset, offset + n) of a chunk that stays within one tick.
    // A mono track runs set 0 only; midSide runs the sets on mid and side.
    // When write is false the bells still run but the channels are left as they are.
    void process (float* const* channels, int numChannels, int offset, int n, bool midSide, bool write) noexcept;

    // With false, open bells run through the full cascade like any other
    // (the result is the same; tests and benchmarks compare the two ways).
    void allowOpenShortcut (bool allowed) noexcept
    {
        settleOpenStates();
        openShortcut = allowed;
    }

    // Linear gain of one bell's current setting.
    float filterGain (int set, int band) const noexcept { return quads[(size_t) (band % halfBands)].A[laneOf (set, band)]; }

private:
    static constexpr int halfBands = numBands / 2;

    // The coefficients and states the per-sample cascade reads. Band b of the
    // lower half and band b + 16 of the upper half share a quad: lanes 0 and 1
    // hold the lower band's two sets, lanes 2 and 3 the upper band's, so the
    // two halves of both channels run as one AVX register (or two SSE2 pairs).
    // c0 = 1 + m1 a2 lets the output be formed as c0 x + m1 (a1 s1 - a2 s2),
    // keeping the chain from one bell to the next to one multiply and one
    // add. dm1/da1 are the per-sample ramp increments (0 outside a ramp).
    // Per lane also what a ramp lands on: gNext (the bell's frequency as
    // prepared, taken on at landing), the target coefficients and gain, the
    // gain running now, and whether it ramps.
    struct alignas (32) BandQuad
    {
        double c0[4] { 1, 1, 1, 1 }, m1[4] {}, a1[4] {}, a2[4] {};
        double s1[4] {}, s2[4] {};
        double g[4] {}, dm1[4] {}, da1[4] {};
        double gNext[4] {}, tm1[4] {}, ta1[4] {};
        float A[4] { 1, 1, 1, 1 }, targetA[4] { 1, 1, 1, 1 };
        bool inRamp[4] {};
    };
    static constexpr int laneOf (int set, int band) noexcept { return (band / halfBands) * 2 + set; }
    BandQuad& quadOf (int band) noexcept { return quads[(size_t) (band % halfBands)]; }

    enum class RampStep
    {
        none,
        step,
        land
    };

    static void setTarget (BandQuad& q, int lane, float A) noexcept;
    static void setNow (BandQuad& q, int lane, float A) noexcept;
    static void land (BandQuad& q, int lane) noexcept;
    RampStep nextRampStep() noexcept;
    void landHalf (int half) noexcept;

    bool everyBellOpen() const noexcept;
    void settleOpenStates() noexcept;
    void processOpen (float* const* channels, int numChannels, int offset, int n, bool midSide, bool write) noexcept;
    void processMono (float* samples, int n, bool write) noexcept;
    void processPair (float* left, float* right, int n, bool midSide, bool write) noexcept;
    void stepQuads (dsp::DoublePair& lower, dsp::DoublePair& upper, bool rampLower, bool rampUpper) noexcept;
    void stepHalves (dsp::DoublePair& lower, dsp::DoublePair& upper, bool rampLower, bool rampUpper) noexcept;
    void processPairSkewed (float* left, float* right, int n, bool midSide, bool write) noexcept;

    // The kernels: one bell of both sets, a whole mono cascade, one half of the
    // bands, and both halves on two samples at once.
    template <bool ramp>
    static void bellPair (BandQuad& q, int lane, dsp::DoublePair& x) noexcept;
    template <bool ramp>
    double cascadeMono (double x) noexcept;
    template <bool ramp>
    void cascadeHalf (int half, dsp::DoublePair& x) noexcept;
    template <bool rampLower, bool rampUpper>
    void cascadeHalves (dsp::DoublePair& lower, dsp::DoublePair& upper) noexcept;

    std::array<BandQuad, halfBands> quads {};

    // The eight-lane skewed kernel (BellCascadeSkewed.cpp) splits each set's
    // 32 bells into four segments of eight; segment j works on sample t - j,
    // so the lanes of one step never wait for each other. Row i holds bell i
    // of every segment, both sets: quad i (segments 0 and 2), then quad i + 8
    // (segments 1 and 3). A chunk copies the states here and back; the
    // coefficients are copied once and held while nothing changes them.
    static constexpr int segmentLength = halfBands / 2;
    struct alignas (64) SkewLanes
    {
        double c0[segmentLength][8], m1[segmentLength][8], a1[segmentLength][8], a2[segmentLength][8];
        double g[segmentLength][8], s1[segmentLength][8], s2[segmentLength][8];
    };
    void loadSkewLanes() noexcept;
    void storeSkewLanes() noexcept;
    void runSkewed (int n, const double (*in)[2], double (*out)[2], const double* firstLower, double* lastLower) noexcept;
    SkewLanes skew {};
    bool skewCoefficientsHeld = false;
    // The gains last handed over (as retarget takes them) and whether all were 1.
    std::array<float, 2 * numBands> handed = [] {
        std::array<float, 2 * numBands> ones;
        ones.fill (1.0f);
        return ones;
    }();
    bool handedAllOpen = true;
    int rampCounter = 0;
    bool ramping = false;
    // Every bell at gain 1 with no ramp running: the cascade passes the
    // signal unchanged and only the filter states need to move.
    bool open = true, openShortcut = true;
    // While the bells stay open their coefficients and states live here, one
    // set per channel, and go back to the quads when a bell closes.
    OpenBellSet openSets[2];
    bool openSetsHold = false;
};
} // namespace zo::plugins::zuv
