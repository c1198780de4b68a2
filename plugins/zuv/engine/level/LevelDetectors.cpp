// The level bank's detectors on AVX and AVX-512. This file is compiled
// without contracting a multiply and an add into one (see the engine's
// CMakeLists): AVX-512 has fused multiply-adds, and one here would round
// differently from the baseline loop.
#include "plugins/zuv/engine/level/LevelBank.h"

#include "plugins/zuv/engine/dsp/CpuFeatures.h"

#if ZUV_WIDE_KERNELS
#include <immintrin.h>
#endif

namespace zo::plugins::zuv::engine
{
#if ZUV_WIDE_KERNELS
// runDetectorBands on eight bands per register, for CPUs without AVX-512: the
// same operations on the same values in the same order, so the same gains and
// states bit for bit. Sixteen registers hold the states of half the bands, so
// each half runs through the sub-chunk on its own, states in registers.
ZUV_WIDE_TARGET void LevelBank::runDetectorsWide (const DetectorSamples& in, int n, float* peak) noexcept
{
    constexpr int lanes = 8, regs = 2, half = lanes * regs;
    const __m256 att = _mm256_set1_ps (attackCoeff), rel = _mm256_set1_ps (releaseCoeff);
    const __m256 smoothing = _mm256_set1_ps (envSmoothCoeff), kDetector = _mm256_set1_ps (kf);
    const __m256 magnitude = _mm256_castsi256_ps (_mm256_set1_epi32 (0x7fffffff));
    for (int first = 0; first < numBands; first += half)
    {
        __m256 z1[regs], z2[regs], en[regs], sm[regs], top[regs], c1[regs], c2[regs], c3[regs], on[regs], held[regs];
        for (int i = 0; i < regs; ++i)
        {
            const int j = first + lanes * i;
            z1[i] = _mm256_loadu_ps (s1.data() + j);
            z2[i] = _mm256_loadu_ps (s2.data() + j);
            en[i] = _mm256_loadu_ps (env.data() + j);
            sm[i] = _mm256_loadu_ps (smoothedEnv.data() + j);
            top[i] = _mm256_setzero_ps();
            c1[i] = _mm256_loadu_ps (a1f.data() + j);
            c2[i] = _mm256_loadu_ps (a2f.data() + j);
            c3[i] = _mm256_loadu_ps (a3f.data() + j);
            on[i] = _mm256_loadu_ps (enabled.data() + j);
            held[i] = _mm256_loadu_ps (heldEnv.data() + j);
        }
        for (int t = 0; t < n; ++t)
        {
            const __m256 x = _mm256_set1_ps (in.x[t]), d = _mm256_set1_ps (in.depth[t]);
            const __m256 h = _mm256_set1_ps (in.held[t]), live = _mm256_set1_ps (in.live[t]);
#pragma GCC unroll 2
            for (int i = 0; i < regs; ++i)
            {
                // dsp::svfStep
                const __m256 u = _mm256_sub_ps (x, z2[i]);
                const __m256 bp = _mm256_add_ps (_mm256_mul_ps (c1[i], z1[i]), _mm256_mul_ps (c2[i], u));
                const __m256 lp = _mm256_add_ps (_mm256_add_ps (z2[i], _mm256_mul_ps (c2[i], z1[i])), _mm256_mul_ps (c3[i], u));
                z1[i] = _mm256_sub_ps (_mm256_add_ps (bp, bp), z1[i]);
                z2[i] = _mm256_sub_ps (_mm256_add_ps (lp, lp), z2[i]);
                // std::abs clears the sign bit; e > en is false for a NaN, as in the loop: the release then.
                // (The choice by masks: GCC 12 turns a blend with AVX alone into scalar code.)
                const __m256 e = _mm256_and_ps (_mm256_mul_ps (kDetector, bp), magnitude);
                const __m256 attacking = _mm256_cmp_ps (e, en[i], _CMP_GT_OQ);
                const __m256 follow = _mm256_or_ps (_mm256_and_ps (attacking, att), _mm256_andnot_ps (attacking, rel));
                en[i] = _mm256_add_ps (en[i], _mm256_mul_ps (_mm256_sub_ps (e, en[i]), follow));
                sm[i] = _mm256_add_ps (sm[i], _mm256_mul_ps (_mm256_sub_ps (en[i], sm[i]), smoothing));
                const __m256 gain = _mm256_mul_ps (_mm256_mul_ps (d, on[i]),
                                                   _mm256_add_ps (_mm256_mul_ps (live, sm[i]), _mm256_mul_ps (h, held[i])));
                _mm256_storeu_ps (gains[t] + first + lanes * i, gain);
                // peak < gain ? gain : peak, which is what max gives with gain first (NaN too).
                top[i] = _mm256_max_ps (gain, top[i]);
            }
        }
        for (int i = 0; i < regs; ++i)
        {
            const int j = first + lanes * i;
            _mm256_storeu_ps (s1.data() + j, z1[i]);
            _mm256_storeu_ps (s2.data() + j, z2[i]);
            _mm256_storeu_ps (env.data() + j, en[i]);
            _mm256_storeu_ps (smoothedEnv.data() + j, sm[i]);
            _mm256_storeu_ps (peak + j, top[i]);
        }
    }
}

// runDetectorBands on sixteen bands per register: the same operations on the
// same values in the same order, so the same gains and states bit for bit.
// Every state, coefficient and peak stays in a register for the whole
// sub-chunk instead of going through memory at each sample.
ZUV_FUSED512_TARGET void LevelBank::runDetectors512 (const DetectorSamples& in, int n, float* peak) noexcept
{
    constexpr int lanes = 16, regs = numBands / lanes;
    __m512 z1[regs], z2[regs], en[regs], sm[regs], top[regs], c1[regs], c2[regs], c3[regs], on[regs], held[regs];
    for (int i = 0; i < regs; ++i)
    {
        z1[i] = _mm512_loadu_ps (s1.data() + lanes * i);
        z2[i] = _mm512_loadu_ps (s2.data() + lanes * i);
        en[i] = _mm512_loadu_ps (env.data() + lanes * i);
        sm[i] = _mm512_loadu_ps (smoothedEnv.data() + lanes * i);
        top[i] = _mm512_setzero_ps();
        c1[i] = _mm512_loadu_ps (a1f.data() + lanes * i);
        c2[i] = _mm512_loadu_ps (a2f.data() + lanes * i);
        c3[i] = _mm512_loadu_ps (a3f.data() + lanes * i);
        on[i] = _mm512_loadu_ps (enabled.data() + lanes * i);
        held[i] = _mm512_loadu_ps (heldEnv.data() + lanes * i);
    }
    const __m512 att = _mm512_set1_ps (attackCoeff), rel = _mm512_set1_ps (releaseCoeff);
    const __m512 smoothing = _mm512_set1_ps (envSmoothCoeff), kDetector = _mm512_set1_ps (kf);

    for (int t = 0; t < n; ++t)
    {
        const __m512 x = _mm512_set1_ps (in.x[t]), d = _mm512_set1_ps (in.depth[t]);
        const __m512 h = _mm512_set1_ps (in.held[t]), live = _mm512_set1_ps (in.live[t]);
#pragma GCC unroll 2
        for (int i = 0; i < regs; ++i)
        {
            // dsp::svfStep
            const __m512 u = _mm512_sub_ps (x, z2[i]);
            const __m512 bp = _mm512_add_ps (_mm512_mul_ps (c1[i], z1[i]), _mm512_mul_ps (c2[i], u));
            const __m512 lp = _mm512_add_ps (_mm512_add_ps (z2[i], _mm512_mul_ps (c2[i], z1[i])), _mm512_mul_ps (c3[i], u));
            z1[i] = _mm512_sub_ps (_mm512_add_ps (bp, bp), z1[i]);
            z2[i] = _mm512_sub_ps (_mm512_add_ps (lp, lp), z2[i]);
            // e > en is false for a NaN, as in the loop: the release then.
            const __m512 e = _mm512_abs_ps (_mm512_mul_ps (kDetector, bp));
            const __m512 follow = _mm512_mask_blend_ps (_mm512_cmp_ps_mask (e, en[i], _CMP_GT_OQ), rel, att);
            en[i] = _mm512_add_ps (en[i], _mm512_mul_ps (_mm512_sub_ps (e, en[i]), follow));
            sm[i] = _mm512_add_ps (sm[i], _mm512_mul_ps (_mm512_sub_ps (en[i], sm[i]), smoothing));
            const __m512 gain =
                _mm512_mul_ps (_mm512_mul_ps (d, on[i]), _mm512_add_ps (_mm512_mul_ps (live, sm[i]), _mm512_mul_ps (h, held[i])));
            _mm512_storeu_ps (gains[t] + lanes * i, gain);
            // peak < gain ? gain : peak, which is what max gives with gain first
            // (NaN too). The zero-masked form: GCC 12 warns about the plain
            // one's undefined source.
            top[i] = _mm512_maskz_max_ps (0xffff, gain, top[i]);
        }
    }
    for (int i = 0; i < regs; ++i)
    {
        _mm512_storeu_ps (s1.data() + lanes * i, z1[i]);
        _mm512_storeu_ps (s2.data() + lanes * i, z2[i]);
        _mm512_storeu_ps (env.data() + lanes * i, en[i]);
        _mm512_storeu_ps (smoothedEnv.data() + lanes * i, sm[i]);
        _mm512_storeu_ps (peak + lanes * i, top[i]);
    }
}
#else
void LevelBank::runDetectorsWide (const DetectorSamples&, int, float*) noexcept { }
void LevelBank::runDetectors512 (const DetectorSamples&, int, float*) noexcept { }
#endif
} // namespace zo::plugins::zuv::engine
