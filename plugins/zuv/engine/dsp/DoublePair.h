/*
 * Gives filter code one value type that holds two doubles and applies each arithmetic operator to
 * both lanes at once, so the same source builds on SSE2 registers or on plain scalars. Data enters
 * through load, widen or splat and leaves through store, first and second, and both versions keep
 * element 0 in the first lane. The raw register v and the constructor taking one exist only in the
 * SSE2 version, so portable code has to stay with the shared names.
 */
#pragma once

// Two doubles processed together: the two channels of the cut filters run
// as one SSE2 register where the target has it (every x86-64 CPU does).
#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define ZUV_HAS_SSE2 1
#else
#define ZUV_HAS_SSE2 0
#endif

namespace zo::plugins::zuv::engine::dsp
{
#if ZUV_HAS_SSE2
struct DoublePair
{
    __m128d v;

    DoublePair() noexcept : v (_mm_setzero_pd()) { }
    explicit DoublePair (__m128d x) noexcept : v (x) { }
    // _mm_set_pd takes the high lane first; swapping the arguments puts a in the low lane, where
    // load puts p[0] and first() looks.
    DoublePair (double a, double b) noexcept : v (_mm_set_pd (b, a)) { }
    static DoublePair load (const double* p) noexcept { return DoublePair (_mm_loadu_pd (p)); }
    // Two floats, widened (exactly).
    static DoublePair widen (const float* p) noexcept
    {
        // Reads just the eight bytes of the two floats, so p may point at the last pair of an
        // array; a four-float load would run past it.
        return DoublePair (_mm_cvtps_pd (_mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (p)))));
    }
    static DoublePair splat (double x) noexcept { return DoublePair (_mm_set1_pd (x)); }
    void store (double* p) const noexcept { _mm_storeu_pd (p, v); }
    double first() const noexcept { return _mm_cvtsd_f64 (v); }
    // Copies the high lane down, because _mm_cvtsd_f64 reads the low one.
    double second() const noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }

    friend DoublePair operator+ (DoublePair a, DoublePair b) noexcept { return DoublePair (_mm_add_pd (a.v, b.v)); }
    friend DoublePair operator- (DoublePair a, DoublePair b) noexcept { return DoublePair (_mm_sub_pd (a.v, b.v)); }
    friend DoublePair operator* (DoublePair a, DoublePair b) noexcept { return DoublePair (_mm_mul_pd (a.v, b.v)); }
    friend DoublePair operator/ (DoublePair a, DoublePair b) noexcept { return DoublePair (_mm_div_pd (a.v, b.v)); }
};
#else
struct DoublePair
{
    double a = 0, b = 0;

    DoublePair() noexcept = default;
    DoublePair (double x, double y) noexcept : a (x), b (y) { }
    static DoublePair load (const double* p) noexcept { return { p[0], p[1] }; }
    static DoublePair widen (const float* p) noexcept { return { p[0], p[1] }; }
    static DoublePair splat (double x) noexcept { return { x, x }; }
    void store (double* p) const noexcept
    {
        p[0] = a;
        p[1] = b;
    }
    double first() const noexcept { return a; }
    double second() const noexcept { return b; }

    friend DoublePair operator+ (DoublePair x, DoublePair y) noexcept { return { x.a + y.a, x.b + y.b }; }
    friend DoublePair operator- (DoublePair x, DoublePair y) noexcept { return { x.a - y.a, x.b - y.b }; }
    friend DoublePair operator* (DoublePair x, DoublePair y) noexcept { return { x.a * y.a, x.b * y.b }; }
    friend DoublePair operator/ (DoublePair x, DoublePair y) noexcept { return { x.a / y.a, x.b / y.b }; }
};
#endif
} // namespace zo::plugins::zuv::engine::dsp
