#include "plugins/zuv/engine/Fft.h"

#include "plugins/zuv/engine/dsp/Units.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace zo::plugins::zuv
{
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

    // Four butterflies at a time once the half-length is a multiple of four.
    typedef float Four __attribute__ ((vector_size (16)));
    auto load = [] (const float* p) { Four v; std::memcpy (&v, p, sizeof v); return v; };
    auto store = [] (float* p, Four v) { std::memcpy (p, &v, sizeof v); };
    for (int half = firstHalf; half < n; half *= 2)
    {
        const float* wr = twiddleRe.data() + half - 1;
        const float* wi = twiddleIm.data() + half - 1;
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
                continue;
            }
            for (int j = 0; j < half; j += 4)
            {
                const Four xr = load (br + j), xi = load (bi + j), cr = load (wr + j), ci = load (wi + j);
                const Four vr = xr * cr - xi * ci;
                const Four vi = xr * ci + xi * cr;
                const Four ur = load (ar + j), ui = load (ai + j);
                store (ar + j, ur + vr);
                store (ai + j, ui + vi);
                store (br + j, ur - vr);
                store (bi + j, ui - vi);
            }
        }
    }
}
} // namespace zo::plugins::zuv
