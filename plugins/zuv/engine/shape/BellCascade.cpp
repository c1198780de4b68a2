#include "plugins/zuv/engine/shape/BellCascade.h"

#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/engine/dsp/CpuFeatures.h"
#include "plugins/zuv/engine/dsp/MidSide.h"
#include "plugins/zuv/engine/dsp/SkewedSteps.h"
#include "plugins/zuv/engine/dsp/SvfStep.h"
#include "plugins/zuv/engine/dsp/TickClock.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#if ZUV_WIDE_KERNELS
#include <immintrin.h>
#endif

namespace zo::plugins::zuv
{
using dsp::DoublePair;

void BellCascade::prepare (double sampleRate) noexcept
{
    settleOpenStates();
    skewCoefficientsHeld = false;
    const double nyquistLimit = highestTunedFrequency (sampleRate);
    for (int set = 0; set < 2; ++set)
        for (int b = 0; b < numBands; ++b)
            quadOf (b).gNext[laneOf (set, b)] = dsp::svfWarp (std::clamp (bandCentre (b), 5.0, nyquistLimit), sampleRate);
}

void BellCascade::reset() noexcept
{
    settleOpenStates();
    skewCoefficientsHeld = false;
    for (auto& quad : quads)
        for (int lane = 0; lane < 4; ++lane)
        {
            setNow (quad, lane, 1.0f);
            quad.s1[lane] = quad.s2[lane] = 0.0;
        }
    rampCounter = 0;
    ramping = false;
    open = true;
    handed.fill (1.0f);
    handedAllOpen = true;
}

void BellCascade::clearStates() noexcept
{
    settleOpenStates();
    skewCoefficientsHeld = false;
    for (auto& quad : quads)
        for (int lane = 0; lane < 4; ++lane)
        {
            if (quad.inRamp[lane])
                setNow (quad, lane, quad.targetA[lane]);
            quad.s1[lane] = quad.s2[lane] = 0.0;
        }
    ramping = false;
    open = everyBellOpen();
}

bool BellCascade::everyBellOpen() const noexcept
{
    for (const auto& quad : quads)
        for (int lane = 0; lane < 4; ++lane)
            if (quad.A[lane] != 1.0f || quad.inRamp[lane])
                return false;
    return true;
}

// The bell's coefficients for a linear gain A: k = 1/(Q A), m1 = (A^2 - 1) k, a1.
void BellCascade::setTarget (BandQuad& q, int lane, float A) noexcept
{
    const double k = 1.0 / ((double) bellQ * (double) A);
    q.targetA[lane] = A;
    q.tm1[lane] = A == 1.0f ? 0.0 : ((double) A * (double) A - 1.0) * k;
    q.ta1[lane] = dsp::svfA1 (q.gNext[lane], k);
}

void BellCascade::setNow (BandQuad& q, int lane, float A) noexcept
{
    setTarget (q, lane, A);
    land (q, lane);
}

// Puts a bell exactly on its target coefficients.
void BellCascade::land (BandQuad& q, int lane) noexcept
{
    q.A[lane] = q.targetA[lane];
    q.inRamp[lane] = false;
    q.g[lane] = q.gNext[lane];
    q.m1[lane] = q.tm1[lane];
    q.a1[lane] = q.ta1[lane];
    q.a2[lane] = q.gNext[lane] * q.ta1[lane];
    q.c0[lane] = 1.0 + q.m1[lane] * q.a2[lane];
    q.dm1[lane] = q.da1[lane] = 0.0;
}

bool BellCascade::retarget (const float* targets) noexcept
{
    // The same gains as last time with no ramp running: nothing to do (the
    // common case with a steady or silent sidechain).
    if (! ramping && std::equal (targets, targets + 2 * numBands, handed.begin()))
    {
        rampCounter = 0;
        open = handedAllOpen;
        return open;
    }
    if (openSetsHold && ! std::all_of (targets, targets + 2 * numBands, [] (float A) { return A == 1.0f; }))
        settleOpenStates();
    skewCoefficientsHeld = false;
    bool everyTargetOpen = true, anyRamp = false;
    const DoublePair one = DoublePair::splat (1.0), q = DoublePair::splat ((double) bellQ);
    // A quad's lanes of gains laid out as retarget takes them: the lower
    // band's two sets, then the upper band's.
    auto lanesOf = [] (const float* gains, int b) {
        return std::array<float, 4> { gains[b], gains[numBands + b], gains[halfBands + b], gains[numBands + halfBands + b] };
    };
    for (int b = 0; b < halfBands; ++b)
    {
        auto& p = quads[(size_t) b];
        const auto wanted = lanesOf (targets, b), before = lanesOf (handed.data(), b);
        bool changed = false;
        for (int lane = 0; lane < 4; ++lane)
        {
            everyTargetOpen = everyTargetOpen && wanted[lane] == 1.0f;
            changed = changed || wanted[lane] != before[lane];
        }
        if (changed)
        {
            // The coefficient targets of all four lanes, two at a time; setTarget's
            // arithmetic, so the same values. Lanes that keep their gain ignore theirs.
            alignas (16) double tm1[4], ta1[4];
            for (int h = 0; h < 4; h += 2)
            {
                const DoublePair A ((double) wanted[h], (double) wanted[h + 1]);
                const DoublePair g = DoublePair::load (p.gNext + h);
                const DoublePair k = one / (q * A);
                ((A * A - one) * k).store (tm1 + h);
                (one / (one + g * (g + k))).store (ta1 + h);
            }
            for (int lane = 0; lane < 4; ++lane)
            {
                const float A = wanted[lane];
                if (A == before[lane])
                    continue;
                const bool ramp = std::abs (A - before[lane]) >= 0.0001f && ! (p.A[lane] == A && ! p.inRamp[lane]);
                p.targetA[lane] = A;
                p.tm1[lane] = A == 1.0f ? 0.0 : tm1[lane];
                p.ta1[lane] = ta1[lane];
                if (ramp)
                {
                    // Ramp m1 and a1 linearly so the change lands exactly at the end of this tick.
                    p.dm1[lane] = (p.tm1[lane] - p.m1[lane]) / dsp::tickLength;
                    p.da1[lane] = (p.ta1[lane] - p.a1[lane]) / dsp::tickLength;
                    p.inRamp[lane] = true;
                }
                else
                {
                    land (p, lane);
                }
            }
        }
        for (int lane = 0; lane < 4; ++lane)
            anyRamp = anyRamp || p.inRamp[lane];
    }

    ramping = anyRamp;
    rampCounter = 0;
    open = everyTargetOpen && ! anyRamp;
    std::copy (targets, targets + 2 * numBands, handed.begin());
    handedAllOpen = everyTargetOpen;
    return open;
}

BellCascade::RampStep BellCascade::nextRampStep() noexcept
{
    if (! ramping)
        return RampStep::none;
    if (++rampCounter < dsp::tickLength)
        return RampStep::step;
    ramping = false;
    return RampStep::land;
}

// Lands the ramping bells of one half of the bands exactly on their targets:
// both sets of a band at once when both ramp (land's arithmetic on a pair).
void BellCascade::landHalf (int half) noexcept
{
    const int first = 2 * half;
    const DoublePair one = DoublePair::splat (1.0), zero;
    for (auto& q : quads)
    {
        if (! (q.inRamp[first] && q.inRamp[first + 1]))
        {
            for (int lane = first; lane < first + 2; ++lane)
                if (q.inRamp[lane])
                    land (q, lane);
            continue;
        }
        const DoublePair g = DoublePair::load (q.gNext + first), m1 = DoublePair::load (q.tm1 + first);
        const DoublePair a1 = DoublePair::load (q.ta1 + first), a2 = g * a1;
        g.store (q.g + first);
        m1.store (q.m1 + first);
        a1.store (q.a1 + first);
        a2.store (q.a2 + first);
        (one + m1 * a2).store (q.c0 + first);
        zero.store (q.dm1 + first);
        zero.store (q.da1 + first);
        for (int lane = first; lane < first + 2; ++lane)
        {
            q.A[lane] = q.targetA[lane];
            q.inRamp[lane] = false;
        }
    }
}

// One bell of both sets: the running pair x goes in and comes out.
template <bool ramp>
void BellCascade::bellPair (BandQuad& q, int lane, DoublePair& x) noexcept
{
    DoublePair a1 = DoublePair::load (q.a1 + lane), a2 = DoublePair::load (q.a2 + lane);
    DoublePair m1 = DoublePair::load (q.m1 + lane), c0 = DoublePair::load (q.c0 + lane);
    const DoublePair g = DoublePair::load (q.g + lane);
    if constexpr (ramp)
    {
        // Bells outside the ramp have zero increments.
        m1 = m1 + DoublePair::load (q.dm1 + lane);
        a1 = a1 + DoublePair::load (q.da1 + lane);
        a2 = g * a1;
        c0 = DoublePair::splat (1.0) + m1 * a2;
        m1.store (q.m1 + lane);
        a1.store (q.a1 + lane);
        a2.store (q.a2 + lane);
        c0.store (q.c0 + lane);
    }
    DoublePair s1 = DoublePair::load (q.s1 + lane), s2 = DoublePair::load (q.s2 + lane);
    const DoublePair w = dsp::svfStepShared (x, a1, a2, g, s1, s2);
    s1.store (q.s1 + lane);
    s2.store (q.s2 + lane);
    x = c0 * x + m1 * w;
}

// A mono track runs through the first set of bells only.
template <bool ramp>
double BellCascade::cascadeMono (double x) noexcept
{
    // Set 0 of the lower half (lane 0), then of the upper half (lane 2).
    auto half = [this] (double y, auto laneConstant) {
        constexpr int lane = decltype (laneConstant)::value;
        for (auto& p : quads)
        {
            if constexpr (ramp)
            {
                p.m1[lane] += p.dm1[lane];
                p.a1[lane] += p.da1[lane];
                p.a2[lane] = p.g[lane] * p.a1[lane];
                p.c0[lane] = 1.0 + p.m1[lane] * p.a2[lane];
            }
            const double w = dsp::svfStepShared (y, p.a1[lane], p.a2[lane], p.g[lane], p.s1[lane], p.s2[lane]);
            y = p.c0[lane] * y + p.m1[lane] * w;
        }
        return y;
    };
    return half (half (x, std::integral_constant<int, laneOf (0, 0)> {}), std::integral_constant<int, laneOf (0, halfBands)> {});
}

template <bool ramp>
void BellCascade::cascadeHalf (int half, DoublePair& x) noexcept
{
    DoublePair v = x;
    for (int k = 0; k < halfBands; ++k)
        bellPair<ramp> (quads[(size_t) k], 2 * half, v);
    x = v;
}

// The cascade as two halves of 16 bells: the lower half works on one sample
// while the upper half finishes the previous one, so two independent chains
// run side by side.
template <bool rampLower, bool rampUpper>
void BellCascade::cascadeHalves (DoublePair& lower, DoublePair& upper) noexcept
{
    DoublePair a = lower, b = upper;
    for (int k = 0; k < halfBands; ++k)
    {
        bellPair<rampLower> (quads[(size_t) k], 0, a);
        bellPair<rampUpper> (quads[(size_t) k], 2, b);
    }
    lower = a;
    upper = b;
}

#if ZUV_WIDE_KERNELS
// Both halves of the cascade on both sets in one AVX register: lanes 0-1 the
// lower half on sample t, lanes 2-3 the upper half on sample t - 1. The steps
// of bellPair with fused multiply-adds: the chain from bell to bell is one
// fused operation, and the result differs from the baseline only by rounding
// (s + s - r is formed as 2 s - r, which rounds the same). A half outside its
// ramp gets zero increments.
ZUV_FUSED_TARGET void BellCascade::stepQuads (DoublePair& lower, DoublePair& upper, bool rampLower, bool rampUpper) noexcept
{
    __m256d x = _mm256_set_m128d (upper.v, lower.v);
    const bool ramp = rampLower || rampUpper;
    const __m256d keepLower = _mm256_castsi256_pd (_mm256_set_epi64x (0, 0, rampLower ? -1 : 0, rampLower ? -1 : 0));
    const __m256d keepUpper = _mm256_castsi256_pd (_mm256_set_epi64x (rampUpper ? -1 : 0, rampUpper ? -1 : 0, 0, 0));
    const __m256d rampMask = _mm256_or_pd (keepLower, keepUpper);
    const __m256d one = _mm256_set1_pd (1.0), two = _mm256_set1_pd (2.0);
    for (auto& q : quads)
    {
        __m256d a1 = _mm256_loadu_pd (q.a1), a2 = _mm256_loadu_pd (q.a2);
        __m256d m1 = _mm256_loadu_pd (q.m1), c0 = _mm256_loadu_pd (q.c0);
        const __m256d g = _mm256_loadu_pd (q.g);
        if (ramp)
        {
            m1 = _mm256_add_pd (m1, _mm256_and_pd (_mm256_loadu_pd (q.dm1), rampMask));
            a1 = _mm256_add_pd (a1, _mm256_and_pd (_mm256_loadu_pd (q.da1), rampMask));
            a2 = _mm256_mul_pd (g, a1);
            c0 = _mm256_fmadd_pd (m1, a2, one);
            // a2 and c0 follow from a1 and m1, so inside a ramp only those two
            // are kept (stores are what this loop waits on); landing sets all four.
            _mm256_storeu_pd (q.m1, m1);
            _mm256_storeu_pd (q.a1, a1);
        }
        __m256d s1 = _mm256_loadu_pd (q.s1), s2 = _mm256_loadu_pd (q.s2);
        // dsp::svfStepShared, fused.
        const __m256d w = _mm256_fmsub_pd (a1, s1, _mm256_mul_pd (a2, s2));
        const __m256d bp = _mm256_fmadd_pd (a2, x, w);
        const __m256d lp = _mm256_fmadd_pd (g, bp, s2);
        _mm256_storeu_pd (q.s1, _mm256_fmsub_pd (two, bp, s1));
        _mm256_storeu_pd (q.s2, _mm256_fmsub_pd (two, lp, s2));
        x = _mm256_fmadd_pd (c0, x, _mm256_mul_pd (m1, w));
    }
    lower = DoublePair (_mm256_castpd256_pd128 (x));
    upper = DoublePair (_mm256_extractf128_pd (x, 1));
}
#else
void BellCascade::stepQuads (DoublePair& lower, DoublePair& upper, bool rampLower, bool rampUpper) noexcept
{
    stepHalves (lower, upper, rampLower, rampUpper);
}
#endif

// The same step on the baseline: the two halves as two SSE2 pairs.
void BellCascade::stepHalves (DoublePair& lower, DoublePair& upper, bool rampLower, bool rampUpper) noexcept
{
    if (rampLower && rampUpper)
        cascadeHalves<true, true> (lower, upper);
    else if (rampLower)
        cascadeHalves<true, false> (lower, upper);
    else if (rampUpper)
        cascadeHalves<false, true> (lower, upper);
    else
        cascadeHalves<false, false> (lower, upper);
}

void BellCascade::process (float* const* channels, int numChannels, int offset, int n, bool midSide, bool write) noexcept
{
    // Ramping coefficients move sample by sample.
    if (ramping)
        skewCoefficientsHeld = false;
    if (open && openShortcut)
        processOpen (channels, numChannels, offset, n, midSide, write);
    else if (numChannels < 2)
        processMono (channels[0] + offset, n, write);
    else
        processPair (channels[0] + offset, channels[1] + offset, n, midSide, write);
}

// Every bell open: each set's bells run side by side on the set's input, and
// the channels come out as the cascade would leave them (mid/side only
// changes them by the rounding of the round trip, which is kept).
void BellCascade::processOpen (float* const* channels, int numChannels, int offset, int n, bool midSide, bool write) noexcept
{
    if (! openSetsHold)
    {
        for (int c = 0; c < 2; ++c)
            for (int b = 0; b < numBands; ++b)
            {
                const auto& p = quadOf (b);
                const int lane = laneOf (c, b);
                openSets[c].a1[b] = p.a1[lane];
                openSets[c].a2[b] = p.a2[lane];
                openSets[c].g[b] = p.g[lane];
                openSets[c].s1[b] = p.s1[lane];
                openSets[c].s2[b] = p.s2[lane];
            }
        openSetsHold = true;
    }

    const int sets = numChannels < 2 ? 1 : 2;
    float* left = channels[0] + offset;
    float* right = sets == 2 ? channels[1] + offset : nullptr;
    alignas (32) double x[2][dsp::tickLength];
    for (int start = 0; start < n; start += dsp::tickLength)
    {
        const int count = std::min (dsp::tickLength, n - start);
        for (int t = 0; t < count; ++t)
        {
            const double l = left[start + t];
            if (sets == 1)
            {
                x[0][t] = l;
                continue;
            }
            const double r = right[start + t];
            const DoublePair in = midSide ? dsp::toMidSide (l, r) : DoublePair (l, r);
            x[0][t] = in.first();
            x[1][t] = in.second();
        }
        for (int c = 0; c < sets; ++c)
            runOpenBells (openSets[c], x[c], count);
        if (write && midSide && sets == 2)
            for (int t = 0; t < count; ++t)
            {
                double a, b;
                dsp::fromMidSide (x[0][t], x[1][t], a, b);
                left[start + t] = (float) a;
                right[start + t] = (float) b;
            }
    }
}

// Hands the states of open bells back to the quads.
void BellCascade::settleOpenStates() noexcept
{
    if (! openSetsHold)
        return;
    for (int c = 0; c < 2; ++c)
        for (int b = 0; b < numBands; ++b)
        {
            auto& p = quadOf (b);
            p.s1[laneOf (c, b)] = openSets[c].s1[b];
            p.s2[laneOf (c, b)] = openSets[c].s2[b];
        }
    openSetsHold = false;
}

void BellCascade::processMono (float* samples, int n, bool write) noexcept
{
    for (int t = 0; t < n; ++t)
    {
        const auto step = nextRampStep();
        if (step == RampStep::land)
        {
            landHalf (0);
            landHalf (1);
        }
        const double y = step == RampStep::step ? cascadeMono<true> (samples[t]) : cascadeMono<false> (samples[t]);
        if (write)
            samples[t] = (float) y;
    }
}

void BellCascade::processPair (float* left, float* right, int n, bool midSide, bool write) noexcept
{
    auto input = [&] (int t) {
        const double l = left[t], r = right[t];
        return midSide ? dsp::toMidSide (l, r) : DoublePair (l, r);
    };
    auto output = [&] (int t, DoublePair y) {
        if (! write)
            return;
        double a = y.first(), b = y.second();
        if (midSide)
            dsp::fromMidSide (y.first(), y.second(), a, b);
        left[t] = (float) a;
        right[t] = (float) b;
    };

    // A chunk in which bells ramp stays on the kernels below: on eight lanes
    // the ramp's extra loads and stores cost more than the skew saves.
    if (dsp::hasAvx512() && n >= dsp::skewed::minChunk && ! ramping)
        return processPairSkewed (left, right, n, midSide, write);

    // Sample t enters the lower half while sample t - 1 passes the upper half.
    const bool wide = dsp::hasFma();
    DoublePair upper;
    RampStep upperStep = RampStep::none;
    for (int t = 0; t < n; ++t)
    {
        const auto step = nextRampStep();
        if (step == RampStep::land)
            landHalf (0);
        if (t > 0 && upperStep == RampStep::land)
            landHalf (1);

        DoublePair lower = input (t);
        const bool rampLower = step == RampStep::step;
        if (t == 0)
        {
            if (rampLower)
                cascadeHalf<true> (0, lower);
            else
                cascadeHalf<false> (0, lower);
        }
        else
        {
            const bool rampUpper = upperStep == RampStep::step;
            if (wide)
                stepQuads (lower, upper, rampLower, rampUpper);
            else
                stepHalves (lower, upper, rampLower, rampUpper);
            output (t - 1, upper);
        }
        upper = lower;
        upperStep = step;
    }

    if (n > 0)
    {
        if (upperStep == RampStep::land)
            landHalf (1);
        if (upperStep == RampStep::step)
            cascadeHalf<true> (1, upper);
        else
            cascadeHalf<false> (1, upper);
        output (n - 1, upper);
    }
}

// processPair on the eight-lane kernel while no bell ramps, with the same
// arithmetic on every bell and sample: the lower half takes sample 0, and the
// upper half the last sample, on the baseline kernel as processPair does;
// everything between runs skewed.
void BellCascade::processPairSkewed (float* left, float* right, int n, bool midSide, bool write) noexcept
{
    alignas (16) double in[dsp::tickLength][2], out[dsp::tickLength][2];
    for (int t = 0; t < n; ++t)
    {
        const double l = left[t], r = right[t];
        (midSide ? dsp::toMidSide (l, r) : DoublePair (l, r)).store (in[t]);
    }

    DoublePair lower = DoublePair::load (in[0]);
    cascadeHalf<false> (0, lower);
    alignas (16) double firstLower[2], lastLower[2];
    lower.store (firstLower);
    loadSkewLanes();
    runSkewed (n, in, out, firstLower, lastLower);
    storeSkewLanes();
    DoublePair upper = DoublePair::load (lastLower);
    cascadeHalf<false> (1, upper);
    upper.store (out[n - 1]);

    if (! write)
        return;
    for (int t = 0; t < n; ++t)
    {
        double a = out[t][0], b = out[t][1];
        if (midSide)
            dsp::fromMidSide (out[t][0], out[t][1], a, b);
        left[t] = (float) a;
        right[t] = (float) b;
    }
}
} // namespace zo::plugins::zuv
