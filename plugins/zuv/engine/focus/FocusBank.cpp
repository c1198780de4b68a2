/*
 * Turns the level of each key band into a cut of the same band in the track. Every tick the
 * detectors' levels become shares from 0 to 1, smoothed by attack and release; share times depth
 * gives the cut in dB, the pan weights scale it for each channel set, and the cascade gets the
 * result as bell gains. Parameter setters mostly write targets that tick() glides towards. Between
 * ticks process() feeds the key to the detectors and runs the track through the bells. Mid/side
 * switches only while all bells are open.
 */
#include "plugins/zuv/engine/focus/FocusBank.h"

#include <algorithm>
#include <cmath>

#include "plugins/zuv/engine/dsp/Lanes.h"
#include "plugins/zuv/engine/dsp/LinearRamp.h"
#include "plugins/zuv/engine/dsp/Units.h"

namespace zo::plugins::zuv::engine
{
namespace
{
// The follower coefficient per tick for a time in seconds. A time of zero gives 1, so the follower
// lands on its target in one tick.
float tickCoefficient (double seconds, double sampleRate) noexcept
{
    const double ticks = seconds * sampleRate / dsp::tickLength;
    return ticks > 0.0 ? (float) dsp::onePoleCoefficient (1.0, ticks) : 1.0f;
}
} // namespace

void FocusBank::prepare (double rate)
{
    sampleRate = rate > 1.0 ? rate : 48000.0;
    ears.prepare (sampleRate);
    cascade.prepare (sampleRate);
    amountStep = (float) (dsp::tickLength / (amountGlideSeconds * sampleRate));
    weightCoeff = tickCoefficient (weightGlideSeconds, sampleRate);
    rangeCoeff = tickCoefficient (rangeGlideSeconds, sampleRate);
    depthCoeff = tickCoefficient (depthGlideSeconds, sampleRate);
    coeffStep = (float) (dsp::tickLength / (timeGlideSeconds * sampleRate));
    const float a = attackMs, r = releaseMs;
    // setTimes() returns early on unchanged values, so the stored times are made invalid first;
    // otherwise the coefficients would keep the old rate. With timesSet cleared the new ones apply
    // at once instead of gliding.
    attackMs = releaseMs = -1.0f;
    timesSet = false;
    setTimes (a > 0.0f ? a : defaults::focusAttackMs, r > 0.0f ? r : defaults::focusReleaseMs);
    lastLowCut = lastHighCut = -1.0f;
    reset();
}

void FocusBank::reset() noexcept
{
    ears.reset();
    cascade.reset();
    clock.reset();
    share.fill (0.0f);
    cutDb.fill (0.0f);
    bellTargets.fill (1.0f);
    weight[0] = panTarget[0];
    weight[1] = panTarget[1];
    inRange = inRangeTarget;
    // A bank that starts afresh (switched in, or after a reset) builds its
    // first cut gently: its attack starts slow and glides to the one set.
    attackCoeff = std::min (attackTarget, tickCoefficient (startAttackSeconds, sampleRate));
    releaseCoeff = releaseTarget;
    // The cascade has just been cleared, so a waiting mode switch needs no fade.
    if (modeSwitchPending)
    {
        appliedMidSide = requestedMidSide;
        modeSwitchPending = false;
    }
    silent = allOpen = true;
}

void FocusBank::setParameters (const BlockParams& p, bool active) noexcept
{
    amountTarget = std::clamp (p.amount, 0.0f, 1.0f);
    if (active)
        setTimes (p.attack, p.release);
    setCutRange (p.lowCut, p.highCut);
    setPanAndMode (p.pan, p.midSide);
}

void FocusBank::setFreeze (bool freeze) noexcept
{
    // A held cut let go follows the key again gently, as a fresh start does.
    if (frozen && ! freeze)
    {
        const float gentle = tickCoefficient (unfreezeSeconds, sampleRate);
        // A smaller coefficient is slower, so the minimum can only slow a follower down; tick()
        // then glides both back to their targets.
        attackCoeff = std::min (attackCoeff, gentle);
        releaseCoeff = std::min (releaseCoeff, gentle);
    }
    frozen = freeze;
}

void FocusBank::setTimes (float newAttack, float newRelease) noexcept
{
    if (newAttack == attackMs && newRelease == releaseMs)
        return;
    attackMs = newAttack;
    releaseMs = newRelease;
    attackTarget = tickCoefficient (std::max (0.0f, attackMs) * 0.001, sampleRate);
    releaseTarget = tickCoefficient (std::max (0.0f, releaseMs) * 0.001, sampleRate);
    if (! timesSet)
    {
        attackCoeff = attackTarget;
        releaseCoeff = releaseTarget;
        timesSet = true;
    }
}

void FocusBank::setCutRange (float lowCut, float highCut) noexcept
{
    if (lowCut == lastLowCut && highCut == lastHighCut)
        return;
    lastLowCut = lowCut;
    lastHighCut = highCut;
    const auto span = bandsBetween (lowCut, highCut);
    for (int b = 0; b < numBands; ++b)
        inRangeTarget[(size_t) b] = b >= span.lowest && b <= span.highest ? 1.0f : 0.0f;
}

void FocusBank::setPanAndMode (float pan, bool midSide) noexcept
{
    // Pan lowers one set and leaves the other whole: 0.5 gives the weights 0.5 and 1, -1 gives 1
    // and 0.
    panTarget[0] = pan <= 0.0f ? 1.0f : 1.0f - pan;
    panTarget[1] = pan >= 0.0f ? 1.0f : 1.0f + pan;
    if (midSide == requestedMidSide)
        return;
    requestedMidSide = midSide;
    // The switch waits until the cut has faded out and every bell is open.
    if (allOpen)
    {
        cascade.clearStates();
        appliedMidSide = midSide;
        modeSwitchPending = false;
    }
    else
    {
        // While this is set tick() pulls both weights to 0. Going back to the old mode before the
        // fade ends still completes it.
        modeSwitchPending = true;
    }
}

dsp::lanes::F4 FocusBank::sharesFor (dsp::lanes::F4 levelDb, dsp::lanes::F4 loudestDb) noexcept
{
    using namespace dsp::lanes;
    const F4 zero = splat (0.0f), one = splat (1.0f);
    // Example: a band at -61 dB under a loudest band at -37 dB gives relative (-24 + 30) / 12 =
    // 0.5 and absolute 5 / 10 = 0.5, so its share is 0.25.
    const F4 relative = (levelDb - loudestDb - noneAt) * (1.0f / (fullAt - noneAt));
    const F4 absolute = (levelDb - floorDb) * (1.0f / floorRangeDb);
    return smallest (largest (relative, zero), one) * smallest (largest (absolute, zero), one);
}

void FocusBank::tick() noexcept
{
    ears.endTick();
    const float* level = ears.levels();
    // The loudest band counts the bands that are in the range or gliding out of it.
    float loudest = -200.0f;
    for (int b = 0; b < numBands; ++b)
        if (inRangeTarget[(size_t) b] > 0.0f || inRange[(size_t) b] > 0.0f)
            loudest = std::max (loudest, level[b]);
    silent = loudest <= floorDb;

    attackCoeff = dsp::stepToward (attackCoeff, attackTarget, coeffStep);
    releaseCoeff = dsp::stepToward (releaseCoeff, releaseTarget, coeffStep);
    for (int b = 0; b < numBands; ++b)
    {
        float& r = inRange[(size_t) b];
        const float t = inRangeTarget[(size_t) b];
        // A one-pole never quite arrives; the snap brings a leaving band to exactly 0, which is
        // what drops it from the search for the loudest band.
        r = std::abs (t - r) < 0.001f ? t : r + (t - r) * rangeCoeff;
    }

    using namespace dsp::lanes;
    // Freezing holds only the shares; amount, depth and pan below still move the cut.
    if (! frozen)
    {
        const F4 top = splat (loudest), attack = splat (attackCoeff), release = splat (releaseCoeff);
        for (int b = 0; b < numBands; b += width)
        {
            const F4 wanted = silent ? splat (0.0f) : sharesFor (load<F4> (level + b), top) * load<F4> (&inRange[(size_t) b]);
            const F4 s = load<F4> (&share[(size_t) b]);
            const F4 next = s + (wanted - s) * select (wanted > s, attack, release);
            // Ends the release tail: a share of 1e-4 is at most 0.004 dB of cut, already too
            // little to keep a bell closed.
            store (&share[(size_t) b], select (next < 1.0e-4f, splat (0.0f), next));
        }
    }

    amount = dsp::stepToward (amount, amountTarget, amountStep);
    for (int set = 0; set < 2; ++set)
    {
        const float target = modeSwitchPending ? 0.0f : panTarget[set];
        weight[set] = std::abs (target - weight[set]) < 0.001f ? target : weight[set] + (target - weight[set]) * weightCoeff;
    }
    const float wantedDepth = depthFor (amount);
    depthDb = std::abs (wantedDepth - depthDb) < 0.001f ? wantedDepth : depthDb + (wantedDepth - depthDb) * depthCoeff;
    const F4 depth = splat (depthDb), open = splat (1.0f);
    for (int b = 0; b < numBands; b += width)
    {
        // Example: a share of 0.25 at full amount is -10 dB, and a weight of 0.5 makes that -5 dB
        // in its set. cutDb keeps the value before pan.
        const F4 cut = depth * load<F4> (&share[(size_t) b]);
        store (&cutDb[(size_t) b], cut);
        for (int set = 0; set < 2; ++set)
        {
            // Under a hundredth of a dB a bell opens fully.
            const F4 db = cut * weight[set];
            store (&bellTargets[(size_t) (set * numBands + b)], select (db > -0.01f, open, bellAmplitudes (db)));
        }
    }
    allOpen = cascade.retarget (bellTargets.data());
    if (modeSwitchPending && allOpen)
    {
        // Filter states built from left/right would be wrong history for mid/side, and the other
        // way round.
        cascade.clearStates();
        appliedMidSide = requestedMidSide;
        modeSwitchPending = false;
    }
}

void FocusBank::process (const float* d0, const float* d1, float* const* channels, int numChannels, int numSamples,
                         bool apply) noexcept
{
    clock.run (
        numSamples, [this] { tick(); },
        [&] (int offset, int n) {
            ears.run (d0 + offset, d1 != nullptr ? d1 + offset : nullptr, n);
            cascade.process (channels, numChannels, offset, n, appliedMidSide, apply);
            return n;
        });
}

void FocusBank::captureCurve (float* destination) const noexcept
{
    // Scaled by the full depth, not by the current amount, so applyCurve() can undo it at any
    // amount: -10 dB becomes a share of 0.25 again.
    for (int b = 0; b < numBands; ++b)
        destination[b] = -maxDepthDb * share[(size_t) b];
}

void FocusBank::applyCurve (const float* curve) noexcept
{
    for (int b = 0; b < numBands; ++b)
    {
        const float v = curve[b];
        // A NaN would pass through clamp and then stay in the share's follower, so it becomes no
        // cut.
        share[(size_t) b] = std::isnan (v) ? 0.0f : std::clamp (-v / maxDepthDb, 0.0f, 1.0f);
    }
}
} // namespace zo::plugins::zuv::engine
