#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "plugins/zuv/engine/BandLayout.h"

namespace zo::plugins::zuv
{
// The shape engine: the cut follows the sidechain spectrum relative to its
// loudest band (at most 30 dB), realised per channel by a cascade of 32 bell
// filters whose gains are solved against their measured interaction.
// Control work runs once per 32-sample tick; per sample only the bells run.
class ShapeBank
{
public:
    static constexpr int tickLength = 32;
    static constexpr int maxCut = 30;
    static constexpr float bellQ = 4.62f;

    ShapeBank();

    void prepare (double sampleRate, int fftSize);
    void reset() noexcept;

    // Parameter intake, once per block.
    void setAmountAndSmooth (float amount, float smooth) noexcept;
    void setTimes (float attackMs, float releaseMs) noexcept;
    void setCutRange (float lowCut, float highCut) noexcept;
    void setPanAndMode (float pan, int midSide) noexcept;
    void setFrozen (bool shouldBeFrozen) noexcept { frozen = shouldBeFrozen; }
    // Ends the amount glide at its target (a fresh start has nothing to glide from).
    void settle() noexcept { amount = amountTarget; }

    // Hands over the band levels of a completed analysis frame.
    void newFrame (const float* levels) noexcept;

    // Runs one chunk in place on up to two channels. When apply is false the
    // filters still run but the channels are left as they are.
    void process (float* const* channels, int numChannels, int numSamples, bool apply) noexcept;

    // Freeze hand-off: the smoothed cut is the frozen curve.
    void captureCurve (float* destination) const noexcept;
    void applyCurve (const float* curve) noexcept;

    bool isFrozen() const noexcept { return frozen; }
    bool isSilent() const noexcept { return silent; }
    bool isSilentAndOpen() const noexcept { return silentAndOpen; }
    bool isModeSwitchPending() const noexcept { return modeSwitchPending; }
    int getAppliedMode() const noexcept { return appliedMode; }
    const float* solvedGains() const noexcept { return solved.data(); }
    const float* requestedCut() const noexcept { return requested.data(); }
    const float* smoothedCut() const noexcept { return smoothed.data(); }
    int bandLow() const noexcept { return lo; }
    int bandHigh() const noexcept { return hi; }
    // Linear gain of one filter's current setting (set 0: left/mid, set 1: right/side).
    float filterGain (int set, int band) const noexcept { return filters[(size_t) (set * numBands + band)].A; }

private:
    // Gain and ramp targets of one bell (set * 32 + band).
    struct Filter
    {
        double g = 0;
        double tm1 = 0, ta1 = 0;
        float A = 1.0f;
        float targetA = 1.0f;
        bool inRamp = false;
    };

    // The coefficients and states the per-sample cascade reads, both sets of
    // a band side by side so the two channels run as one pair. c0 = 1 + m1 a2
    // lets the output be formed as c0 x + m1 (a1 s1 - a2 s2), keeping the chain
    // from one bell to the next to one multiply and one add. dm1/da1 are the
    // per-sample ramp increments (0 outside a ramp).
    struct BandPair
    {
        double c0[2] { 1, 1 }, m1[2] {}, a1[2] {}, a2[2] {};
        double s1[2] {}, s2[2] {};
        double g[2] {}, dm1[2] {}, da1[2] {};
    };

    void tick() noexcept;
    void computeTargets() noexcept;
    bool followAndScale() noexcept;
    void solve() noexcept;
    void updateWeights() noexcept;
    void updateFilterTargets() noexcept;
    static void setTarget (Filter& f, float A) noexcept;
    void setFilterNow (int index, float A) noexcept;
    void landFilter (int index) noexcept;
    template <bool ramp>
    double cascadeMono (double x) noexcept;
    enum class RampStep { none, step, land };
    RampStep nextRampStep() noexcept;
    void landHalf (int half) noexcept;
    template <bool rampA, bool rampB>
    void cascadeHalves (void* xa, void* xb) noexcept;
    template <bool ramp>
    void cascadeHalf (int half, void* x) noexcept;
    void clearFilterStates() noexcept;
    void runSamples (float* const* channels, int numChannels, int offset, int n, bool apply) noexcept;

    double sampleRate = 48000.0;
    std::array<float, numBands> spectrum {}, target {}, smoothed {}, spread {}, scaled {}, requested {};
    std::array<float, numBands> solved {}, solverInput {}, gainsTurned {};
    std::array<float, 2 * numBands> aTargets {}, aHanded {};
    float attackCoeff = 0, releaseCoeff = 0;
    float attackMs = 10.0f, releaseMs = 150.0f;
    int lo = 0, hi = numBands - 1, nyquistBand = numBands - 1;
    float reference = -100.0f, decayPerFrame = 0.0f, c5 = 0.0f;
    // The amount glides to its target by at most amountStep per tick, so a
    // jump in amount fades in instead of clicking.
    static constexpr double amountGlideSeconds = 0.02;
    float amount = 0.0f, amountTarget = 0.0f, amountStep = 1.0f, smooth = 0.0f;
    float lastLowCut = -1.0f, lastHighCut = -1.0f;
    bool newFrameReady = false, silent = true, rangeChanged = false, frozen = false, silentAndOpen = true;

    std::array<Filter, 2 * numBands> filters {};
    std::array<BandPair, numBands> pairs {};
    std::array<std::uint8_t, 2 * numBands> rampList {};
    int rampCount = 0, rampCounter = 0;
    bool ramping = false;
    // interaction[(band * 9 + slot) * 31 + step]: response in dB at band's centre
    // of a bell at band - 4 + slot with gain -step dB.
    std::vector<float> interactionTable;

    float panTargetL = 1, panTargetR = 1, weightL = 1, weightR = 1;
    bool weightsSet = false;
    float lastPan = 0.0f;
    int requestedMode = 0, appliedMode = 0;
    bool modeSwitchPending = false, gainsDirty = false, force = false, notConverged = false, allOpen = true;
    int phase = 0;
};
} // namespace zo::plugins::zuv
