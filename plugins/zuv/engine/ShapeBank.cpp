/*
 * Turns frames of band levels into a series of bell cuts and runs the audio through them in place.
 * Once per tick the newest levels become target cuts, which are followed with attack and release,
 * spread to neighbours, scaled, corrected for the overlap of the bells and turned into
 * coefficients that ramp across that tick. process() places the ticks by a phase it keeps between
 * calls, so they do not depend on the block size. Filter numbers below numBands belong to the
 * first channel and the rest to the second; the channels are left and right, or mid and side.
 */
#include "plugins/zuv/engine/ShapeBank.h"

#include "plugins/zuv/engine/LinearRamp.h"

#include "plugins/zuv/engine/dsp/DoublePair.h"
#include "plugins/zuv/engine/dsp/Units.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace zo::plugins::zuv
{
namespace
{
using dsp::DoublePair;
using dsp::pi;
// Four neighbours on each side plus the band itself, which sits in slot 4.
constexpr int neighbourSlots = 9;
// Whole-dB cuts from 0 to 30, both ends included.
constexpr int gainSteps = 31;

// The share of the remaining distance still left after one tick, for a time constant in
// milliseconds. A time of zero gives 0, so the follower reaches its target in a single tick.
float smootherCoefficient (float timeMs, double sampleRate) noexcept
{
    const double perTick = timeMs * 0.001 * sampleRate / ShapeBank::tickLength;
    return (timeMs > 0.0f && sampleRate > 0.0 && perTick > 0.0) ? (float) std::exp (-1.0 / perTick) : 0.0f;
}
} // namespace

ShapeBank::ShapeBank()
{
    interactionTable.assign ((size_t) (numBands * neighbourSlots * gainSteps), 0.0f);
    reset();
}

void ShapeBank::prepare (double rate, int fftSize)
{
    sampleRate = rate;
    const double nyquistLimit = 0.49 * rate;

    // Both channel sets get the same tuning. It has to be in place before the reset() below, which
    // computes the coefficients of every filter from g.
    for (int set = 0; set < 2; ++set)
        for (int b = 0; b < numBands; ++b)
            filters[(size_t) (set * numBands + b)].g = std::tan (pi * std::clamp (bandCentre (b), 5.0, nyquistLimit) / rate);

    // How a bell at a neighbouring band, at each whole-dB gain, changes the
    // response at this band's centre (the analogue prototype, prewarped).
    for (int i = 0; i < numBands; ++i)
    {
        const double fe = std::clamp (bandCentre (i), 5.0, nyquistLimit);
        const double te = std::max (std::tan (pi * fe / rate), 1.0e-9);
        for (int slot = 0; slot < neighbourSlots; ++slot)
        {
            const int j = i - 4 + slot;
            for (int l = 0; l < gainSteps; ++l)
            {
                float value = 0.0f;
                // The 0 dB column stays 0, which solve() relies on when it interpolates a gain
                // between 0 and -1 dB.
                if (j >= 0 && j < numBands && l > 0)
                {
                    const double fb = std::clamp (bandCentre (j), 0.0, 0.499 * rate);
                    // This is the neighbour's centre over this band's, not the reverse. A bell's
                    // magnitude is the same at a ratio and at its inverse, so the dB value is the
                    // same.
                    const double omega = std::tan (pi * fb / rate) / te;
                    // The divisor is 40 because the gain at the centre is A squared: l = 12 gives
                    // A = 0.501 and A squared = 0.251, which is -12 dB.
                    const double A = std::pow (10.0, -l / 40.0);
                    const double k = 1.0 / ((double) bellQ * A);
                    const std::complex<double> s (0.0, omega);
                    const auto H = 1.0 + (A * A - 1.0) * k * s / (s * s + k * s + 1.0);
                    value = (float) (20.0 * std::log10 (std::max (std::abs (H), 1.0e-6)));
                }
                interactionTable[(size_t) ((i * neighbourSlots + slot) * gainSteps + l)] = value;
            }
        }
    }

    attackCoeff = smootherCoefficient (attackMs, rate);
    releaseCoeff = smootherCoefficient (releaseMs, rate);

    nyquistBand = numBands - 1;
    for (int i = 0; i < numBands - 1; ++i)
        if (bandCentre (i) > nyquistLimit)
        {
            nyquistBand = i;
            break;
        }

    // The reference falls by 40 dB per second, counted for one frame every fftSize / 4 samples: a
    // size of 4096 at 48 kHz gives 1024 * 40 / 48000 = 0.85 dB per frame.
    decayPerFrame = (float) ((fftSize / 4) * 40.0 / rate);
    // The share of the remaining distance covered in one step of 32 samples with a 5 ms time
    // constant, about 0.125 at 48 kHz. The requested cuts and the channel weights both glide with
    // it.
    c5 = (float) (1.0 - std::exp (-32.0 / (0.005 * rate)));
    amountStep = (float) (tickLength / (amountGlideSeconds * rate));
    // Makes the next setCutRange() work the band range out again, since nyquistBand may have moved
    // with the sample rate.
    lastLowCut = lastHighCut = -1.0f;
    reset();
}

// Opens every filter, clears its history and starts the next process() call on a fresh tick. The
// followed curve is lost too, so a curve from applyCurve() has to be applied after this. A pending
// mode switch is completed here because nothing is being cut any more. The amount, the band range
// and the times are kept.
void ShapeBank::reset() noexcept
{
    spectrum.fill (-100.0f);
    reference = -100.0f;
    for (auto* a : { &target, &smoothed, &spread, &scaled, &requested, &solved, &solverInput, &gainsTurned })
        a->fill (0.0f);
    silent = true;
    newFrameReady = false;
    notConverged = false;

    for (int idx = 0; idx < 2 * numBands; ++idx)
        setFilterNow (idx, 1.0f);
    for (auto& pair : pairs)
        for (int c = 0; c < 2; ++c)
            pair.s1[c] = pair.s2[c] = 0.0;
    aTargets.fill (1.0f);
    aHanded.fill (1.0f);
    rampCount = rampCounter = 0;
    ramping = false;
    allOpen = true;
    silentAndOpen = true;
    weightsSet = false;
    gainsDirty = force = false;
    if (modeSwitchPending)
    {
        appliedMode = requestedMode;
        modeSwitchPending = false;
    }
    phase = 0;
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

    // If no band lies in the range, lo ends up above hi. The loops over the range then do nothing,
    // the peak stays at -100 and the frame counts as silent.
    int newLo = numBands, newHi = -1;
    for (int i = 0; i < numBands; ++i)
        if (bandCentre (i) >= lowCut)
        {
            newLo = i;
            break;
        }
    for (int i = numBands - 1; i >= 0; --i)
        if (bandCentre (i) <= highCut)
        {
            newHi = i;
            break;
        }
    newHi = std::min (newHi, nyquistBand);
    if (newLo != lo || newHi != hi)
        rangeChanged = true;
    lo = newLo;
    hi = newHi;
}

void ShapeBank::setPanAndMode (float pan, int midSide) noexcept
{
    // Compared with the mode last asked for, not the one in use, so repeating a request during the
    // fade changes nothing.
    const bool modeChanged = midSide != requestedMode;
    if (pan != lastPan || modeChanged)
    {
        lastPan = pan;
        // Panning only reduces the cut of the opposite channel. A pan of 0.25 gives weights of
        // 0.75 and 1; they scale decibels, so a -12 dB cut becomes -9 dB on the first channel.
        panTargetL = pan <= 0.0f ? 1.0f : 1.0f - pan;
        panTargetR = pan >= 0.0f ? 1.0f : 1.0f + pan;
        gainsDirty = force = true;
    }
    if (! modeChanged)
        return;

    requestedMode = midSide;
    // The filter history was built from the old channel pair, left and right or mid and side, and
    // means nothing for the new one, so a switch has to clear it.
    if (allOpen)
    {
        // Nothing is cut: switch at once.
        clearFilterStates();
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
    // The levels wait here for the next tick; a second frame arriving before it replaces the
    // first.
    std::copy (levels, levels + numBands, spectrum.begin());
    newFrameReady = true;
}

void ShapeBank::captureCurve (float* destination) const noexcept
{
    std::copy (smoothed.begin(), smoothed.end(), destination);
}

void ShapeBank::applyCurve (const float* curve) noexcept
{
    // The curve goes into the follower's own state. While frozen it stays as it is; otherwise the
    // next tick starts moving it towards the targets.
    for (int i = 0; i < numBands; ++i)
    {
        const float v = curve[i];
        smoothed[(size_t) i] = std::isnan (v) ? 0.0f : std::clamp (v, -30.0f, 0.0f);
    }
}

void ShapeBank::computeTargets() noexcept
{
    float peak = -100.0f;
    for (int i = lo; i <= hi; ++i)
        peak = std::max (peak, spectrum[(size_t) i]);
    silent = peak < -60.0f;

    // The reference jumps up to a louder peak at once but sinks slowly. After a change of range it
    // starts from the new peak, because the old one may come from bands that no longer count.
    reference = rangeChanged ? peak : std::max (reference - decayPerFrame, peak);
    reference = std::min (reference, 40.0f);
    rangeChanged = false;

    // Fades the cut in with the loudness of the key: nothing at a peak of -60 dB, half at -48 and
    // all of it from -36 upwards.
    const float weight = std::clamp ((peak + 60.0f) / 24.0f, 0.0f, 1.0f);
    for (int i = 0; i < numBands; ++i)
    {
        float t = 0.0f;
        // A band at the reference gets 1 and one 30 dB or more below it gets 0. With the reference
        // at -20, a band at -35 gets 0.5, a target of -15 dB at full weight.
        if (! silent && i >= lo && i <= hi)
            t = std::clamp ((spectrum[(size_t) i] - reference) / 30.0f + 1.0f, 0.0f, 1.0f);
        target[(size_t) i] = -30.0f * t * weight;
    }
}

// Steps B to D: follow the targets, spread, scale; true when the requested cut moved.
bool ShapeBank::followAndScale() noexcept
{
    if (! frozen)
        for (int i = 0; i < numBands; ++i)
        {
            float& state = smoothed[(size_t) i];
            const float t = target[(size_t) i];
            // Cuts are negative, so a target below the state means a deeper cut and uses the
            // attack.
            const float a = t < state ? attackCoeff : releaseCoeff;
            state = (state - t) * a + t;
            // An exponential approach would hardly ever reach 0 exactly, and later steps test for
            // exact zeros to skip a band and open its filters.
            if (state >= -0.001f)
                state = 0.0f;
        }

    const float width = 4.0f * smooth;
    if (width > 0.0f)
    {
        float weights[5] {};
        // A smooth of 0.3 gives a width of 1.2 and weights of 0.55, 0.09, 0 and 0. They only fall
        // with distance, so the loop below can stop at the first zero.
        for (int d = 1; d <= 4; ++d)
            weights[d] = std::max (0.0f, 1.0f - (float) d / (width + 1.0f));
        for (int i = 0; i < numBands; ++i)
        {
            float s = smoothed[(size_t) i];
            for (int d = 1; d <= 4 && weights[d] > 0.0f; ++d)
            {
                // The deepest candidate wins and nothing is summed, so spreading can deepen a band
                // but never make its cut shallower.
                if (i - d >= 0)
                    s = std::min (s, weights[d] * smoothed[(size_t) (i - d)]);
                if (i + d < numBands)
                    s = std::min (s, weights[d] * smoothed[(size_t) (i + d)]);
            }
            spread[(size_t) i] = s;
        }
    }
    else
    {
        spread = smoothed;
    }
    // Done after spreading, so that a cut at the edge of the range cannot leak past it.
    for (int i = 0; i < numBands; ++i)
        if (i < lo || i > hi)
            spread[(size_t) i] = 0.0f;

    amount = stepToward (amount, amountTarget, amountStep);
    bool changed = false;
    for (int i = 0; i < numBands; ++i)
    {
        const float s = std::clamp (amount * spread[(size_t) i], -30.0f, 0.0f);
        scaled[(size_t) i] = s;
        float& r = requested[(size_t) i];
        if (std::abs (s - r) >= 0.01f)
            r += (s - r) * c5;
        else
            r = s;
        // Compared with what the solver last worked from, not with the previous tick, so a slow
        // drift adds up until it passes 0.01 dB. A return to exactly 0 counts at any size, or a
        // tiny cut would remain.
        const float previous = solverInput[(size_t) i];
        if (std::abs (r - previous) > 0.01f || (r == 0.0f && previous != 0.0f))
            changed = true;
    }
    return changed;
}

// Finds the gain for each bell so that the overlapping bells together make the requested cut. This
// is one sweep through the bands: those already visited contribute their new gains, later ones the
// gains of the previous sweep. If any gain still moved, notConverged makes tick() run another
// sweep next time, which spreads the work over several ticks.
void ShapeBank::solve() noexcept
{
    solverInput = requested;
    notConverged = false;
    for (int i = 0; i < numBands; ++i)
    {
        const float before = solved[(size_t) i];
        float after = 0.0f;
        const float c = requested[(size_t) i];
        if (c != 0.0f)
        {
            // What the neighbouring bells already do at this band's centre,
            // interpolated between whole-dB steps of their gains.
            const float* rows = &interactionTable[(size_t) (i * neighbourSlots * gainSteps)];
            float sum = 0.0f;
            for (int j = std::max (0, i - 4); j <= std::min (numBands - 1, i + 4); ++j)
            {
                const float gain = solved[(size_t) j];
                if (j == i || gain == 0.0f)
                    continue;
                const float* row = rows + (j - i + 4) * gainSteps;
                const float l = std::clamp (-gain, 0.0f, 30.0f);
                const int l0 = (int) l;
                // A gain of -7.25 dB reads steps 7 and 8 and adds a quarter of their difference.
                // At 30 both indices are the last step, so the read stays inside the row.
                const int l1 = std::min (l0 + 1, 30);
                sum += row[l0] + (row[l1] - row[l0]) * (l - (float) l0);
            }
            // If -12 dB is wanted and the neighbours already give -5, this bell adds -7. If they
            // give -14 it stays at 0, since a bell here never boosts.
            after = std::clamp (c - sum, -30.0f, 0.0f);
        }
        solved[(size_t) i] = after;
        if (std::abs (after - before) > 0.01f || (after == 0.0f && before != 0.0f))
            notConverged = true;
    }
    gainsDirty = true;
}

void ShapeBank::updateWeights() noexcept
{
    // The first call after a reset takes the weights over directly, because with every filter open
    // there is nothing to glide from.
    if (! weightsSet)
    {
        weightL = panTargetL;
        weightR = panTargetR;
        weightsSet = true;
        return;
    }
    for (auto [weight, wanted] : { std::pair<float*, float> { &weightL, panTargetL }, { &weightR, panTargetR } })
    {
        // A pending mode switch pulls both weights to 0, which fades the whole cut out. Once the
        // switch is done they glide back to the pan's values.
        const float t = modeSwitchPending ? 0.0f : wanted;
        if (*weight == t)
            continue;
        // The weight has to land exactly. Only a weight of exactly 0 makes every A exactly 1,
        // which allOpen needs before the mode can switch.
        if (std::abs (t - *weight) < 0.001f)
            *weight = t;
        else
            *weight += (t - *weight) * c5;
        gainsDirty = force = true;
    }
}

// The bell's coefficients for a linear gain A: k = 1/(Q A), m1 = (A^2 - 1) k, a1.
void ShapeBank::setTarget (Filter& f, float A) noexcept
{
    const double k = 1.0 / ((double) bellQ * (double) A);
    f.targetA = A;
    f.tm1 = A == 1.0f ? 0.0 : ((double) A * (double) A - 1.0) * k;
    f.ta1 = 1.0 / (1.0 + f.g * (f.g + k));
}

void ShapeBank::setFilterNow (int index, float A) noexcept
{
    setTarget (filters[(size_t) index], A);
    landFilter (index);
}

// Puts a filter exactly on its target coefficients.
void ShapeBank::landFilter (int index) noexcept
{
    auto& f = filters[(size_t) index];
    auto& p = pairs[(size_t) (index % numBands)];
    const int c = index / numBands;
    // Replaces the ramped coefficients by exact ones, so rounding from the added increments does
    // not carry over into the next tick.
    f.A = f.targetA;
    f.inRamp = false;
    p.g[c] = f.g;
    p.m1[c] = f.tm1;
    p.a1[c] = f.ta1;
    p.a2[c] = f.g * f.ta1;
    p.c0[c] = 1.0 + p.m1[c] * p.a2[c];
    p.dm1[c] = p.da1[c] = 0.0;
}

void ShapeBank::clearFilterStates() noexcept
{
    // Landing a filter does not take it off the ramp list, which is why the list is emptied below.
    for (int idx = 0; idx < 2 * numBands; ++idx)
        if (filters[(size_t) idx].inRamp)
            setFilterNow (idx, filters[(size_t) idx].targetA);
    for (auto& pair : pairs)
        for (int c = 0; c < 2; ++c)
            pair.s1[c] = pair.s2[c] = 0.0;
    rampCount = 0;
    ramping = false;
}

void ShapeBank::updateFilterTargets() noexcept
{
    if (gainsDirty)
    {
        gainsDirty = false;
        for (int b = 0; b < numBands; ++b)
        {
            const float gain = solved[(size_t) b];
            // An unchanged gain needs no new exponential unless force is set, which happens when a
            // weight moved and so changed A without the gain changing.
            if (! force && gain == gainsTurned[(size_t) b])
                continue;
            gainsTurned[(size_t) b] = gain;
            const float dbL = gain * weightL, dbR = gain * weightR;
            // 10^(dB/40), as a base-2 exponential (cheaper than pow).
            constexpr float log2Of10Over40 = 3.32192809489f / 40.0f;
            aTargets[(size_t) b] = dbL == 0.0f ? 1.0f : std::exp2 (dbL * log2Of10Over40);
            aTargets[(size_t) (numBands + b)] = dbR == 0.0f ? 1.0f : std::exp2 (dbR * log2Of10Over40);
        }
        force = false;
    }

    bool everyTargetOpen = true;
    for (int idx = 0; idx < 2 * numBands; ++idx)
    {
        const float A = aTargets[(size_t) idx];
        everyTargetOpen = everyTargetOpen && A == 1.0f;
        if (A == aHanded[(size_t) idx])
            continue;
        auto& f = filters[(size_t) idx];
        // Changes too small to hear as a step skip the ramp and are set at once.
        if (std::abs (A - aHanded[(size_t) idx]) >= 0.0001f && ! (f.A == A && ! f.inRamp))
        {
            // Ramp m1 and a1 linearly so the change lands exactly at the end of this tick.
            auto& p = pairs[(size_t) (idx % numBands)];
            const int c = idx / numBands;
            setTarget (f, A);
            // The increment starts from the running coefficient. It is added on tickLength - 1
            // samples, and the last sample of the tick lands on the exact value instead.
            p.dm1[c] = (f.tm1 - p.m1[c]) / tickLength;
            p.da1[c] = (f.ta1 - p.a1[c]) / tickLength;
            if (! f.inRamp)
            {
                f.inRamp = true;
                rampList[(size_t) rampCount++] = (std::uint8_t) idx;
            }
        }
        else
        {
            if (f.inRamp)
            {
                for (int r = 0; r < rampCount; ++r)
                    if (rampList[(size_t) r] == idx)
                    {
                        // The last entry fills the gap; the order of the list does not matter.
                        rampList[(size_t) r] = rampList[(size_t) --rampCount];
                        break;
                    }
            }
            setFilterNow (idx, A);
        }
        aHanded[(size_t) idx] = A;
    }

    ramping = rampCount > 0;
    // A filter still ramping towards 1 is not open yet, so a pending mode switch waits for the
    // tick after the last ramp has landed.
    allOpen = everyTargetOpen && rampCount == 0;
    rampCounter = 0;
    silentAndOpen = silent && allOpen;

    if (modeSwitchPending && allOpen)
    {
        clearFilterStates();
        appliedMode = requestedMode;
        modeSwitchPending = false;
        // With the switch no longer pending, the weights rise again from 0 on the next tick and
        // the gains have to be turned into coefficients anew.
        gainsDirty = force = true;
    }
}

void ShapeBank::tick() noexcept
{
    if (newFrameReady)
    {
        newFrameReady = false;
        computeTargets();
    }
    if (followAndScale() || notConverged)
        solve();
    updateWeights();
    updateFilterTargets();
}

void ShapeBank::process (float* const* channels, int numChannels, int numSamples, bool apply) noexcept
{
    // The block is cut at tick boundaries, so a tick always starts on its first sample, even when
    // it spans two calls. With 10 samples of a tick already done, the first run is at most
    // tickLength - 10 long. The mask below wraps the phase correctly only for a power of two.
    int offset = 0;
    while (offset < numSamples)
    {
        if (phase == 0)
            tick();
        const int n = std::min (numSamples - offset, tickLength - phase);
        runSamples (channels, numChannels, offset, n, apply);
        offset += n;
        phase = (phase + n) & (tickLength - 1);
    }
}

// A mono track runs through the first set of bells only.
template <bool ramp>
double ShapeBank::cascadeMono (double x) noexcept
{
    for (auto& p : pairs)
    {
        if constexpr (ramp)
        {
            p.m1[0] += p.dm1[0];
            p.a1[0] += p.da1[0];
            // Only m1 and a1 ramp; a2 and c0 are derived from them on each sample, so the four fit
            // together in mid-ramp too.
            p.a2[0] = p.g[0] * p.a1[0];
            p.c0[0] = 1.0 + p.m1[0] * p.a2[0];
        }
        const double s1 = p.s1[0], s2 = p.s2[0], a1 = p.a1[0], a2 = p.a2[0];
        // The part of the band-pass output that comes from the stored state alone.
        const double w = a1 * s1 - a2 * s2;
        const double bp = a2 * x + w;
        const double lp = s2 + p.g[0] * bp;
        p.s1[0] = 2.0 * bp - s1;
        p.s2[0] = 2.0 * lp - s2;
        // This is x + m1 * bp with bp written out as a2 * x + w, which is why c0 holds 1 + m1 *
        // a2.
        x = p.c0[0] * x + p.m1[0] * w;
    }
    return x;
}

namespace
{
// One bell of both channels: the running pair x goes in and comes out.
template <bool ramp, typename Pair>
inline void bellPair (Pair& p, DoublePair& x) noexcept
{
    DoublePair a1 = DoublePair::load (p.a1), a2 = DoublePair::load (p.a2);
    DoublePair m1 = DoublePair::load (p.m1), c0 = DoublePair::load (p.c0);
    if constexpr (ramp)
    {
        // Filters outside the ramp have zero increments.
        m1 = m1 + DoublePair::load (p.dm1);
        a1 = a1 + DoublePair::load (p.da1);
        a2 = DoublePair::load (p.g) * a1;
        c0 = DoublePair::splat (1.0) + m1 * a2;
        m1.store (p.m1);
        a1.store (p.a1);
        a2.store (p.a2);
        c0.store (p.c0);
    }
    const DoublePair s1 = DoublePair::load (p.s1), s2 = DoublePair::load (p.s2);
    const DoublePair w = a1 * s1 - a2 * s2;
    const DoublePair bp = a2 * x + w;
    // s2 + a2 s1 + a3 (x - s2) is s2 + g bp, since a2 = g a1 and a3 = g a2.
    const DoublePair lp = s2 + DoublePair::load (p.g) * bp;
    const DoublePair two = DoublePair::splat (2.0);
    (two * bp - s1).store (p.s1);
    (two * lp - s2).store (p.s2);
    x = c0 * x + m1 * w;
}

constexpr int halfBands = numBands / 2;
} // namespace

ShapeBank::RampStep ShapeBank::nextRampStep() noexcept
{
    // Called once per sample. During a ramp it answers step until the tick's last sample, which
    // gets land, and none from then on.
    if (! ramping)
        return RampStep::none;
    if (++rampCounter < tickLength)
        return RampStep::step;
    ramping = false; // the list itself is emptied once both halves have landed
    return RampStep::land;
}

// Lands the ramping filters of one half of the bands exactly on their targets.
void ShapeBank::landHalf (int half) noexcept
{
    for (int r = 0; r < rampCount; ++r)
    {
        const int idx = rampList[(size_t) r];
        // The remainder removes the channel. With 32 bands, filter 40 is band 8 of the second
        // channel and lands with half 0; filter 52 is band 20 and lands with half 1.
        if ((idx % numBands) / halfBands == half)
            landFilter (idx);
    }
    // The upper half lands last, so the list can go only now. Landing half 1 first would leave the
    // lower filters short of their targets.
    if (half == 1)
        rampCount = 0;
}

// The cascade as two halves of 16 bells: the lower half works on one sample
// while the upper half finishes the previous one, so two independent chains
// run side by side.
template <bool rampA, bool rampB>
void ShapeBank::cascadeHalves (void* xaRaw, void* xbRaw) noexcept
{
    auto& xa = *static_cast<DoublePair*> (xaRaw);
    auto& xb = *static_cast<DoublePair*> (xbRaw);
    DoublePair a = xa, b = xb;
    for (int k = 0; k < halfBands; ++k)
    {
        // The two chains touch different bells and different samples, so neither waits for the
        // other. Each has its own ramp flag because the upper half is one sample behind.
        bellPair<rampA> (pairs[(size_t) k], a);
        bellPair<rampB> (pairs[(size_t) (halfBands + k)], b);
    }
    xa = a;
    xb = b;
}

// Runs one half alone, for the two ends of a run where the other half has no sample to work on.
template <bool ramp>
void ShapeBank::cascadeHalf (int half, void* xRaw) noexcept
{
    auto& x = *static_cast<DoublePair*> (xRaw);
    DoublePair v = x;
    for (int k = 0; k < halfBands; ++k)
        bellPair<ramp> (pairs[(size_t) (half * halfBands + k)], v);
    x = v;
}

void ShapeBank::runSamples (float* const* channels, int numChannels, int offset, int n, bool apply) noexcept
{
    // With the amount at 0 and all filters open the samples are left untouched, bit for bit. The
    // filters still run, so their history is current when a cut begins.
    const bool write = apply && ! (amount == 0.0f && allOpen);
    float* left = channels[0] + offset;

    if (numChannels < 2)
    {
        for (int t = 0; t < n; ++t)
        {
            const auto step = nextRampStep();
            if (step == RampStep::land)
            {
                landHalf (0);
                landHalf (1);
            }
            const double y = step == RampStep::step ? cascadeMono<true> (left[t]) : cascadeMono<false> (left[t]);
            if (write)
                left[t] = (float) y;
        }
        return;
    }

    const bool midSide = appliedMode == 1;
    float* right = channels[1] + offset;
    auto input = [&] (int t) {
        const double l = left[t], r = right[t];
        // Halving here lets the output use a plain sum and difference: 1 and 0.5 become 0.75 and
        // 0.25, and come back as 1 and 0.5.
        return midSide ? DoublePair ((l + r) * 0.5, (l - r) * 0.5) : DoublePair (l, r);
    };
    auto output = [&] (int t, DoublePair y) {
        if (! write)
            return;
        const double a = y.first(), b = y.second();
        left[t] = (float) (midSide ? a + b : a);
        right[t] = (float) (midSide ? a - b : b);
    };

    // Sample t enters the lower half while sample t - 1 passes the upper half.
    DoublePair upper;
    RampStep upperStep = RampStep::none;
    for (int t = 0; t < n; ++t)
    {
        const auto step = nextRampStep();
        if (step == RampStep::land)
            landHalf (0);
        // Checked against the step of the previous sample, because that is the one now entering
        // the upper half.
        if (t > 0 && upperStep == RampStep::land)
            landHalf (1);

        DoublePair lower = input (t);
        const bool rampLower = step == RampStep::step;
        if (t == 0)
        {
            if (rampLower)
                cascadeHalf<true> (0, &lower);
            else
                cascadeHalf<false> (0, &lower);
        }
        else
        {
            const bool rampUpper = upperStep == RampStep::step;
            if (rampLower && rampUpper)
                cascadeHalves<true, true> (&lower, &upper);
            else if (rampLower)
                cascadeHalves<true, false> (&lower, &upper);
            else if (rampUpper)
                cascadeHalves<false, true> (&lower, &upper);
            else
                cascadeHalves<false, false> (&lower, &upper);
            output (t - 1, upper);
        }
        // The sample waits half done, together with its ramp step, until the next pass takes it
        // through the upper half.
        upper = lower;
        upperStep = step;
    }

    // The last sample still has to pass the upper half. Finishing it here means that no sample is
    // held over to the next call, and that the ramp list is empty before the next tick fills it.
    if (n > 0)
    {
        if (upperStep == RampStep::land)
            landHalf (1);
        if (upperStep == RampStep::step)
            cascadeHalf<true> (1, &upper);
        else
            cascadeHalf<false> (1, &upper);
        output (n - 1, upper);
    }
}
} // namespace zo::plugins::zuv
