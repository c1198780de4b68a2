#include "plugins/zuv/engine/dsp/CpuFeatures.h"
#include "plugins/zuv/engine/dsp/TickClock.h"
#include "plugins/zuv/engine/shape/BellLanes.h"

#include <cstring>

// One source for every kernel set: the vector type below becomes two SSE2
// registers or one AVX register, depending on the function it lands in. Built
// for FMA, the compiler fuses products into adds; elsewhere nothing is fused,
// so the baseline and the AVX kernels give the same bits.
// The vector helpers below never cross this file, so how a baseline build
// would pass an AVX-sized vector between files does not matter here.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace zo::plugins::zuv::bellLanes
{
namespace
{
typedef float V __attribute__ ((vector_size (width * sizeof (float))));
typedef int Mask __attribute__ ((vector_size (width * sizeof (int))));
typedef double Pairs __attribute__ ((vector_size (width * sizeof (float))));

[[gnu::always_inline]] inline V load (const float* p) noexcept
{
    V v;
    std::memcpy (&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void store (float* p, V v) noexcept
{
    std::memcpy (p, &v, sizeof v);
}

// m ? a : b lane by lane, as bit operations (a vector ?: would be taken
// apart lane by lane where the target has no blend).
[[gnu::always_inline]] inline V select (Mask m, V a, V b) noexcept
{
    return (V) (((Mask) a & m) | ((Mask) b & ~m));
}

// A sample's pair in every segment's lanes, or in segment 0's alone: moved as
// one 64-bit value, so the compiler broadcasts it instead of assembling the
// vector through memory.
[[gnu::always_inline]] inline V pairEverywhere (const float* pair) noexcept
{
    double both;
    std::memcpy (&both, pair, sizeof both);
    return (V) Pairs { both, both, both, both };
}

[[gnu::always_inline]] inline V pairFirst (const float* pair) noexcept
{
    double both;
    std::memcpy (&both, pair, sizeof both);
    return (V) Pairs { both, 0.0, 0.0, 0.0 };
}

// One step: bell r of every segment, r = 0 to 7, each lane on its own sample.
// The output is formed as c0 x + m1 w (w = a1 s1 - a2 s2), so the chain from
// bell to bell is one multiply and one add. Lanes outside `active` keep their
// states (a segment before its first or after its last sample of the chunk).
template <bool ramp, bool masked>
[[gnu::always_inline]] inline V bellsOfAStep (Bells& b, V x, V offset, Mask active) noexcept
{
    // Rolled: unrolled, the compiler hoists all eight rows' work ahead of the
    // chain from bell to bell and spills most of it.
#pragma GCC unroll 1
    for (int r = 0; r < rows; ++r)
    {
        const V g = load (b.g[r]);
        V m1 = load (b.m1[r]), a1 = load (b.a1[r]), a2, c0;
        if constexpr (ramp)
        {
            m1 = m1 + offset * load (b.dm1[r]);
            a1 = a1 + offset * load (b.da1[r]);
            a2 = g * a1;
            c0 = 1.0f + m1 * a2;
        }
        else
        {
            a2 = load (b.a2[r]);
            c0 = load (b.c0[r]);
        }
        const V s1 = load (b.s1[r]), s2 = load (b.s2[r]);
        const V w = a1 * s1 - a2 * s2;
        const V bp = a2 * x + w;
        const V lp = s2 + g * bp;
        V next1 = bp + bp - s1, next2 = lp + lp - s2;
        if constexpr (masked)
        {
            next1 = select (active, next1, s1);
            next2 = select (active, next2, s2);
        }
        store (b.s1[r], next1);
        store (b.s2[r], next2);
        x = c0 * x + m1 * w;
    }
    return x;
}

// Steps 0 to n + 2: at step t segment j takes sample t - j from segment j - 1
// (segment 0 from the input), and segment 3 hands out sample t - 3.
template <bool ramp>
[[gnu::always_inline]] inline void cascade (Bells& b, const float (*in)[2], float (*out)[2], int n, int position) noexcept
{
    const V segment = { 0, 0, 1, 1, 2, 2, 3, 3 };
    const Mask segmentIndex = { 0, 0, 1, 1, 2, 2, 3, 3 };
    V y {};
    for (int step = 0; step < n + segments - 1; ++step)
    {
        const V next = step < n ? pairFirst (in[step]) : V {};
        const V x = __builtin_shufflevector (y, next, 8, 9, 0, 1, 2, 3, 4, 5);
        V offset {};
        if constexpr (ramp)
        {
            // Tick position - 31 of each lane's sample, at most 0 (landed).
            const V p = (float) (position + step - (dsp::tickLength - 1)) - segment;
            // min (p, 0), from the sign bit: integer shifts and ands are one
            // instruction on every set, a float comparison of eight lanes is not.
            offset = (V) ((Mask) p & ((Mask) p >> 31));
        }
        if (step >= segments - 1 && step < n)
        {
            y = bellsOfAStep<ramp, false> (b, x, offset, Mask {});
        }
        else
        {
            // 0 <= sample < n, from sign bits.
            const Mask sample = step - segmentIndex;
            y = bellsOfAStep<ramp, true> (b, x, offset, ~(sample >> 31) & ((sample - n) >> 31));
        }
        if (step >= segments - 1)
        {
            out[step - (segments - 1)][0] = y[width - 2];
            out[step - (segments - 1)][1] = y[width - 1];
        }
    }
}

// Every row on the same sample, the time loop outside: the rows are
// independent, so the step of one overlaps the steps of the others. The same
// formula and order as bellsOfAStep.
[[gnu::always_inline]] inline void open (Bells& b, const float (*in)[2], int n) noexcept
{
    V a1[rows], a2[rows], g[rows], s1[rows], s2[rows];
    for (int r = 0; r < rows; ++r)
    {
        a1[r] = load (b.a1[r]);
        a2[r] = load (b.a2[r]);
        g[r] = load (b.g[r]);
        s1[r] = load (b.s1[r]);
        s2[r] = load (b.s2[r]);
    }
    for (int t = 0; t < n; ++t)
    {
        const V x = pairEverywhere (in[t]);
        for (int r = 0; r < rows; ++r)
        {
            const V w = a1[r] * s1[r] - a2[r] * s2[r];
            const V bp = a2[r] * x + w;
            const V lp = s2[r] + g[r] * bp;
            s1[r] = bp + bp - s1[r];
            s2[r] = lp + lp - s2[r];
        }
    }
    for (int r = 0; r < rows; ++r)
    {
        store (b.s1[r], s1[r]);
        store (b.s2[r], s2[r]);
    }
}

void cascadeBaseline (Bells& b, const float (*in)[2], float (*out)[2], int n, int position, bool ramp) noexcept
{
    ramp ? cascade<true> (b, in, out, n, position) : cascade<false> (b, in, out, n, position);
}

void openBaseline (Bells& b, const float (*in)[2], int n) noexcept
{
    open (b, in, n);
}

#if ZUV_WIDE_KERNELS
ZUV_WIDE_TARGET void cascadeAvx (Bells& b, const float (*in)[2], float (*out)[2], int n, int position, bool ramp) noexcept
{
    ramp ? cascade<true> (b, in, out, n, position) : cascade<false> (b, in, out, n, position);
}

ZUV_WIDE_TARGET void openAvx (Bells& b, const float (*in)[2], int n) noexcept
{
    open (b, in, n);
}

ZUV_FUSED_TARGET void cascadeFused (Bells& b, const float (*in)[2], float (*out)[2], int n, int position, bool ramp) noexcept
{
    ramp ? cascade<true> (b, in, out, n, position) : cascade<false> (b, in, out, n, position);
}

ZUV_FUSED_TARGET void openFused (Bells& b, const float (*in)[2], int n) noexcept
{
    open (b, in, n);
}
#endif
} // namespace

// The AVX-512 set runs the fused kernels: on eight lanes of floats one AVX
// register holds the whole step.
void runCascade (Bells& bells, const float (*in)[2], float (*out)[2], int n, int position, bool ramp) noexcept
{
#if ZUV_WIDE_KERNELS
    if (dsp::hasFma())
        return cascadeFused (bells, in, out, n, position, ramp);
    if (dsp::hasAvx())
        return cascadeAvx (bells, in, out, n, position, ramp);
#endif
    cascadeBaseline (bells, in, out, n, position, ramp);
}

void runOpen (Bells& bells, const float (*in)[2], int n) noexcept
{
#if ZUV_WIDE_KERNELS
    if (dsp::hasFma())
        return openFused (bells, in, n);
    if (dsp::hasAvx())
        return openAvx (bells, in, n);
#endif
    openBaseline (bells, in, n);
}
} // namespace zo::plugins::zuv::bellLanes
