#include "plugins/zuv/engine/dsp/CpuFeatures.h"
#include "plugins/zuv/engine/dsp/Lanes.h"
#include "plugins/zuv/engine/dsp/TickClock.h"
#include "plugins/zuv/engine/shape/BellLanes.h"

#include <cstring>

// One source for every kernel set, written over a lane type: two halves of
// four on the baseline, one AVX register elsewhere. Built for FMA, the
// compiler fuses products into adds; elsewhere nothing is fused, so the
// baseline and the AVX kernels give the same bits. The vector helpers below
// never cross this file, so how a baseline build would pass an AVX-sized
// vector between files does not matter here.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace zo::plugins::zuv::engine::bellLanes
{
namespace
{
// The eight lanes as one vector of the compiler's (one AVX register in the
// AVX functions), and as two halves of four for the baseline, where every
// operation, select and lane move on four is one SSE2 instruction (the
// compiler would move eight-lane vectors' lanes through memory there).
struct Eight
{
    using V = dsp::lanes::F8;
    using M = dsp::lanes::I8;
    typedef double Pairs __attribute__ ((vector_size (sizeof (V))));

    [[gnu::always_inline]] static V load (const float* p) noexcept { return dsp::lanes::load<V> (p); }
    [[gnu::always_inline]] static void store (float* p, V v) noexcept { dsp::lanes::store (p, v); }
    [[gnu::always_inline]] static M bits (V v) noexcept { return (M) v; }
    [[gnu::always_inline]] static V floats (M m) noexcept { return (V) m; }
    [[gnu::always_inline]] static V lanes (float a, float b, float c, float d, float e, float f, float g, float h) noexcept
    {
        return V { a, b, c, d, e, f, g, h };
    }
    [[gnu::always_inline]] static M masks (int a, int b, int c, int d, int e, int f, int g, int h) noexcept
    {
        return M { a, b, c, d, e, f, g, h };
    }
    // A sample's pair moved as one 64-bit value, so the compiler broadcasts it
    // instead of assembling the vector through memory.
    [[gnu::always_inline]] static V pairEverywhere (const float* pair) noexcept
    {
        double both;
        std::memcpy (&both, pair, sizeof both);
        return (V) Pairs { both, both, both, both };
    }
    [[gnu::always_inline]] static V pairFirst (const float* pair) noexcept
    {
        double both;
        std::memcpy (&both, pair, sizeof both);
        return (V) Pairs { both, 0.0, 0.0, 0.0 };
    }
    // Every segment's lanes to the next segment's, the pair into segment 0's.
    [[gnu::always_inline]] static V shiftIn (V y, V pair) noexcept
    {
        return __builtin_shufflevector (y, pair, 8, 9, 0, 1, 2, 3, 4, 5);
    }
    [[gnu::always_inline]] static void lastPair (V y, float* out) noexcept
    {
        out[0] = y[width - 2];
        out[1] = y[width - 1];
    }
};

struct TwoFours
{
    using F4 = dsp::lanes::F4;
    using I4 = dsp::lanes::I4;

    struct V
    {
        F4 lo, hi;
        [[gnu::always_inline]] friend V operator+ (V a, V b) noexcept { return { a.lo + b.lo, a.hi + b.hi }; }
        [[gnu::always_inline]] friend V operator- (V a, V b) noexcept { return { a.lo - b.lo, a.hi - b.hi }; }
        [[gnu::always_inline]] friend V operator* (V a, V b) noexcept { return { a.lo * b.lo, a.hi * b.hi }; }
        [[gnu::always_inline]] friend V operator+ (float a, V b) noexcept { return { a + b.lo, a + b.hi }; }
        [[gnu::always_inline]] friend V operator- (float a, V b) noexcept { return { a - b.lo, a - b.hi }; }
    };
    struct M
    {
        I4 lo, hi;
        [[gnu::always_inline]] friend M operator& (M a, M b) noexcept { return { a.lo & b.lo, a.hi & b.hi }; }
        [[gnu::always_inline]] friend M operator| (M a, M b) noexcept { return { a.lo | b.lo, a.hi | b.hi }; }
        [[gnu::always_inline]] friend M operator~(M a) noexcept { return { ~a.lo, ~a.hi }; }
        [[gnu::always_inline]] friend M operator>> (M a, int n) noexcept { return { a.lo >> n, a.hi >> n }; }
        [[gnu::always_inline]] friend M operator- (M a, int n) noexcept { return { a.lo - n, a.hi - n }; }
        [[gnu::always_inline]] friend M operator- (int n, M a) noexcept { return { n - a.lo, n - a.hi }; }
    };

    [[gnu::always_inline]] static V load (const float* p) noexcept
    {
        return { dsp::lanes::load<F4> (p), dsp::lanes::load<F4> (p + 4) };
    }
    [[gnu::always_inline]] static void store (float* p, V v) noexcept
    {
        dsp::lanes::store (p, v.lo);
        dsp::lanes::store (p + 4, v.hi);
    }
    [[gnu::always_inline]] static M bits (V v) noexcept { return { (I4) v.lo, (I4) v.hi }; }
    [[gnu::always_inline]] static V floats (M m) noexcept { return { (F4) m.lo, (F4) m.hi }; }
    [[gnu::always_inline]] static V lanes (float a, float b, float c, float d, float e, float f, float g, float h) noexcept
    {
        return { F4 { a, b, c, d }, F4 { e, f, g, h } };
    }
    [[gnu::always_inline]] static M masks (int a, int b, int c, int d, int e, int f, int g, int h) noexcept
    {
        return { I4 { a, b, c, d }, I4 { e, f, g, h } };
    }
    [[gnu::always_inline]] static V pairEverywhere (const float* pair) noexcept
    {
        const F4 x = { pair[0], pair[1], pair[0], pair[1] };
        return { x, x };
    }
    [[gnu::always_inline]] static V pairFirst (const float* pair) noexcept
    {
        return { F4 { pair[0], pair[1], 0.0f, 0.0f }, F4 {} };
    }
    [[gnu::always_inline]] static V shiftIn (V y, V pair) noexcept
    {
        return { __builtin_shufflevector (pair.lo, y.lo, 0, 1, 4, 5), __builtin_shufflevector (y.lo, y.hi, 2, 3, 4, 5) };
    }
    [[gnu::always_inline]] static void lastPair (V y, float* out) noexcept
    {
        out[0] = y.hi[2];
        out[1] = y.hi[3];
    }
};

// m ? a : b lane by lane, as bit operations (a vector ?: would be taken
// apart lane by lane where the target has no blend).
template <typename L>
[[gnu::always_inline]] inline typename L::V select (typename L::M m, typename L::V a, typename L::V b) noexcept
{
    return L::floats ((L::bits (a) & m) | (L::bits (b) & ~m));
}

// One step: bell r of every segment, r = 0 to 7, each lane on its own sample.
// The output is formed as c0 x + m1 w (w = a1 s1 - a2 s2), so the chain from
// bell to bell is one multiply and one add. Lanes outside `active` keep their
// states (a segment before its first or after its last sample of the chunk).
template <typename L, bool ramp, bool masked>
[[gnu::always_inline]] inline typename L::V bellsOfAStep (Bells& b, typename L::V x, typename L::V offset,
                                                          typename L::M active) noexcept
{
    using V = typename L::V;
    // Rolled: unrolled, the compiler hoists all eight rows' work ahead of the
    // chain from bell to bell and spills most of it.
#pragma GCC unroll 1
    for (int r = 0; r < rows; ++r)
    {
        const V g = L::load (b.g[r]);
        V m1 = L::load (b.m1[r]), a1 = L::load (b.a1[r]), a2, c0;
        if constexpr (ramp)
        {
            m1 = m1 + offset * L::load (b.dm1[r]);
            a1 = a1 + offset * L::load (b.da1[r]);
            a2 = g * a1;
            c0 = 1.0f + m1 * a2;
        }
        else
        {
            a2 = L::load (b.a2[r]);
            c0 = L::load (b.c0[r]);
        }
        const V s1 = L::load (b.s1[r]), s2 = L::load (b.s2[r]);
        const V w = a1 * s1 - a2 * s2;
        const V bp = a2 * x + w;
        const V lp = s2 + g * bp;
        V next1 = bp + bp - s1, next2 = lp + lp - s2;
        if constexpr (masked)
        {
            next1 = select<L> (active, next1, s1);
            next2 = select<L> (active, next2, s2);
        }
        L::store (b.s1[r], next1);
        L::store (b.s2[r], next2);
        x = c0 * x + m1 * w;
    }
    return x;
}

// Steps 0 to n + 2: at step t segment j takes sample t - j from segment j - 1
// (segment 0 from the input), and segment 3 hands out sample t - 3.
template <typename L, bool ramp>
[[gnu::always_inline]] inline void cascade (Bells& b, const float (*in)[2], float (*out)[2], int n, int position) noexcept
{
    using V = typename L::V;
    using M = typename L::M;
    const V segment = L::lanes (0, 0, 1, 1, 2, 2, 3, 3);
    const M segmentIndex = L::masks (0, 0, 1, 1, 2, 2, 3, 3);
    V y {};
    for (int step = 0; step < n + segments - 1; ++step)
    {
        const V x = L::shiftIn (y, step < n ? L::pairFirst (in[step]) : V {});
        V offset {};
        if constexpr (ramp)
        {
            // Tick position - 31 of each lane's sample, at most 0 (landed).
            const V p = (float) (position + step - (dsp::tickLength - 1)) - segment;
            // min (p, 0), from the sign bit: integer shifts and ands are one
            // instruction on every set, a float comparison of eight lanes is not.
            offset = L::floats (L::bits (p) & (L::bits (p) >> 31));
        }
        if (step >= segments - 1 && step < n)
        {
            y = bellsOfAStep<L, ramp, false> (b, x, offset, M {});
        }
        else
        {
            // 0 <= sample < n, from sign bits.
            const M sample = step - segmentIndex;
            y = bellsOfAStep<L, ramp, true> (b, x, offset, ~(sample >> 31) & ((sample - n) >> 31));
        }
        if (step >= segments - 1)
            L::lastPair (y, out[step - (segments - 1)]);
    }
}

// Every row on the same sample, the time loop outside: the rows are
// independent, so the step of one overlaps the steps of the others. The same
// formula and order as bellsOfAStep.
template <typename L>
[[gnu::always_inline]] inline void open (Bells& b, const float (*in)[2], int n) noexcept
{
    using V = typename L::V;
    V a1[rows], a2[rows], g[rows], s1[rows], s2[rows];
    for (int r = 0; r < rows; ++r)
    {
        a1[r] = L::load (b.a1[r]);
        a2[r] = L::load (b.a2[r]);
        g[r] = L::load (b.g[r]);
        s1[r] = L::load (b.s1[r]);
        s2[r] = L::load (b.s2[r]);
    }
    for (int t = 0; t < n; ++t)
    {
        const V x = L::pairEverywhere (in[t]);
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
        L::store (b.s1[r], s1[r]);
        L::store (b.s2[r], s2[r]);
    }
}

void cascadeBaseline (Bells& b, const float (*in)[2], float (*out)[2], int n, int position, bool ramp) noexcept
{
    ramp ? cascade<TwoFours, true> (b, in, out, n, position) : cascade<TwoFours, false> (b, in, out, n, position);
}

void openBaseline (Bells& b, const float (*in)[2], int n) noexcept
{
    open<TwoFours> (b, in, n);
}

#if ZUV_WIDE_KERNELS
ZUV_WIDE_TARGET void cascadeAvx (Bells& b, const float (*in)[2], float (*out)[2], int n, int position, bool ramp) noexcept
{
    ramp ? cascade<Eight, true> (b, in, out, n, position) : cascade<Eight, false> (b, in, out, n, position);
}

ZUV_WIDE_TARGET void openAvx (Bells& b, const float (*in)[2], int n) noexcept
{
    open<Eight> (b, in, n);
}

ZUV_FUSED_TARGET void cascadeFused (Bells& b, const float (*in)[2], float (*out)[2], int n, int position, bool ramp) noexcept
{
    ramp ? cascade<Eight, true> (b, in, out, n, position) : cascade<Eight, false> (b, in, out, n, position);
}

ZUV_FUSED_TARGET void openFused (Bells& b, const float (*in)[2], int n) noexcept
{
    open<Eight> (b, in, n);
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
} // namespace zo::plugins::zuv::engine::bellLanes
