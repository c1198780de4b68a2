#include "plugins/zuv/engine/level/LevelCascade.h"

#include "plugins/zuv/engine/dsp/CpuFeatures.h"
#include "plugins/zuv/engine/dsp/DoublePair.h"
#include "plugins/zuv/engine/dsp/MidSide.h"
#include "plugins/zuv/engine/dsp/SkewedSteps.h"
#include "plugins/zuv/engine/dsp/SvfStep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#if ZUV_HAS_SSE2
#include <xmmintrin.h>
#endif

#if ZUV_WIDE_KERNELS
#include <immintrin.h>
#endif

namespace zo::plugins::zuv::engine
{
using dsp::DoublePair;

#if ZUV_WIDE_KERNELS
using dsp::skewed::segmentMask;
#endif

void LevelCascade::clear() noexcept
{
    for (int q = 0; q < halfBands; ++q)
        for (int lane = 0; lane < 4; ++lane)
            s1[q][lane] = s2[q][lane] = 0.0;
}

void LevelCascade::switchMode (bool useMidSide) noexcept
{
    if (useMidSide == midSide)
        return;
    for (int j = 0; j < numBands; ++j)
        for (auto* s : { pairOf (s1[j % halfBands], j), pairOf (s2[j % halfBands], j) })
        {
            if (useMidSide)
                dsp::toMidSide (s[0], s[1]).store (s);
            else
                dsp::fromMidSide (s[0], s[1], s[0], s[1]);
        }
    midSide = useMidSide;
}

int LevelCascade::listActiveBands (const float* peak, int channels, int* bands) const noexcept
{
    int numActive = 0;
    for (int j = 0; j < numBands; ++j)
    {
        bool needed = peak[j] > 0.0f;
        for (int c = 0; c < channels && ! needed; ++c)
            needed = pairOf (s1[j % halfBands], j)[c] != 0.0 || pairOf (s2[j % halfBands], j)[c] != 0.0;
        if (needed)
            bands[numActive++] = j;
    }
    return numActive;
}

void LevelCascade::setGains (const float (*gains)[numBands], const float* weightFrom, const float* weightTo, int phase, int n,
                             int channels) noexcept
{
    float weights[2][dsp::tickLength];
    for (int c = 0; c < 2; ++c)
    {
        const float wStep = (weightTo[c] - weightFrom[c]) / (float) dsp::tickLength;
        for (int t = 0; t < n; ++t)
            weights[c][t] = weightFrom[c] + (float) (phase + t + 1) * wStep;
    }

    // A mono track leaves the second lane silent.
    const float secondLane = channels > 1 ? 1.0f : 0.0f;
#if ZUV_WIDE_KERNELS
    if (dsp::hasAvx())
    {
        for (int t = 0; t < n; ++t)
            weights[1][t] *= secondLane;
        if (dsp::hasAvx512())
            setGains512 (gains, weights[0], weights[1], n);
        else
            setGainsWide (gains, weights[0], weights[1], n);
        return;
    }
#endif
    for (int t = 0; t < n; ++t)
    {
        const float w0 = weights[0][t], w1 = weights[1][t] * secondLane;
        const float* g = gains[t];
#if ZUV_HAS_SSE2
        // Four quads at a time: the clipped gains of the lower and upper
        // bands for both channels, transposed into quad order.
        const __m128 one = _mm_set1_ps (1.0f), tiny = _mm_set1_ps (1.0e-6f);
        const __m128 v0 = _mm_set1_ps (w0), v1 = _mm_set1_ps (w1);
        auto clip = [&] (__m128 weight, __m128 gain) {
            const __m128 G = _mm_min_ps (one, _mm_mul_ps (weight, gain)); // std::min (w g, 1), NaN kept
            return _mm_and_ps (G, _mm_cmpgt_ps (G, tiny));
        };
        for (int q = 0; q < halfBands; q += 4)
        {
            const __m128 lower = _mm_loadu_ps (g + q), upper = _mm_loadu_ps (g + halfBands + q);
            __m128 r0 = clip (v0, lower), r1 = clip (v1, lower), r2 = clip (v0, upper), r3 = clip (v1, upper);
            _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
            for (const auto& [row, quad] :
                 { std::pair { r0, q }, std::pair { r1, q + 1 }, std::pair { r2, q + 2 }, std::pair { r3, q + 3 } })
                _mm_storeu_ps (pairGains[t][quad], row);
        }
#else
        for (int j = 0; j < numBands; ++j)
        {
            const float G[2] = { std::min (w0 * g[j], 1.0f), std::min (w1 * g[j], 1.0f) };
            float* pair = pairOf (pairGains[t][j % halfBands], j);
            for (int c = 0; c < 2; ++c)
                pair[c] = G[c] > 1.0e-6f ? G[c] : 0.0f;
        }
#endif
    }
}

// Per band y - G k bp, with the band-pass fed G y. Written as
// (1 - k a2 G) y - k w, the chain from band to band is one multiply and one
// subtract. A mono track runs a silent second lane. The active bands split in
// two: sample t enters the lower half while sample t - 1 passes the upper
// one, so two chains run side by side.
void LevelCascade::run (float* const* main, int channels, int offset, int n, bool apply, const int* bands, int numActive) noexcept
{
    const bool ms = midSide;
    const DoublePair one = DoublePair::splat (1.0), kk = DoublePair::splat (k);
    // Where band j's pair lies in every array of rows (row, lane), worked out
    // by the compiler.
    struct Place
    {
        int row, lane;
    };
    static constexpr auto placeOf = [] {
        std::array<Place, numBands> places {};
        for (int j = 0; j < numBands; ++j)
        {
            const int q = j % halfBands;
            places[(size_t) j] = { q % (halfBands / 2), 4 * (q / (halfBands / 2)) + 2 * (j / halfBands) };
        }
        return places;
    }();
    auto band = [&] (int j, int t, DoublePair& y) {
        const auto [row, lane] = placeOf[(size_t) j];
        const DoublePair G = DoublePair::widen (pairGains[t].rows[row] + lane);
        double* state1At = s1.rows[row] + lane;
        double* state2At = s2.rows[row] + lane;
        DoublePair state1 = DoublePair::load (state1At), state2 = DoublePair::load (state2At);
        const DoublePair w = dsp::svfStepShared (G * y, DoublePair::load (coeffs[coeffA1].rows[row] + lane),
                                                 DoublePair::load (coeffs[coeffA2].rows[row] + lane),
                                                 DoublePair::load (coeffs[coeffG].rows[row] + lane), state1, state2);
        state1.store (state1At);
        state2.store (state2At);
        y = (one - DoublePair::load (coeffs[coeffKA2].rows[row] + lane) * G) * y - kk * w;
    };
    auto input = [&] (int t) {
        const double l = main[0][offset + t], r = channels > 1 ? (double) main[1][offset + t] : 0.0;
        return ms ? dsp::toMidSide (l, r) : DoublePair (l, r);
    };
    auto output = [&] (int t, DoublePair y) {
        if (! apply)
            return;
        double a = y.first(), b = y.second();
        if (ms)
            dsp::fromMidSide (y.first(), y.second(), a, b);
        main[0][offset + t] = (float) a;
        if (channels > 1)
            main[1][offset + t] = (float) b;
    };

    if (dsp::hasAvx512() && numActive == numBands && n >= dsp::skewed::minChunk)
    {
        // Every band running, skewed: the lower half takes sample 0 and the
        // upper half the last sample on the baseline step, as below.
        alignas (16) double in[dsp::tickLength][2], out[dsp::tickLength][2], firstLower[2], lastLower[2];
        for (int t = 0; t < n; ++t)
            input (t).store (in[t]);
        DoublePair lower = DoublePair::load (in[0]);
        for (int j = 0; j < halfBands; ++j)
            band (j, 0, lower);
        lower.store (firstLower);
        runSkewed (in, out, n, firstLower, lastLower);
        DoublePair upper = DoublePair::load (lastLower);
        for (int j = halfBands; j < numBands; ++j)
            band (j, n - 1, upper);
        upper.store (out[n - 1]);
        for (int t = 0; t < n; ++t)
            output (t, DoublePair::load (out[t]));
        return;
    }

    const int split = numActive / 2;
    // With every band running, the halves pair up as the quads hold them.
    const bool wide = ZUV_WIDE_KERNELS && numActive == numBands && dsp::hasFma();
    DoublePair upper;
    for (int t = 0; t <= n; ++t)
    {
        DoublePair lower = t < n ? input (t) : DoublePair();
        if (wide && t > 0 && t < n)
        {
            stepQuads (lower, upper, t);
            output (t - 1, upper);
            upper = lower;
            continue;
        }
        const int lowerCount = t < n ? split : 0;
        const int upperCount = t > 0 ? numActive - split : 0;
        const int paired = std::min (lowerCount, upperCount);
        for (int a = 0; a < paired; ++a)
        {
            band (bands[a], t, lower);
            band (bands[split + a], t - 1, upper);
        }
        for (int a = paired; a < lowerCount; ++a)
            band (bands[a], t, lower);
        for (int a = paired; a < upperCount; ++a)
            band (bands[split + a], t - 1, upper);
        if (t > 0)
            output (t - 1, upper);
        upper = lower;
    }
}

bool LevelCascade::hasRungOut() const noexcept
{
    double largest = 0.0;
    for (int q = 0; q < halfBands; ++q)
        for (int lane = 0; lane < 4; ++lane)
            largest = std::max (largest, std::max (std::abs (s1[q][lane]), std::abs (s2[q][lane])));
    return largest < 1.0e-20;
}

#if ZUV_WIDE_KERNELS
// setGains with AVX: each quad's four lanes (the lower band for both
// channels, the upper band for both) formed in one register. The same clip
// on each lane, so the same gains bit for bit.
ZUV_WIDE_TARGET void LevelCascade::setGainsWide (const float (*gains)[numBands], const float* weights0, const float* weights1,
                                                 int n) noexcept
{
    const __m128 one = _mm_set1_ps (1.0f), tiny = _mm_set1_ps (1.0e-6f);
    for (int t = 0; t < n; ++t)
    {
        const __m128 w = _mm_setr_ps (weights0[t], weights1[t], weights0[t], weights1[t]);
        const float* g = gains[t];
        for (int q = 0; q < halfBands; q += 2)
        {
            // (lower q, upper q, lower q + 1, upper q + 1), then per quad
            // (lower, lower, upper, upper) for the two channels of each band.
            const __m128 lower = _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (g + q)));
            const __m128 upper = _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (g + halfBands + q)));
            const __m128 both = _mm_unpacklo_ps (lower, upper);
            for (const auto& [bands, quad] :
                 { std::pair { _mm_unpacklo_ps (both, both), q }, std::pair { _mm_unpackhi_ps (both, both), q + 1 } })
            {
                // std::min (w g, 1) with NaN kept, and tiny gains set to 0.
                const __m128 G = _mm_min_ps (one, _mm_mul_ps (w, bands));
                _mm_storeu_ps (pairGains[t][quad], _mm_and_ps (G, _mm_cmpgt_ps (G, tiny)));
            }
        }
    }
}

