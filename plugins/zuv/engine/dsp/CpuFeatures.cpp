#include "plugins/zuv/engine/dsp/CpuFeatures.h"

#include <algorithm>
#include <atomic>

namespace zo::plugins::zuv::engine::dsp
{
namespace
{
KernelSet detectKernels() noexcept
{
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
    // The compiler's check covers the OS side too (XGETBV: the YMM state is saved).
    __builtin_cpu_init();
    if (! __builtin_cpu_supports ("avx"))
        return KernelSet::baseline;
    if (! __builtin_cpu_supports ("fma"))
        return KernelSet::wide;
    return __builtin_cpu_supports ("avx512f") ? KernelSet::fused512 : KernelSet::fused;
#else
    return KernelSet::baseline;
#endif
}

// Set while the library loads, before any audio thread can ask.
const KernelSet available = detectKernels();
std::atomic<KernelSet> limit { allKernels };

KernelSet inUse() noexcept
{
    return std::min (available, limit.load (std::memory_order_relaxed));
}
} // namespace

bool hasAvx() noexcept
{
    return inUse() >= KernelSet::wide;
}

bool hasFma() noexcept
{
    return inUse() >= KernelSet::fused;
}

bool hasAvx512() noexcept
{
    return inUse() == KernelSet::fused512;
}

void limitKernels (KernelSet most) noexcept
{
    limit.store (most, std::memory_order_relaxed);
}
} // namespace zo::plugins::zuv::engine::dsp
