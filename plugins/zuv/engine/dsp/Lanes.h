#pragma once

#include <cstdint>
#include <cstring>

// Four floats (or 32-bit integers) side by side: the width every x86-64 CPU
// has, so each operation, comparison and select below maps onto one SSE2
// instruction in any build (eight where a function is built for AVX; a
// baseline function would take those apart lane by lane). Comparisons give
// masks (all bits set where true); selects are bit operations.
// The eight-lane helpers are for functions built for AVX; how a baseline
// build would pass such a vector between files never matters here.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace zo::plugins::zuv::engine::dsp::lanes
{
inline constexpr int width = 4;
typedef float F4 __attribute__ ((vector_size (width * sizeof (float))));
typedef std::int32_t I4 __attribute__ ((vector_size (width * sizeof (std::int32_t))));

// Eight, for functions built for AVX.
typedef float F8 __attribute__ ((vector_size (2 * width * sizeof (float))));
typedef std::int32_t I8 __attribute__ ((vector_size (2 * width * sizeof (std::int32_t))));

template <typename F>
struct MaskOf;
template <>
struct MaskOf<F4>
{
    using type = I4;
};
template <>
struct MaskOf<F8>
{
    using type = I8;
};

template <typename T>
[[gnu::always_inline]] inline T load (const void* p) noexcept
{
    T v;
    std::memcpy (&v, p, sizeof v);
    return v;
}

template <typename T>
[[gnu::always_inline]] inline void store (void* p, T v) noexcept
{
    std::memcpy (p, &v, sizeof v);
}

template <typename F = F4>
[[gnu::always_inline]] inline F splat (float x) noexcept
{
    return F {} + x;
}

// m ? a : b, lane by lane (a and b floats or masks).
template <typename M, typename T>
[[gnu::always_inline]] inline T select (M m, T a, T b) noexcept
{
    return (T) (((M) a & m) | ((M) b & ~m));
}

template <typename F>
[[gnu::always_inline]] inline F absolute (F x) noexcept
{
    using M = typename MaskOf<F>::type;
    return (F) ((M) x & 0x7fffffff);
}

// The larger and the smaller, as std::max and std::min take them (b < a ? ...).
template <typename F>
[[gnu::always_inline]] inline F largest (F a, F b) noexcept
{
    return select (a < b, b, a);
}

template <typename F>
[[gnu::always_inline]] inline F smallest (F a, F b) noexcept
{
    return select (b < a, b, a);
}

template <typename M>
[[gnu::always_inline]] inline bool any (M m) noexcept
{
    std::int32_t bits = 0;
    for (int lane = 0; lane < (int) (sizeof (M) / sizeof (std::int32_t)); ++lane)
        bits |= m[lane];
    return bits != 0;
}

// True when every one of n floats (n a multiple of four) compares equal to
// 0, as std::all_of with == would find (so -0 counts as 0).
[[gnu::always_inline]] inline bool allZero (const float* x, int n) noexcept
{
    I4 any {};
    for (int i = 0; i < n; i += width)
        any |= load<F4> (x + i) != 0.0f;
    return ! lanes::any (any);
}

// True when a[i] == b[i] for all n (a multiple of four), as std::equal finds.
[[gnu::always_inline]] inline bool allEqual (const float* a, const float* b, int n) noexcept
{
    I4 differ {};
    for (int i = 0; i < n; i += width)
        differ |= load<F4> (a + i) != load<F4> (b + i);
    return ! lanes::any (differ);
}

// A bell's linear gain A = 10^(dB/40) as 2^x = 2^n 2^f: n is x rounded to a
// whole number (put into the exponent's bits), 2^f (|f| <= 1/2) the Taylor
// series to the sixth power, within 2e-7 of it. For 0 to -126 dB.
[[gnu::always_inline]] inline F4 bellAmplitudes (F4 db) noexcept
{
    constexpr float log2Of10Over40 = 3.32192809489f / 40.0f;
    const F4 x = largest (db * log2Of10Over40, splat (-126.0f));
    // Adding and taking away 1.5 * 2^23 rounds to a whole number.
    const F4 n = (x + 12582912.0f) - 12582912.0f;
    const F4 f = x - n;
    const F4 p = 1.0f
        + f
            * (0.693147181f
               + f * (0.240226507f + f * (0.0555041087f + f * (0.00961812911f + f * (0.00133335581f + f * 0.000154035304f)))));
    return (F4) ((I4) p + __builtin_convertvector(n, I4) * (1 << 23));
}

// 10 log10 (power) for powers from 1e-30 up (smaller ones read as 1e-30):
// the exponent's bits give the whole octaves, and ln m of the mantissa
// m in [1, 2) comes from t = (m - 1) / (m + 1) as 2 (t + t^3/3 + t^5/5 + t^7/7),
// within 1e-4 dB.
[[gnu::always_inline]] inline F4 powerDecibels (F4 power) noexcept
{
    const I4 bits = (I4) largest (power, splat (1.0e-30f));
    const F4 octaves = __builtin_convertvector(((bits >> 23) & 255) - 127, F4);
    const F4 m = (F4) ((bits & 0x7fffff) | 0x3f800000);
    const F4 t = (m - 1.0f) / (m + 1.0f), t2 = t * t;
    const F4 ln = 2.0f * t * (1.0f + t2 * (1.0f / 3.0f + t2 * (0.2f + t2 * (1.0f / 7.0f))));
    constexpr float decibelsPerOctave = 3.01029995664f, decibelsPerNat = 4.34294481903f;
    return octaves * decibelsPerOctave + ln * decibelsPerNat;
}
} // namespace zo::plugins::zuv::engine::dsp::lanes

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
