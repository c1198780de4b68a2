#pragma once

#include <algorithm>

#include "plugins/zuv/engine/dsp/DoublePair.h"

#if ZUV_HAS_SSE2
#include <xmmintrin.h>
#endif

namespace zo::plugins::zuv::engine::dsp
{
// The largest of n values (n a multiple of 4) and 0: what folding
// std::max (largest, v[i]) over them from 0 gives, four at a time. max keeps
// the running value for a NaN and for an equal one (0 and -0), so the grouping
// changes nothing; a plain fold would wait for each maximum in turn.
inline float largestFrom0 (const float* v, int n) noexcept
{
#if ZUV_HAS_SSE2
    __m128 largest = _mm_setzero_ps();
    for (int i = 0; i < n; i += 4)
        largest = _mm_max_ps (_mm_loadu_ps (v + i), largest);
    largest = _mm_max_ps (_mm_movehl_ps (largest, largest), largest);
    largest = _mm_max_ss (_mm_shuffle_ps (largest, largest, 1), largest);
    return _mm_cvtss_f32 (largest);
#else
    float largest = 0.0f;
    for (int i = 0; i < n; ++i)
        largest = std::max (largest, v[i]);
    return largest;
#endif
}
} // namespace zo::plugins::zuv::engine::dsp
