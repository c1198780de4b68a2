#include "plugins/zuv/engine/Fft.h"

#include "plugins/zuv/engine/dsp/CpuFeatures.h"
#include "plugins/zuv/engine/dsp/Units.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace zo::plugins::zuv::engine
{
namespace
{
// The radix-2 stages from half-length firstHalf on, Width butterflies at a
// time once the half-length allows it. Every width does the same arithmetic
// on each element, so every width gives the same transform bit for bit.
// One stage's butterflies over one group, as many at a time as V holds.
template <typename V>
[[gnu::always_inline]] inline void butterflies (float* ar, float* ai, float* br, float* bi, const float* wr, const float* wi,
                                                int half) noexcept
{
    constexpr int lanes = (int) (sizeof (V) / sizeof (float));
    for (int j = 0; j < half; j += lanes)
    {
        V xr, xi, cr, ci, ur, ui;
        std::memcpy (&xr, br + j, sizeof (V));
        std::memcpy (&xi, bi + j, sizeof (V));
        std::memcpy (&cr, wr + j, sizeof (V));
        std::memcpy (&ci, wi + j, sizeof (V));
        std::memcpy (&ur, ar + j, sizeof (V));
        std::memcpy (&ui, ai + j, sizeof (V));
        const V vr = xr * cr - xi * ci;
        const V vi = xr * ci + xi * cr;
        const V sumR = ur + vr, sumI = ui + vi, diffR = ur - vr, diffI = ui - vi;
        std::memcpy (ar + j, &sumR, sizeof (V));
        std::memcpy (ai + j, &sumI, sizeof (V));
        std::memcpy (br + j, &diffR, sizeof (V));
        std::memcpy (bi + j, &diffI, sizeof (V));
    }
}

typedef float Four __attribute__ ((vector_size (16)));
typedef float Eight __attribute__ ((vector_size (32)));

// The radix-2 stages from half-length firstHalf on, Wide butterflies at a
// time once the half-length allows it. Every width does the same arithmetic
// on each element, so every width gives the same transform bit for bit.
template <typename Wide>
[[gnu::always_inline]] inline void butterflyStages (float* re, float* im, const float* twiddleRe, const float* twiddleIm, int n,
                                                    int firstHalf) noexcept
{
    constexpr int width = (int) (sizeof (Wide) / sizeof (float));
    for (int half = firstHalf; half < n; half *= 2)
    {
        const float* wr = twiddleRe + half - 1;
        const float* wi = twiddleIm + half - 1;
        for (int start = 0; start < n; start += 2 * half)
        {
            float* ar = re + start;
            float* ai = im + start;
            float* br = re + start + half;
            float* bi = im + start + half;
            if (half < 4) // only in transforms of fewer than 8 points
            {
                for (int j = 0; j < half; ++j)
                {
                    const float vr = br[j] * wr[j] - bi[j] * wi[j];
                    const float vi = br[j] * wi[j] + bi[j] * wr[j];
                    const float ur = ar[j], ui = ai[j];
                    ar[j] = ur + vr;
                    ai[j] = ui + vi;
                    br[j] = ur - vr;
                    bi[j] = ui - vi;
                }
            }
            else if (half < width)
                butterflies<Four> (ar, ai, br, bi, wr, wi, half);
            else
                butterflies<Wide> (ar, ai, br, bi, wr, wi, half);
        }
    }
}

#if ZUV_WIDE_KERNELS
ZUV_WIDE_TARGET void wideStages (float* re, float* im, const float* twiddleRe, const float* twiddleIm, int n,
                                 int firstHalf) noexcept
{
    butterflyStages<Eight> (re, im, twiddleRe, twiddleIm, n, firstHalf);
}
#endif
} // namespace

Fft::Fft (int order) : n (1 << order)
{
    for (int i = 0; i < n; ++i)
    {
        int reversed = 0;
        for (int b = 0; b < order; ++b)
            reversed |= ((i >> b) & 1) << (order - 1 - b);
        if (reversed > i)
        {
            swaps.push_back (i);
            swaps.push_back (reversed);
        }
    }

    const int quarter = n / 4, quarterBits = order - 2;
    for (int a = 0; a < quarter; ++a)
    {
        int reversed = 0;
        for (int b = 0; b < quarterBits; ++b)
            reversed |= ((a >> b) & 1) << (quarterBits - 1 - b);
        quarterReversed.push_back (reversed);
    }

    twiddleRe.resize ((size_t) n);
    twiddleIm.resize ((size_t) n);
    for (int half = 1; half < n; half *= 2)
        for (int j = 0; j < half; ++j)
        {
            const double angle = -dsp::pi * j / half;
            twiddleRe[(size_t) (half - 1 + j)] = (float) std::cos (angle);
            twiddleIm[(size_t) (half - 1 + j)] = (float) std::sin (angle);
        }
}

void Fft::forward (float* re, float* im) const noexcept
{
    for (size_t s = 0; s < swaps.size(); s += 2)
    {
        std::swap (re[swaps[s]], re[swaps[s + 1]]);
        std::swap (im[swaps[s]], im[swaps[s + 1]]);
    }

    // The first two stages together: radix-4 butterflies whose twiddles are 1 and -i.
    int firstHalf = 1;
    if (n >= 4)
    {
        for (int i = 0; i < n; i += 4)
        {
            const float r0 = re[i] + re[i + 1], i0 = im[i] + im[i + 1];
            const float r1 = re[i] - re[i + 1], i1 = im[i] - im[i + 1];
            const float r2 = re[i + 2] + re[i + 3], i2 = im[i + 2] + im[i + 3];
            const float r3 = re[i + 2] - re[i + 3], i3 = im[i + 2] - im[i + 3];
            re[i] = r0 + r2;
            im[i] = i0 + i2;
            re[i + 2] = r0 - r2;
            im[i + 2] = i0 - i2;
            re[i + 1] = r1 + i3; // r1 + (-i)(r3 + i i3)
            im[i + 1] = i1 - r3;
            re[i + 3] = r1 - i3;
            im[i + 3] = i1 + r3;
        }
        firstHalf = 4;
    }

    laterStages (re, im, firstHalf);
}

void Fft::laterStages (float* re, float* im, int firstHalf) const noexcept
{
#if ZUV_WIDE_KERNELS
    if (dsp::hasAvx())
    {
        wideStages (re, im, twiddleRe.data(), twiddleIm.data(), n, firstHalf);
        return;
    }
#endif
    butterflyStages<Four> (re, im, twiddleRe.data(), twiddleIm.data(), n, firstHalf);
}

void Fft::forward (const float* inRe, const float* inIm, float* re, float* im) const noexcept
{
    const int quarter = n / 4;
    if (quarter < 4)
    {
        std::memcpy (re, inRe, sizeof (float) * (size_t) n);
        std::memcpy (im, inIm, sizeof (float) * (size_t) n);
        forward (re, im);
        return;
    }
    // Group m of the first two stages reads the input at a, a + n/2, a + n/4
    // and a + 3n/4, where a is m with its bits reversed: four consecutive a
    // at a time, their groups written through a 4 x 4 transpose.
    auto transposeAndStore = [this] (float* out, int a, Four k0, Four k1, Four k2, Four k3) {
        const Four t0 = __builtin_shufflevector (k0, k1, 0, 4, 1, 5), t1 = __builtin_shufflevector (k0, k1, 2, 6, 3, 7);
        const Four t2 = __builtin_shufflevector (k2, k3, 0, 4, 1, 5), t3 = __builtin_shufflevector (k2, k3, 2, 6, 3, 7);
        const Four rows[4] = { __builtin_shufflevector (t0, t2, 0, 1, 4, 5), __builtin_shufflevector (t0, t2, 2, 3, 6, 7),
                               __builtin_shufflevector (t1, t3, 0, 1, 4, 5), __builtin_shufflevector (t1, t3, 2, 3, 6, 7) };
        for (int j = 0; j < 4; ++j)
            std::memcpy (out + 4 * quarterReversed[(size_t) (a + j)], &rows[j], sizeof (Four));
    };
    auto load = [] (const float* p) {
        Four v;
        std::memcpy (&v, p, sizeof v);
        return v;
    };
    for (int a = 0; a < quarter; a += 4)
    {
        const Four x0r = load (inRe + a), x1r = load (inRe + a + 2 * quarter);
        const Four x2r = load (inRe + a + quarter), x3r = load (inRe + a + 3 * quarter);
        const Four x0i = load (inIm + a), x1i = load (inIm + a + 2 * quarter);
        const Four x2i = load (inIm + a + quarter), x3i = load (inIm + a + 3 * quarter);
        // The radix-4 butterflies of forward(), on four groups.
        const Four r0 = x0r + x1r, i0 = x0i + x1i;
        const Four r1 = x0r - x1r, i1 = x0i - x1i;
        const Four r2 = x2r + x3r, i2 = x2i + x3i;
        const Four r3 = x2r - x3r, i3 = x2i - x3i;
        transposeAndStore (re, a, r0 + r2, r1 + i3, r0 - r2, r1 - i3);
        transposeAndStore (im, a, i0 + i2, i1 - r3, i0 - i2, i1 + r3);
    }
    laterStages (re, im, 4);
}
} // namespace zo::plugins::zuv::engine