// Every band at once, the lower half on sample t (lanes 0-1) and the upper
// half on sample t - 1 (lanes 2-3): the band step of run() on four lanes, in
// the same order, with fused multiply-adds. The chain from band to band is
// one fused operation; the result differs from the baseline only by rounding.
ZUV_FUSED_TARGET void LevelCascade::stepQuads (DoublePair& lower, DoublePair& upper, int t) noexcept
{
    __m256d y = _mm256_set_m128d (upper.v, lower.v);
    const __m256d one = _mm256_set1_pd (1.0), two = _mm256_set1_pd (2.0), kk = _mm256_set1_pd (k);
#pragma GCC unroll 16
    for (int q = 0; q < halfBands; ++q)
    {
        const __m256d G =
            _mm256_cvtps_pd (_mm_blend_ps (_mm_loadu_ps (pairGains[t][q]), _mm_loadu_ps (pairGains[t - 1][q]), 0b1100));
        const __m256d a1 = _mm256_loadu_pd (coeffs[coeffA1][q]), a2 = _mm256_loadu_pd (coeffs[coeffA2][q]);
        const __m256d g = _mm256_loadu_pd (coeffs[coeffG][q]), kA2 = _mm256_loadu_pd (coeffs[coeffKA2][q]);
        const __m256d state1 = _mm256_loadu_pd (s1[q]), state2 = _mm256_loadu_pd (s2[q]);
        const __m256d x = _mm256_mul_pd (G, y);
        // dsp::svfStepShared, fused.
        const __m256d w = _mm256_fmsub_pd (a1, state1, _mm256_mul_pd (a2, state2));
        const __m256d bp = _mm256_fmadd_pd (a2, x, w);
        const __m256d lp = _mm256_fmadd_pd (g, bp, state2);
        _mm256_storeu_pd (s1[q], _mm256_fmsub_pd (two, bp, state1));
        _mm256_storeu_pd (s2[q], _mm256_fmsub_pd (two, lp, state2));
        y = _mm256_fmsub_pd (_mm256_fnmadd_pd (kA2, G, one), y, _mm256_mul_pd (kk, w));
    }
    lower = DoublePair (_mm256_castpd256_pd128 (y));
    upper = DoublePair (_mm256_extractf128_pd (y, 1));
}

