// The bell cascade's eight-lane kernel. Each set's 32 bells form four
// segments of eight; at step t segment j runs sample t - j, so the four
// segments of both sets fill one AVX-512 register and no lane waits for
// another within a step. Every bell does the fused kernel's operations in its
// order on the same values, so the result is the fused kernel's bit for bit.
#include "plugins/zuv/engine/shape/BellCascade.h"

#include "plugins/zuv/engine/dsp/CpuFeatures.h"
#include "plugins/zuv/engine/dsp/SkewedSteps.h"

#include <cstring>

#if ZUV_WIDE_KERNELS
#include <immintrin.h>
#endif

namespace zo::plugins::zuv
{
void BellCascade::loadSkewLanes() noexcept
{
    for (int i = 0; i < segmentLength; ++i)
        for (int part = 0; part < 2; ++part)
        {
            const auto& q = quads[(size_t) (i + part * segmentLength)];
            const auto copy = [&] (double (&to)[segmentLength][8], const double (&from)[4]) {
                std::memcpy (to[i] + 4 * part, from, sizeof (from));
            };
            copy (skew.s1, q.s1);
            copy (skew.s2, q.s2);
            if (skewCoefficientsHeld)
                continue;
            copy (skew.c0, q.c0);
            copy (skew.m1, q.m1);
            copy (skew.a1, q.a1);
            copy (skew.a2, q.a2);
            copy (skew.g, q.g);
        }
    skewCoefficientsHeld = true;
}

void BellCascade::storeSkewLanes() noexcept
{
    for (int i = 0; i < segmentLength; ++i)
        for (int part = 0; part < 2; ++part)
        {
            auto& q = quads[(size_t) (i + part * segmentLength)];
            std::memcpy (q.s1, skew.s1[i] + 4 * part, sizeof (q.s1));
            std::memcpy (q.s2, skew.s2[i] + 4 * part, sizeof (q.s2));
        }
}

#if ZUV_WIDE_KERNELS
// Steps 1 to n + 1: segments 0 and 1 (the lower half) take samples 1 to
// n - 1, segments 2 and 3 (the upper half) samples 0 to n - 2; firstLower is
// sample 0 out of the lower half, lastLower gets sample n - 1 out of it, and
// out[0 .. n - 2] the cascade's output.
ZUV_FUSED512_TARGET void BellCascade::runSkewed (int n, const double (*in)[2], double (*out)[2], const double* firstLower,
                                                 double* lastLower) noexcept
{
    const __m512d two = _mm512_set1_pd (2.0);
    // The filter states stay in registers for the whole chunk (16 of the 32);
    // the loops over the rows are unrolled so that they can.
    __m512d state1[segmentLength], state2[segmentLength];
#pragma GCC unroll 8
    for (int i = 0; i < segmentLength; ++i)
    {
        state1[i] = _mm512_loadu_pd (skew.s1[i]);
        state2[i] = _mm512_loadu_pd (skew.s2[i]);
    }
    __m512d x = dsp::skewed::firstInput (in);
    for (int step = 1; step <= n + 1; ++step)
    {
        const __mmask8 valid = dsp::skewed::runningLanes (step, n);

#pragma GCC unroll 8
        for (int i = 0; i < segmentLength; ++i)
        {
            const __m512d a1 = _mm512_loadu_pd (skew.a1[i]), a2 = _mm512_loadu_pd (skew.a2[i]);
            const __m512d m1 = _mm512_loadu_pd (skew.m1[i]), c0 = _mm512_loadu_pd (skew.c0[i]);
            const __m512d g = _mm512_loadu_pd (skew.g[i]);
            const __m512d s1 = state1[i], s2 = state2[i];
            // dsp::svfStepShared, fused, as in stepQuads.
            const __m512d w = _mm512_fmsub_pd (a1, s1, _mm512_mul_pd (a2, s2));
            const __m512d bp = _mm512_fmadd_pd (a2, x, w);
            const __m512d lp = _mm512_fmadd_pd (g, bp, s2);
            state1[i] = _mm512_mask3_fmsub_pd (two, bp, s1, valid);
            state2[i] = _mm512_mask3_fmsub_pd (two, lp, s2, valid);
            x = _mm512_fmadd_pd (c0, x, _mm512_mul_pd (m1, w));
        }

        x = dsp::skewed::endStep (x, step, n, in, out, firstLower, lastLower);
    }
#pragma GCC unroll 8
    for (int i = 0; i < segmentLength; ++i)
    {
        _mm512_storeu_pd (skew.s1[i], state1[i]);
        _mm512_storeu_pd (skew.s2[i], state2[i]);
    }
}
#else
void BellCascade::runSkewed (int, const double (*)[2], double (*)[2], const double*, double*) noexcept { }
#endif
} // namespace zo::plugins::zuv
