#pragma once

#include <array>
#include <vector>

#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/engine/CutBank.h"
#include "plugins/zuv/engine/dsp/TickClock.h"
#include "plugins/zuv/engine/shape/BellCascade.h"

namespace zo::plugins::zuv::engine
{
// The shape engine: the cut follows the sidechain spectrum relative to its
// loudest band (at most 30 dB). Once per 32-sample tick it turns the newest
// analysis frame into per-band targets, follows them with attack and release,
// spreads and scales them, solves the bell gains against their interaction
// and hands the pan-weighted gains to the bell cascade, which runs per sample.
class ShapeBank final : public CutBank
{
public:
    static constexpr int maxCut = 30;
    static constexpr float bellQ = BellCascade::bellQ;

    ShapeBank();

    void prepare (double sampleRate, int fftSize);
    void reset() noexcept override;
    void recover() noexcept override { resetKeepingFrozenCut(); }
    void settle() noexcept override { amount = amountTarget; }

    void setParameters (const BlockParams& params, bool active) noexcept override;
    void setFreeze (bool freeze) noexcept override { frozen = freeze; }
    void releaseFreeze() noexcept override { frozen = false; }

    // Parameter intake, once per block.
    void setAmountAndSmooth (float amount, float smooth) noexcept;
    void setTimes (float attackMs, float releaseMs) noexcept;
    void setCutRange (float lowCut, float highCut) noexcept;
    void setPanAndMode (float pan, int midSide) noexcept;

    bool usesFrames() const noexcept override { return true; }
    void newFrame (const float* levels) noexcept override;

    // Runs one chunk in place on up to two channels. When apply is false the
    // filters still run but the channels are left as they are. The cut follows
    // the analysis frames, not the detector signal itself.
    void process (float* const* channels, int numChannels, int numSamples, bool apply) noexcept;
    void process (const float*, const float*, float* const* channels, int numChannels, int numSamples,
                  bool apply) noexcept override
    {
        process (channels, numChannels, numSamples, apply);
    }

    // Freeze hand-off: the smoothed cut is the frozen curve.
    void captureCurve (float* destination) const noexcept override;
    void applyCurve (const float* curve) noexcept override;

    // The display shows the solved bell gains.
    const float* displayCut() const noexcept override { return solved.data(); }
    bool isFrozen() const noexcept override { return frozen; }
    bool isIdle() const noexcept override { return silentAndOpen; }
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
    float filterGain (int set, int band) const noexcept { return cascade.filterGain (set, band); }

private:
    void tick() noexcept;
    void computeTargets() noexcept;
    void followTargets() noexcept;
    void spreadCut() noexcept;
    bool scaleAndRequest() noexcept;
    void solve() noexcept;
    void updateWeights() noexcept;
    void updateBellTargets() noexcept;
    void switchModeNow() noexcept;

    double sampleRate = 48000.0;

    // The cut in dB per band, stage by stage: the sidechain spectrum, the
    // targets it sets, their attack/release followers, the spread across
    // neighbours, the scaled cut, the cut asked of the solver (glided), and
    // the solved bell gains.
    std::array<float, numBands> spectrum {}, target {}, smoothed {}, spread {}, scaled {}, requested {};
    std::array<float, numBands> solved {}, solverInput {}, gainsTurned {};
    std::array<float, 2 * numBands> bellTargets {};
    float attackCoeff = 0, releaseCoeff = 0;
    float attackMs = 10.0f, releaseMs = 150.0f;
    int lo = 0, hi = numBands - 1, nyquistBand = numBands - 1;
    float reference = -100.0f, decayPerFrame = 0.0f;
    // One-pole glide per tick (5 ms) of the requested cut and the pan weights.
    float glideCoeff = 0.0f;
    // The amount glides to its target by at most amountStep per tick, so a
    // jump in amount fades in instead of clicking.
    static constexpr double amountGlideSeconds = 0.02;
    float amount = 0.0f, amountTarget = 0.0f, amountStep = 1.0f, smooth = 0.0f;
    float lastLowCut = -1.0f, lastHighCut = -1.0f;
    bool newFrameReady = false, silent = true, rangeChanged = false, frozen = false, silentAndOpen = true;

    // interaction table of the bells, see bellSolver.
    std::vector<float> interactionTable;
    bool notConverged = false;

    // Pan: the weights scale the gains of set 0 and set 1.
    float panTargetL = 1, panTargetR = 1, weightL = 1, weightR = 1;
    bool weightsSet = false;
    float lastPan = 0.0f;
    // A mode switch waits until every bell is open.
    int requestedMode = 0, appliedMode = 0;
    bool modeSwitchPending = false, gainsDirty = false, force = false, allOpen = true;

    BellCascade cascade;
    dsp::TickClock clock;
};
} // namespace zo::plugins::zuv::engine