// setGains with AVX-512: two quad rows (16 gains) formed in one register. The
// same clip on each lane, so the same gains bit for bit. (The zero-masked
// forms throughout: GCC 12 warns about the plain ones' undefined source.)
ZUV_FUSED512_TARGET void LevelCascade::setGains512 (const float (*gains)[numBands], const float* weights0, const float* weights1,
                                                    int n) noexcept
{
    const __m512 one = _mm512_set1_ps (1.0f), tiny = _mm512_set1_ps (1.0e-6f);
    // Rows 2p and 2p + 1 as the quads hold them: per row bands r, r + 16,
    // r + 8 and r + 24, each for both channels.
    const __m512i rowPair = _mm512_setr_epi32 (0, 0, 16, 16, 8, 8, 24, 24, 1, 1, 17, 17, 9, 9, 25, 25);
    for (int t = 0; t < n; ++t)
    {
        const __m512 w = _mm512_maskz_broadcast_f32x4 (0xffff, _mm_setr_ps (weights0[t], weights1[t], weights0[t], weights1[t]));
        const __m512 lower = _mm512_loadu_ps (gains[t]), upper = _mm512_loadu_ps (gains[t] + halfBands);
        for (int row = 0; row < halfBands / 2; row += 2)
        {
            const __m512 bands = _mm512_permutex2var_ps (lower, _mm512_add_epi32 (rowPair, _mm512_set1_epi32 (row)), upper);
            // std::min (w g, 1) with NaN kept, and tiny gains set to 0.
            const __m512 G = _mm512_maskz_min_ps (0xffff, one, _mm512_mul_ps (w, bands));
            _mm512_storeu_ps (pairGains[t].rows[row], _mm512_maskz_mov_ps (_mm512_cmp_ps_mask (G, tiny, _CMP_GT_OS), G));
        }
    }
}

