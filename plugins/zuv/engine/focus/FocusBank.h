#pragma once

#include <array>

#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/engine/CutBank.h"
#include "plugins/zuv/engine/dsp/Lanes.h"
#include "plugins/zuv/engine/dsp/TickClock.h"
#include "plugins/zuv/engine/shape/BellCascade.h"
#include "plugins/zuv/engine/focus/FocusDetectors.h"

namespace zo::plugins::zuv::engine
{
// The focus engine: the cut goes where the sidechain plays and nowhere else.
// Its own band detectors hear the key per band; a band is cut in full when it
// plays within 18 dB of the key's loudest band and not at all 30 dB under it
// or under an absolute floor, so a key's faint rumble and the bands it leaves
// empty keep the track. The cut follows with its own attack and release and
// lets go as soon as the key stops. It runs on the shape engine's bells, one
// per band between the band's edges (at its edges each reaches half its cut
// in dB), which lets a single band be cut 40 dB deep.
class FocusBank final : public CutBank
{
public:
    // The cut at 100 % amount; it grows with the amount squared (halfway: 10 dB).
    static constexpr float maxDepthDb = 40.0f;
    // Relative to the loudest band: full share at or above fullAt, none at or under noneAt (dB).
    static constexpr float fullAt = -18.0f, noneAt = -30.0f;
    // The absolute floor (dBFS, a sine's peak): no share at or under it, full 10 dB above.
    static constexpr float floorDb = -66.0f, floorRangeDb = 10.0f;
    // Glides that keep parameter changes from clicking: the amount (linear,
    // 0 to 100 % in this time), the pan weights and the bands coming into or
    // leaving the cut range (one-pole), and the attack and release
    // coefficients (linear, across their whole range in this time).
    // The depth the amount gives then follows over depthGlideSeconds (one-pole).
    static constexpr double amountGlideSeconds = 0.02, weightGlideSeconds = 0.02, rangeGlideSeconds = 0.02;
    static constexpr double depthGlideSeconds = 0.005;
    static constexpr double timeGlideSeconds = 0.03, startAttackSeconds = 0.01, unfreezeSeconds = 0.03;

    FocusBank() { prepare (48000.0); }

    void prepare (double sampleRate);
    void reset() noexcept override;
    void recover() noexcept override { resetKeepingFrozenCut(); }
    void settle() noexcept override
    {
        amount = amountTarget;
        depthDb = depthFor (amount);
    }

    void setParameters (const BlockParams& params, bool active) noexcept override;
    void setFreeze (bool freeze) noexcept override;
    void releaseFreeze() noexcept override { setFreeze (false); }
    void setTimes (float attackMs, float releaseMs) noexcept;

    void process (const float* d0, const float* d1, float* const* channels, int numChannels, int numSamples,
                  bool apply) noexcept override;

    // Freeze hand-off: the cut each band takes at 100 % amount, in dB.
    void captureCurve (float* destination) const noexcept override;
    void applyCurve (const float* curve) noexcept override;

    const float* displayCut() const noexcept override { return cutDb.data(); }
    bool isFrozen() const noexcept override { return frozen; }
    bool isIdle() const noexcept override { return silent && allOpen; }

    // The share of the full cut each band takes (0..1).
    const float* shares() const noexcept { return share.data(); }

    // The share four bands want, from their levels and the key's loudest band (all dB).
    static dsp::lanes::F4 sharesFor (dsp::lanes::F4 levelDb, dsp::lanes::F4 loudestDb) noexcept;

private:
    static float depthFor (float amount) noexcept { return -maxDepthDb * amount * amount; }
    void tick() noexcept;
    void setCutRange (float lowCut, float highCut) noexcept;
    void setPanAndMode (float pan, bool midSide) noexcept;

    double sampleRate = 48000.0;
    FocusDetectors ears;
    BellCascade cascade;
    dsp::TickClock clock;

    std::array<float, numBands> share {}, cutDb {};
    // The bells' linear gains, set * 32 + band.
    std::array<float, 2 * numBands> bellTargets {};
    float attackMs = -1.0f, releaseMs = -1.0f;
    // The followers' coefficients now and where they glide to.
    float attackCoeff = 1.0f, releaseCoeff = 1.0f, attackTarget = 1.0f, releaseTarget = 1.0f, coeffStep = 1.0f;
    bool timesSet = false;
    // Per band, how much of it lies in the cut range (gliding) and where it goes.
    std::array<float, numBands> inRange {}, inRangeTarget {};
    float rangeCoeff = 1.0f;
    float amount = 0.0f, amountTarget = 0.0f, amountStep = 1.0f;
    float depthDb = 0.0f, depthCoeff = 1.0f; // dB at a full share, <= 0
    float lastLowCut = -1.0f, lastHighCut = -1.0f;
    // Pan: the weights scale each set's cut; they glide (to 0 while a mode switch waits).
    float panTarget[2] { 1.0f, 1.0f }, weight[2] { 1.0f, 1.0f }, weightCoeff = 1.0f;
    bool requestedMidSide = false, appliedMidSide = false, modeSwitchPending = false;
    bool frozen = false, silent = true, allOpen = true;
};
} // namespace zo::plugins::zuv::engine
