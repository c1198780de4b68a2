#include "plugins/zuv/engine/focus/FocusBank.h"

#include <algorithm>
#include <cmath>

#include "plugins/zuv/engine/dsp/LinearRamp.h"
#include "plugins/zuv/engine/dsp/Units.h"

namespace zo::plugins::zuv::engine
{
namespace
{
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
    coeffStep = (float) (dsp::tickLength / (timeGlideSeconds * sampleRate));
    const float a = attackMs, r = releaseMs;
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
    for (auto* a : { &share, &cutDb, &set0, &set1 })
        a->fill (0.0f);
    weight[0] = panTarget[0];
    weight[1] = panTarget[1];
    inRange = inRangeTarget;
    // A bank that starts afresh (switched in, or after a reset) builds its
    // first cut gently: its attack starts slow and glides to the one set.
    attackCoeff = std::min (attackTarget, tickCoefficient (startAttackSeconds, sampleRate));
    releaseCoeff = releaseTarget;
    if (modeSwitchPending)
    {
        appliedMidSide = requestedMidSide;
        modeSwitchPending = false;
    }
    silent = allOpen = true;
}

void FocusBank::recover() noexcept
{
    if (! frozen)
    {
        reset();
        return;
    }
    float kept[numBands];
    captureCurve (kept);
    reset();
    applyCurve (kept);
}

void FocusBank::setParameters (const BlockParams& p, bool active) noexcept
{
    amountTarget = std::clamp (p.amount, 0.0f, 1.0f);
    if (active)
        setTimes (p.attack, p.release);
    setCutRange (p.lowCut, p.highCut);
    setPanAndMode (p.pan, p.midSide);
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
    lo = numBands;
    hi = -1;
    for (int i = 0; i < numBands; ++i)
        if (bandCentre (i) >= lowCut)
        {
            lo = i;
            break;
        }
    for (int i = numBands - 1; i >= 0; --i)
        if (bandCentre (i) <= highCut)
        {
            hi = i;
            break;
        }
    for (int b = 0; b < numBands; ++b)
        inRangeTarget[(size_t) b] = b >= lo && b <= hi ? 1.0f : 0.0f;
}

void FocusBank::setPanAndMode (float pan, bool midSide) noexcept
{
    panTarget[0] = pan <= 0.0f ? 1.0f : 1.0f - pan;
    panTarget[1] = pan >= 0.0f ? 1.0f : 1.0f + pan;
    if (midSide == requestedMidSide)
        return;
    requestedMidSide = midSide;
    // The switch waits until the cut has faded out and every bell is open.
    if (allOpen)
    {
        cascade.reset();
        appliedMidSide = midSide;
        modeSwitchPending = false;
    }
    else
    {
        modeSwitchPending = true;
    }
}

float FocusBank::shareFor (float levelDb, float loudestDb) noexcept
{
    const float relative = std::clamp ((levelDb - loudestDb - noneAt) / (fullAt - noneAt), 0.0f, 1.0f);
    const float absolute = std::clamp ((levelDb - floorDb) / floorRangeDb, 0.0f, 1.0f);
    return relative * absolute;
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
        r = std::abs (t - r) < 0.001f ? t : r + (t - r) * rangeCoeff;
    }

    if (! frozen)
        for (int b = 0; b < numBands; ++b)
        {
            const float wanted = silent ? 0.0f : shareFor (level[b], loudest) * inRange[(size_t) b];
            float& s = share[(size_t) b];
            s += (wanted - s) * (wanted > s ? attackCoeff : releaseCoeff);
            if (s < 1.0e-4f)
                s = 0.0f;
        }

    amount = dsp::stepToward (amount, amountTarget, amountStep);
    for (int set = 0; set < 2; ++set)
    {
        const float target = modeSwitchPending ? 0.0f : panTarget[set];
        weight[set] = std::abs (target - weight[set]) < 0.001f ? target : weight[set] + (target - weight[set]) * weightCoeff;
    }
    const float depth = -maxDepthDb * amount * amount;
    for (int b = 0; b < numBands; ++b)
    {
        const float cut = depth * share[(size_t) b];
        cutDb[(size_t) b] = cut;
        // Under a hundredth of a dB a bell opens fully.
        set0[(size_t) b] = cut * weight[0] > -0.01f ? 0.0f : cut * weight[0];
        set1[(size_t) b] = cut * weight[1] > -0.01f ? 0.0f : cut * weight[1];
    }
    allOpen = cascade.retarget (set0.data(), set1.data());
    if (modeSwitchPending && allOpen)
    {
        cascade.reset();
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
    for (int b = 0; b < numBands; ++b)
        destination[b] = -maxDepthDb * share[(size_t) b];
}

void FocusBank::applyCurve (const float* curve) noexcept
{
    for (int b = 0; b < numBands; ++b)
    {
        const float v = curve[b];
        share[(size_t) b] = std::isnan (v) ? 0.0f : std::clamp (-v / maxDepthDb, 0.0f, 1.0f);
    }
}
} // namespace zo::plugins::zuv::engine