// run() with every band, on eight lanes: four segments of eight bands, each
// channel's segment j on sample t - j, so a step's lanes never wait for each
// other; the fused step's operations in its order, so its result bit for bit.
// Steps 1 to n + 1: segments 0 and 1 (the lower half) take samples 1 to
// n - 1, segments 2 and 3 samples 0 to n - 2; firstLower is sample 0 out of
// the lower half, lastLower gets sample n - 1 out of it, and out[0 .. n - 2]
// the cascade's output.
ZUV_FUSED512_TARGET void LevelCascade::runSkewed (const double (*in)[2], double (*out)[2], int n, const double* firstLower,
                                                  double* lastLower) noexcept
{
    constexpr int rows = halfBands / 2;
    const __m512d one = _mm512_set1_pd (1.0), two = _mm512_set1_pd (2.0), kk = _mm512_set1_pd (k);
    // The filter states stay in registers for the whole chunk (16 of the 32);
    // the loops over the rows are unrolled so that they can.
    __m512d states1[rows], states2[rows];
#pragma GCC unroll 8
    for (int i = 0; i < rows; ++i)
    {
        states1[i] = _mm512_loadu_pd (s1.rows[i]);
        states2[i] = _mm512_loadu_pd (s2.rows[i]);
    }
    __m512d y = dsp::skewed::firstInput (in);
    for (int step = 1; step <= n + 1; ++step)
    {
        const __mmask8 valid = dsp::skewed::runningLanes (step, n);
        // Each segment forms its gain from the sample it is on.
        int sampleOf[4];
        for (int segment = 0; segment < 4; ++segment)
            sampleOf[segment] = std::clamp (dsp::skewed::sampleOf (step, segment), 0, n - 1);
#pragma GCC unroll 8
        for (int i = 0; i < rows; ++i)
        {
            // A row's eight gains, each segment's from its sample, widened.
            __m512 rowGains = _mm512_maskz_loadu_ps (segmentMask (0), pairGains[sampleOf[0]].rows[i]);
            for (int segment = 1; segment < 4; ++segment)
                rowGains = _mm512_mask_loadu_ps (rowGains, segmentMask (segment), pairGains[sampleOf[segment]].rows[i]);
            const __m256 low = _mm256_castpd_ps (_mm512_maskz_extractf64x4_pd (0xff, _mm512_castps_pd (rowGains), 0));
            const __m512d G = _mm512_maskz_cvtps_pd (0xff, low);
            const __m512d a1 = _mm512_loadu_pd (coeffs[coeffA1].rows[i]), a2 = _mm512_loadu_pd (coeffs[coeffA2].rows[i]);
            const __m512d g = _mm512_loadu_pd (coeffs[coeffG].rows[i]), kA2 = _mm512_loadu_pd (coeffs[coeffKA2].rows[i]);
            const __m512d state1 = states1[i], state2 = states2[i];
            const __m512d x = _mm512_mul_pd (G, y);
            const __m512d w = _mm512_fmsub_pd (a1, state1, _mm512_mul_pd (a2, state2));
            const __m512d bp = _mm512_fmadd_pd (a2, x, w);
            const __m512d lp = _mm512_fmadd_pd (g, bp, state2);
            states1[i] = _mm512_mask3_fmsub_pd (two, bp, state1, valid);
            states2[i] = _mm512_mask3_fmsub_pd (two, lp, state2, valid);
            y = _mm512_fmsub_pd (_mm512_fnmadd_pd (kA2, G, one), y, _mm512_mul_pd (kk, w));
        }

        y = dsp::skewed::endStep (y, step, n, in, out, firstLower, lastLower);
    }
#pragma GCC unroll 8
    for (int i = 0; i < rows; ++i)
    {
        _mm512_storeu_pd (s1.rows[i], states1[i]);
        _mm512_storeu_pd (s2.rows[i], states2[i]);
    }
}
#else
void LevelCascade::stepQuads (DoublePair&, DoublePair&, int) noexcept { }
void LevelCascade::runSkewed (const double (*)[2], double (*)[2], int, const double*, double*) noexcept { }
void LevelCascade::setGains512 (const float (*)[numBands], const float*, const float*, int) noexcept { }
#endif
} // namespace zo::plugins::zuv::engine
