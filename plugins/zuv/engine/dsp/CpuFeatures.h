#pragma once

// What the processor we run on can do beyond the x86-64 baseline, looked up
// once when the library loads. Kernels with a wider version pick it at run
// time, so one build runs everywhere and uses AVX where the CPU and the OS
// have it. ZUV_WIDE_TARGET marks a function compiled for AVX.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
 #define ZUV_WIDE_KERNELS 1
 #define ZUV_WIDE_TARGET [[gnu::target ("avx")]]
#else
 #define ZUV_WIDE_KERNELS 0
 #define ZUV_WIDE_TARGET
#endif

namespace zo::plugins::zuv::dsp
{
bool hasAvx() noexcept;

// Makes hasAvx() answer false from now on (or the truth again), so tests and
// benchmarks can hold the wide kernels against the baseline ones.
void useBaselineOnly (bool baselineOnly) noexcept;
} // namespace zo::plugins::zuv::dsp
