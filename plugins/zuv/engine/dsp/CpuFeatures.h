#pragma once

// What the processor we run on can do beyond the x86-64 baseline, looked up
// once when the library loads. Kernels with a wider version pick it at run
// time, so one build runs everywhere and uses AVX (and fused multiply-add,
// and AVX-512) where the CPU and the OS have it. ZUV_WIDE_TARGET marks a
// function compiled for AVX, ZUV_FUSED_TARGET one compiled for AVX with FMA,
// ZUV_FUSED512_TARGET one compiled for AVX-512F with FMA.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define ZUV_WIDE_KERNELS 1
#define ZUV_WIDE_TARGET [[gnu::target ("avx")]]
#define ZUV_FUSED_TARGET [[gnu::target ("avx,fma")]]
#define ZUV_FUSED512_TARGET [[gnu::target ("avx512f,fma")]]
#else
#define ZUV_WIDE_KERNELS 0
#define ZUV_WIDE_TARGET
#define ZUV_FUSED_TARGET
#define ZUV_FUSED512_TARGET
#endif

namespace zo::plugins::zuv::engine::dsp
{
// The kernel sets, each a superset of the one before. The AVX kernels give
// the baseline's result bit for bit; the fused ones round once where the
// baseline rounds twice (a difference far below the last bit of a float).
// The AVX-512 kernels give the fused ones' result bit for bit: the same
// operations in the same order, on eight lanes, with the cascades skewed so
// that the lanes work on different samples.
enum class KernelSet
{
    baseline,
    wide,
    fused,
    fused512
};
inline constexpr KernelSet allKernels = KernelSet::fused512;

bool hasAvx() noexcept;
// AVX and FMA both.
bool hasFma() noexcept;
// AVX-512F (with FMA).
bool hasAvx512() noexcept;

// Holds the kernels at most at the given set from now on (allKernels gives
// back everything the CPU has), so tests and benchmarks can hold the wider
// kernels against the baseline ones.
void limitKernels (KernelSet most) noexcept;
} // namespace zo::plugins::zuv::engine::dsp
