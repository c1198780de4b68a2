#include "plugins/zuv/engine/Fft.h"

#include <cmath>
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
            const double angle = -3.14159265358979323846 * j / half;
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

    for (int half = 1; half < n; half *= 2)
    {
        const float* __restrict wr = twiddleRe.data() + half - 1;
        const float* __restrict wi = twiddleIm.data() + half - 1;
        for (int start = 0; start < n; start += 2 * half)
        {
            float* __restrict ar = re + start;
            float* __restrict ai = im + start;
            float* __restrict br = re + start + half;
            float* __restrict bi = im + start + half;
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
    }
}
} // namespace zo::plugins::zuv
