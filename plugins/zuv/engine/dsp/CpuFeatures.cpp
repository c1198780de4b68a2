#include "plugins/zuv/engine/dsp/CpuFeatures.h"

#include <atomic>

namespace zo::plugins::zuv::dsp
{
namespace
{
bool detectAvx() noexcept
{
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
    // The compiler's check covers the OS side too (XGETBV: the YMM state is saved).
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx");
#else
    return false;
#endif
}

// Set while the library loads, before any audio thread can ask.
const bool avxAvailable = detectAvx();
std::atomic<bool> baselineForced { false };
} // namespace

bool hasAvx() noexcept
{
    return avxAvailable && ! baselineForced.load (std::memory_order_relaxed);
}

void useBaselineOnly (bool baselineOnly) noexcept
{
    baselineForced.store (baselineOnly, std::memory_order_relaxed);
}
} // namespace zo::plugins::zuv::dsp
