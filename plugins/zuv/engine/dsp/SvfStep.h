#pragma once

#include <cmath>

#include "plugins/zuv/engine/dsp/Units.h"

// The two-pole state-variable filter in its trapezoidal (zero-delay feedback)
// form: the coefficients and one sample step. Every filter in the engine, the
// detector bands, the cut cascades and the detector's high- and low-pass,
// runs on these.
namespace zo::plugins::zuv::engine::dsp
{
// g = tan(pi f / rate): the prewarped cutoff.
inline double svfWarp (double hz, double sampleRate) noexcept
{
    return std::tan (pi * hz / sampleRate);
}

// a1 = 1 / (1 + g (g + k)) for damping k = 1/Q; a2 = g a1 and a3 = g a2 follow.
inline double svfA1 (double g, double k) noexcept
{
    return 1.0 / (1.0 + g * (g + k));
}

struct SvfCoefficients
{
    double a1 = 0, a2 = 0, a3 = 0;

    static SvfCoefficients make (double g, double k) noexcept
    {
        const double a1 = svfA1 (g, k);
        const double a2 = g * a1;
        return { a1, a2, g * a2 };
    }
};

template <typename T>
struct SvfOutputs
{
    T bandPass, lowPass;
};

// One sample through the filter (states s1, s2), in the textbook order.
template <typename T>
inline SvfOutputs<T> svfStep (T x, T a1, T a2, T a3, T& s1, T& s2) noexcept
{
    const T u = x - s2;
    const T bp = a1 * s1 + a2 * u;
    const T lp = s2 + a2 * s1 + a3 * u;
    s1 = bp + bp - s1;
    s2 = lp + lp - s2;
    return { bp, lp };
}

// The same step rearranged for long cascades: with w = a1 s1 - a2 s2 the band
// pass is a2 x + w, and s2 + a2 s1 + a3 (x - s2) is s2 + g bp (a2 = g a1,
// a3 = g a2). Returns w, from which a cascade forms its output with one
// multiply and one add, keeping the chain from filter to filter short.
template <typename T>
inline T svfStepShared (T x, T a1, T a2, T g, T& s1, T& s2) noexcept
{
    const T w = a1 * s1 - a2 * s2;
    const T bp = a2 * x + w;
    const T lp = s2 + g * bp;
    s1 = bp + bp - s1;
    s2 = lp + lp - s2;
    return w;
}
} // namespace zo::plugins::zuv::engine::dsp
