#pragma once

// What the bell and the level cascade's eight-lane kernels share around their
// filter steps. Each channel's (or set's) 32 filters form four segments of
// eight; at step t segment j works on sample t - j, both channels side by side,
// so one AVX-512 register holds all four segments and no lane waits for
// another within a step. A chunk of n samples runs steps 1 to n + 1: segments
// 0 and 1 (the lower half) take samples 1 to n - 1, segments 2 and 3 (the
// upper half) samples 0 to n - 2; the lower half's sample 0 and the upper
// half's sample n - 1 run on the plain kernels. Only data moves here, so the
// kernels' arithmetic is theirs alone.
#include "plugins/zuv/engine/dsp/CpuFeatures.h"

#if ZUV_WIDE_KERNELS
#include <immintrin.h>
#endif

namespace zo::plugins::zuv::engine::dsp::skewed
{
// Below this many samples the skew's fill and drain outweigh what it saves.
inline constexpr int minChunk = 4;

#if ZUV_WIDE_KERNELS
// The lanes of a segment in a row of two quads: segments 0 and 2 sit in the
// first quad, 1 and 3 in the second; two lanes (the two channels) each.
constexpr unsigned segmentMask (int segment) noexcept
{
    return 3u << ((segment & 1) * 4 + (segment >> 1) * 2);
}

// The sample segment works on at this step (the first or last one while it
// fills or drains), and whether that sample is its own to run.
constexpr int sampleOf (int step, int segment) noexcept
{
    return step - segment;
}
constexpr bool runs (int step, int segment, int n) noexcept
{
    const int t = sampleOf (step, segment);
    return segment < 2 ? (t >= 1 && t <= n - 1) : (t >= 0 && t <= n - 2);
}

// The segments whose lanes take their step's result.
inline __mmask8 runningLanes (int step, int n) noexcept
{
    unsigned lanes = 0;
    for (int segment = 0; segment < 4; ++segment)
        lanes |= runs (step, segment, n) ? segmentMask (segment) : 0u;
    return (__mmask8) lanes;
}

// The first step's input: sample 1 into segment 0.
ZUV_FUSED512_TARGET inline __m512d firstInput (const double (*in)[2]) noexcept
{
    return _mm512_maskz_loadu_pd (0x03, in[1]);
}

// The end of a step: segment 3's sample leaves the cascade (out[step - 3]),
// segment 1's last sample leaves the lower half (lastLower), the lower half's
// sample 0 (firstLower) joins segment 2 after step 1, each segment's output
// moves on to the next segment and segment 0 takes the next input. Returns
// the next step's input. (The zero-masked forms: GCC 12 warns about the plain
// ones' undefined source.)
ZUV_FUSED512_TARGET inline __m512d endStep (__m512d x, int step, int n, const double (*in)[2], double (*out)[2],
                                            const double* firstLower, double* lastLower) noexcept
{
    const __m512i passOn = _mm512_set_epi64 (3, 2, 1, 0, 5, 4, 1, 0);
    const __m256d upperLanes = _mm512_maskz_extractf64x4_pd (0xff, x, 1);
    if (step >= 3 && step - 3 <= n - 2)
        _mm_storeu_pd (out[step - 3], _mm256_extractf128_pd (upperLanes, 1));
    if (step == n)
        _mm_storeu_pd (lastLower, _mm256_castpd256_pd128 (upperLanes));
    if (step == 1)
    {
        const __m512d first = _mm512_maskz_loadu_pd (0x03, firstLower);
        x = _mm512_mask_permutexvar_pd (x, segmentMask (1), _mm512_set_epi64 (1, 0, 1, 0, 1, 0, 1, 0), first);
    }
    x = _mm512_maskz_permutexvar_pd (0xff, passOn, x);
    if (step + 1 <= n - 1)
        x = _mm512_mask_loadu_pd (x, 0x03, in[step + 1]);
    return x;
}
#endif
} // namespace zo::plugins::zuv::engine::dsp::skewed
