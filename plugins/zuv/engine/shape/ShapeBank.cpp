#include "plugins/zuv/engine/shape/ShapeBank.h"

#include "plugins/zuv/engine/dsp/Lanes.h"
#include "plugins/zuv/engine/dsp/LinearRamp.h"
#include "plugins/zuv/engine/dsp/Units.h"
#include "plugins/zuv/engine/shape/BellSolver.h"

#include <algorithm>
#include <cmath>

namespace zo::plugins::zuv::engine
{
namespace
{
float smootherCoefficient (float timeMs, double sampleRate) noexcept
{
    const double perTick = timeMs * 0.001 * sampleRate / dsp::tickLength;
    return (timeMs > 0.0f && sampleRate > 0.0 && perTick > 0.0) ? (float) dsp::onePolePole (1.0, perTick) : 0.0f;
}
} // namespace

ShapeBank::ShapeBank()
{
    interactionTable.assign ((size_t) bellSolver::tableSize, 0.0f);
    reset();
}

void ShapeBank::prepare (double rate, int fftSize)
{
    sampleRate = rate;
    const double nyquistLimit = highestTunedFrequency (rate);

    cascade.prepare (rate);
    bellSolver::buildInteractionTable (rate, (double) bellQ, interactionTable.data());

    attackCoeff = smootherCoefficient (attackMs, rate);
    releaseCoeff = smootherCoefficient (releaseMs, rate);

    nyquistBand = numBands - 1;
    for (int i = 0; i < numBands - 1; ++i)
        if (bandCentre (i) > nyquistLimit)
        {
            nyquistBand = i;
            break;
        }

    // The reference falls by 40 dB per second, frame by frame.
    decayPerFrame = (float) ((fftSize / 4) * 40.0 / rate);
    glideCoeff = (float) dsp::onePoleCoefficient (dsp::tickLength, 0.005 * rate);
    amountStep = (float) (dsp::tickLength / (amountGlideSeconds * rate));
    lastLowCut = lastHighCut = -1.0f;
    reset();
}

void ShapeBank::reset() noexcept
{
    spectrum.fill (-100.0f);
    reference = -100.0f;
    for (auto* a : { &target, &smoothed, &spread, &scaled, &requested, &solved, &solverInput, &gainsTurned })
        a->fill (0.0f);
    silent = true;
    newFrameReady = false;
    notConverged = false;

    cascade.reset();
    bellTargets.fill (1.0f);
    allOpen = true;
    silentAndOpen = true;
    weightsSet = false;
    gainsDirty = force = false;
    if (modeSwitchPending)
    {
        appliedMode = requestedMode;
        modeSwitchPending = false;
    }
    clock.reset();
}

void ShapeBank::setParameters (const BlockParams& p, bool active) noexcept
{
    setAmountAndSmooth (p.amount, p.smooth);
    if (active)
        setTimes (p.attack, p.release);
    setCutRange (p.lowCut, p.highCut);
    setPanAndMode (p.pan, p.midSide);
}

void ShapeBank::setAmountAndSmooth (float newAmount, float newSmooth) noexcept
{
    amountTarget = std::clamp (newAmount, 0.0f, 1.0f);
    smooth = std::clamp (newSmooth, 0.0f, 1.0f);
}

void ShapeBank::setTimes (float newAttack, float newRelease) noexcept
{
    if (newAttack == attackMs && newRelease == releaseMs)
        return;
    attackMs = newAttack;
    releaseMs = newRelease;
    attackCoeff = smootherCoefficient (attackMs, sampleRate);
    releaseCoeff = smootherCoefficient (releaseMs, sampleRate);
}

void ShapeBank::setCutRange (float lowCut, float highCut) noexcept
{
    if (lowCut == lastLowCut && highCut == lastHighCut)
        return;
    lastLowCut = lowCut;
    lastHighCut = highCut;

    const auto span = bandsBetween (lowCut, highCut);
    const int newLo = span.lowest, newHi = std::min (span.highest, nyquistBand);
    if (newLo != lo || newHi != hi)
        rangeChanged = true;
    lo = newLo;
    hi = newHi;
}

void ShapeBank::setPanAndMode (float pan, int midSide) noexcept
{
    const bool modeChanged = midSide != requestedMode;
    if (pan != lastPan || modeChanged)
    {
        lastPan = pan;
        panTargetL = pan <= 0.0f ? 1.0f : 1.0f - pan;
        panTargetR = pan >= 0.0f ? 1.0f : 1.0f + pan;
        gainsDirty = force = true;
    }
    if (! modeChanged)
        return;

    requestedMode = midSide;
    if (allOpen)
    {
        // Nothing is cut: switch at once.
        cascade.clearStates();
        appliedMode = midSide;
        modeSwitchPending = false;
    }
    else
    {
        // Fade the cut out first; the switch happens once every filter is open.
        modeSwitchPending = true;
    }
}

void ShapeBank::newFrame (const float* levels) noexcept
{
    std::copy (levels, levels + numBands, spectrum.begin());
    newFrameReady = true;
}

void ShapeBank::captureCurve (float* destination) const noexcept
{
    std::copy (smoothed.begin(), smoothed.end(), destination);
}

void ShapeBank::applyCurve (const float* curve) noexcept
{
    for (int i = 0; i < numBands; ++i)
    {
        const float v = curve[i];
        smoothed[(size_t) i] = std::isnan (v) ? 0.0f : std::clamp (v, (float) -maxCut, 0.0f);
    }
}

// The targets of a new frame: each band in range is cut by how close it comes
// to the reference (the loudest band, falling slowly), up to 30 dB at the
// reference; quiet sidechains (peak under -36 dB) cut proportionally less.
void ShapeBank::computeTargets() noexcept
{
    float peak = -100.0f;
    for (int i = lo; i <= hi; ++i)
        peak = std::max (peak, spectrum[(size_t) i]);
    silent = peak < -60.0f;

    reference = rangeChanged ? peak : std::max (reference - decayPerFrame, peak);
    reference = std::min (reference, 40.0f);
    rangeChanged = false;

    const float weight = std::clamp ((peak + 60.0f) / 24.0f, 0.0f, 1.0f);
    for (int i = 0; i < numBands; ++i)
    {
        float t = 0.0f;
        if (! silent && i >= lo && i <= hi)
            t = std::clamp ((spectrum[(size_t) i] - reference) / 30.0f + 1.0f, 0.0f, 1.0f);
        target[(size_t) i] = -30.0f * t * weight;
    }
}

// Attack and release: each band's cut follows its target (held while frozen).
void ShapeBank::followTargets() noexcept
{
    if (frozen)
        return;
    for (int i = 0; i < numBands; ++i)
    {
        float& state = smoothed[(size_t) i];
        const float t = target[(size_t) i];
        const float a = t < state ? attackCoeff : releaseCoeff;
        state = (state - t) * a + t;
        if (state >= -0.001f)
            state = 0.0f;
    }
}

// Smooth widens each band's cut to up to four neighbours, fading with
// distance; bands outside the cut range are left alone.
void ShapeBank::spreadCut() noexcept
{
    const float width = 4.0f * smooth;
    if (dsp::lanes::allZero (smoothed.data(), numBands))
    {
        // Nothing to spread (the common case while the sidechain rests).
        spread.fill (0.0f);
    }
    else if (width > 0.0f)
    {
        float weights[5] {};
        for (int d = 1; d <= 4; ++d)
            weights[d] = std::max (0.0f, 1.0f - (float) d / (width + 1.0f));
        // Every cut is <= 0, so a neighbour beyond the ends (read as 0) or
        // with weight 0 never lowers the minimum: all bands run the same
        // branch-free loop, which the compiler vectorises.
        constexpr int reach = 4;
        float padded[numBands + 2 * reach] {};
        std::copy (smoothed.begin(), smoothed.end(), padded + reach);
        for (int i = 0; i < numBands; ++i)
        {
            const float* around = padded + reach + i;
            float s = around[0];
            for (int d = 1; d <= reach; ++d)
            {
                s = std::min (s, weights[d] * around[-d]);
                s = std::min (s, weights[d] * around[d]);
            }
            spread[(size_t) i] = s;
        }
    }
    else
    {
        spread = smoothed;
    }
    for (int i = 0; i < numBands; ++i)
        spread[(size_t) i] = ((i < lo) | (i > hi)) ? 0.0f : spread[(size_t) i];
}

// Scales the spread cut by the (gliding) amount and glides the requested cut
// toward it; true when the request moved enough to solve again.
bool ShapeBank::scaleAndRequest() noexcept
{
    amount = dsp::stepToward (amount, amountTarget, amountStep);
    if (dsp::lanes::allZero (spread.data(), numBands) && dsp::lanes::allZero (requested.data(), numBands)
        && dsp::lanes::allZero (solverInput.data(), numBands))
    {
        // No cut asked, none requested, none solved: nothing moves.
        scaled.fill (0.0f);
        return false;
    }
    // Four bands at a time: the same arithmetic as one by one.
    using namespace dsp::lanes;
    const F4 glide = splat (glideCoeff), scale = splat (amount), deepest = splat ((float) -maxCut), none = splat (0.0f);
    const F4 step = splat (0.01f);
    I4 changed {};
    for (int i = 0; i < numBands; i += width)
    {
        const F4 s = smallest (largest (scale * load<F4> (&spread[(size_t) i]), deepest), none);
        store (&scaled[(size_t) i], s);
        const F4 before = load<F4> (&requested[(size_t) i]);
        const F4 r = select (absolute (s - before) >= step, before + (s - before) * glide, s);
        store (&requested[(size_t) i], r);
        const F4 previous = load<F4> (&solverInput[(size_t) i]);
        changed |= (absolute (r - previous) > step) | ((r == none) & (previous != none));
    }
    return any (changed);
}

void ShapeBank::solve() noexcept
{
    solverInput = requested;
    notConverged = bellSolver::solve (interactionTable.data(), requested.data(), solved.data());
    gainsDirty = true;
}

// The pan weights glide to their targets (to 0 while a mode switch waits).
void ShapeBank::updateWeights() noexcept
{
    if (! weightsSet)
    {
        weightL = panTargetL;
        weightR = panTargetR;
        weightsSet = true;
        return;
    }
    for (auto [weight, wanted] : { std::pair<float*, float> { &weightL, panTargetL }, { &weightR, panTargetR } })
    {
        const float t = modeSwitchPending ? 0.0f : wanted;
        if (*weight == t)
            continue;
        if (std::abs (t - *weight) < 0.001f)
            *weight = t;
        else
            *weight += (t - *weight) * glideCoeff;
        gainsDirty = force = true;
    }
}

// The solved gains, weighted per set, go to the cascade as linear targets.
void ShapeBank::updateBellTargets() noexcept
{
    if (gainsDirty)
    {
        gainsDirty = false;
        // Four bands at a time, every one worked out and the unchanged ones kept.
        using namespace dsp::lanes;
        const I4 all = force ? ~I4 {} : I4 {};
        const F4 one = splat (1.0f), none = splat (0.0f), wL = splat (weightL), wR = splat (weightR);
        for (int b = 0; b < numBands; b += width)
        {
            const F4 gain = load<F4> (&solved[(size_t) b]), turned = load<F4> (&gainsTurned[(size_t) b]);
            const I4 changed = all | (gain != turned);
            const F4 dbL = gain * wL, dbR = gain * wR;
            const F4 left = select (dbL == none, one, bellAmplitudes (dbL));
            // Centred, both sets want the same gain.
            const F4 right = select (dbR == dbL, left, select (dbR == none, one, bellAmplitudes (dbR)));
            store (&gainsTurned[(size_t) b], select (changed, gain, turned));
            store (&bellTargets[(size_t) b], select (changed, left, load<F4> (&bellTargets[(size_t) b])));
            store (&bellTargets[(size_t) (numBands + b)],
                   select (changed, right, load<F4> (&bellTargets[(size_t) (numBands + b)])));
        }
        force = false;
    }

    allOpen = cascade.retarget (bellTargets.data());
    silentAndOpen = silent && allOpen;

    if (modeSwitchPending && allOpen)
        switchModeNow();
}

void ShapeBank::switchModeNow() noexcept
{
    cascade.clearStates();
    appliedMode = requestedMode;
    modeSwitchPending = false;
    gainsDirty = force = true;
}

void ShapeBank::tick() noexcept
{
    if (newFrameReady)
    {
        newFrameReady = false;
        computeTargets();
    }
    followTargets();
    spreadCut();
    if (scaleAndRequest() || notConverged)
        solve();
    updateWeights();
    updateBellTargets();
}

void ShapeBank::process (float* const* channels, int numChannels, int numSamples, bool apply) noexcept
{
    clock.run (
        numSamples, [this] { tick(); },
        [&] (int offset, int n) {
            const bool write = apply && ! (amount == 0.0f && allOpen);
            cascade.process (channels, numChannels, offset, n, appliedMode == 1, write);
            return n;
        });
}
} // namespace zo::plugins::zuv::engine
