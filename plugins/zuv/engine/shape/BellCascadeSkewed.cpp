// The bell cascade's eight-lane kernel. Each set's 32 bells form four
// segments of eight; at step t segment j runs sample t - j, so the four
// segments of both sets fill one AVX-512 register and no lane waits for
// another within a step. Every bell does the fused kernel's operations in its
// order on the same values, so the result is the fused kernel's bit for bit:
// a bell ramps, lands and chooses its ramp arithmetic by the sample it is on,
// exactly as processPair would have on that sample.
#include "plugins/zuv/engine/shape/BellCascade.h"

#include "plugins/zuv/engine/dsp/CpuFeatures.h"

#if ZUV_WIDE_KERNELS
 #include <immintrin.h>
#endif

namespace zo::plugins::zuv
{
namespace
{
// Lanes of a bell position per segment: segments 0 and 2 sit in the first
// quad, 1 and 3 in the second; two lanes (the two sets) each.
constexpr int firstLaneOf (int segment) noexcept { return (segment & 1) * 4 + (segment >> 1) * 2; }
constexpr unsigned segmentMask (int segment) noexcept { return 3u << firstLaneOf (segment); }
} // namespace

#if ZUV_WIDE_KERNELS
// land() on the ramping bells of one segment, a row at a time. Only masked
// operations, which the compiler never fuses: c0 = 1 + m1 a2 is rounded
// twice, as land() rounds it.
ZUV_FUSED512_TARGET void BellCascade::landSegment (int segment) noexcept
{
    const int first = firstLaneOf (segment);
    const __m512d one = _mm512_set1_pd (1.0), zero = _mm512_setzero_pd();
    for (int i = 0; i < segmentLength; ++i)
    {
        const __mmask8 ramping = (__mmask8) ((quads.inRamp[i][first] ? 1u << first : 0u)
                                             | (quads.inRamp[i][first + 1] ? 2u << first : 0u));
        if (ramping == 0)
            continue;
        const __m512d gNext = _mm512_loadu_pd (quads.gNext[i]), tm1 = _mm512_loadu_pd (quads.tm1[i]);
        const __m512d ta1 = _mm512_loadu_pd (quads.ta1[i]);
        const __m512d a2 = _mm512_mask_mul_pd (_mm512_loadu_pd (quads.a2[i]), ramping, gNext, ta1);
        _mm512_storeu_pd (quads.g[i], _mm512_mask_mov_pd (_mm512_loadu_pd (quads.g[i]), ramping, gNext));
        _mm512_storeu_pd (quads.m1[i], _mm512_mask_mov_pd (_mm512_loadu_pd (quads.m1[i]), ramping, tm1));
        _mm512_storeu_pd (quads.a1[i], _mm512_mask_mov_pd (_mm512_loadu_pd (quads.a1[i]), ramping, ta1));
        _mm512_storeu_pd (quads.a2[i], a2);
        _mm512_storeu_pd (quads.c0[i], _mm512_mask_add_pd (_mm512_loadu_pd (quads.c0[i]), ramping, one,
                                                           _mm512_maskz_mul_pd (ramping, tm1, a2)));
        _mm512_storeu_pd (quads.dm1[i], _mm512_mask_mov_pd (_mm512_loadu_pd (quads.dm1[i]), ramping, zero));
        _mm512_storeu_pd (quads.da1[i], _mm512_mask_mov_pd (_mm512_loadu_pd (quads.da1[i]), ramping, zero));
        for (int lane = first; lane < first + 2; ++lane)
            if (quads.inRamp[i][lane])
            {
                quads.A[i][lane] = quads.targetA[i][lane];
                quads.inRamp[i][lane] = false;
            }
    }
}

// Steps 1 to n + 1: segments 0 and 1 (the lower half) take samples 1 to
// n - 1, segments 2 and 3 (the upper half) samples 0 to n - 2; firstLower is
// sample 0 out of the lower half, lastLower gets sample n - 1 out of it, and
// out[0 .. n - 2] the cascade's output.
ZUV_FUSED512_TARGET void BellCascade::runSkewed (const RampStep* steps, int n, const double (*in)[2],
                                                 double (*out)[2], const double* firstLower, double* lastLower) noexcept
{
    const __m512d one = _mm512_set1_pd (1.0), two = _mm512_set1_pd (2.0);
    // Segment j's output moves on to segment j + 1; lanes 0-1 then take the next input.
    const __m512i passOn = _mm512_set_epi64 (3, 2, 1, 0, 5, 4, 1, 0);
    bool anyRamp = false;
    for (int t = 0; t < n; ++t)
        anyRamp = anyRamp || steps[t] != RampStep::none;
    auto isStep = [&] (int t) { return t >= 0 && t < n && steps[t] == RampStep::step; };

    // The filter states stay in registers for the whole chunk (16 of the 32);
    // the loops over the rows are unrolled so that they can.
    __m512d state1[segmentLength], state2[segmentLength];
#pragma GCC unroll 8
    for (int i = 0; i < segmentLength; ++i)
    {
        state1[i] = _mm512_loadu_pd (quads.s1[i]);
        state2[i] = _mm512_loadu_pd (quads.s2[i]);
    }
    __m512d x = _mm512_maskz_loadu_pd (0x03, in[1]);
    for (int step = 1; step <= n + 1; ++step)
    {
        __mmask8 valid = 0, rampMath = 0, increment = 0;
        for (int segment = 0; segment < 4; ++segment)
        {
            const int t = step - segment;
            const bool lowerHalf = segment < 2;
            const bool inRange = lowerHalf ? (t >= 1 && t <= n - 1) : (t >= 0 && t <= n - 2);
            if (! inRange)
                continue;
            const unsigned lanes = segmentMask (segment);
            valid = (__mmask8) (valid | lanes);
            if (! anyRamp)
                continue;
            if (steps[t] == RampStep::land)
                landSegment (segment);
            // processPair runs the lower half on t with the upper half on
            // t - 1; the fused step recomputes both halves' ramp values
            // when either of the two ramps.
            const bool ramps = lowerHalf ? (isStep (t) || isStep (t - 1)) : (isStep (t + 1) || isStep (t));
            if (ramps)
                rampMath = (__mmask8) (rampMath | lanes);
            if (isStep (t))
                increment = (__mmask8) (increment | lanes);
        }

#pragma GCC unroll 8
        for (int i = 0; i < segmentLength; ++i)
        {
            __m512d a1 = _mm512_loadu_pd (quads.a1[i]), a2 = _mm512_loadu_pd (quads.a2[i]);
            __m512d m1 = _mm512_loadu_pd (quads.m1[i]), c0 = _mm512_loadu_pd (quads.c0[i]);
            const __m512d g = _mm512_loadu_pd (quads.g[i]);
            if (rampMath)
            {
                m1 = _mm512_mask_add_pd (m1, rampMath, m1, _mm512_maskz_loadu_pd (increment, quads.dm1[i]));
                a1 = _mm512_mask_add_pd (a1, rampMath, a1, _mm512_maskz_loadu_pd (increment, quads.da1[i]));
                a2 = _mm512_mask_mul_pd (a2, rampMath, g, a1);
                c0 = _mm512_mask_blend_pd (rampMath, c0, _mm512_fmadd_pd (m1, a2, one));
                // As in the fused step, a ramp keeps m1 and a1 only.
                _mm512_storeu_pd (quads.m1[i], m1);
                _mm512_storeu_pd (quads.a1[i], a1);
            }
            const __m512d s1 = state1[i], s2 = state2[i];
            const __m512d w = _mm512_fmsub_pd (a1, s1, _mm512_mul_pd (a2, s2));
            const __m512d bp = _mm512_fmadd_pd (a2, x, w);
            const __m512d lp = _mm512_fmadd_pd (g, bp, s2);
            state1[i] = _mm512_mask3_fmsub_pd (two, bp, s1, valid);
            state2[i] = _mm512_mask3_fmsub_pd (two, lp, s2, valid);
            x = _mm512_fmadd_pd (c0, x, _mm512_mul_pd (m1, w));
        }

        // (The zero-masked forms: GCC 12 warns about the plain ones' undefined source.)
        const __m256d upperLanes = _mm512_maskz_extractf64x4_pd (0xff, x, 1);
        if (step >= 3 && step - 3 <= n - 2)
            _mm_storeu_pd (out[step - 3], _mm256_extractf128_pd (upperLanes, 1));
        if (step == n)
            _mm_storeu_pd (lastLower, _mm256_castpd256_pd128 (upperLanes));
        if (step == 1)
        {
            // Sample 0 left the lower half on the baseline kernel.
            const __m512d first = _mm512_maskz_loadu_pd (0x03, firstLower);
            x = _mm512_mask_permutexvar_pd (x, segmentMask (1), _mm512_set_epi64 (1, 0, 1, 0, 1, 0, 1, 0), first);
        }
        x = _mm512_maskz_permutexvar_pd (0xff, passOn, x);
        if (step + 1 <= n - 1)
            x = _mm512_mask_loadu_pd (x, 0x03, in[step + 1]);
    }
#pragma GCC unroll 8
    for (int i = 0; i < segmentLength; ++i)
    {
        _mm512_storeu_pd (quads.s1[i], state1[i]);
        _mm512_storeu_pd (quads.s2[i], state2[i]);
    }
}
#else
void BellCascade::landSegment (int) noexcept {}
void BellCascade::runSkewed (const RampStep*, int, const double (*)[2], double (*)[2], const double*, double*) noexcept {}
#endif
} // namespace zo::plugins::zuv
