#pragma once

#include "plugins/zuv/engine/dsp/CpuFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Holds the engine's wider kernels against the baseline ones: a render made
// with each kernel set this CPU has must equal the reference (made with the
// baseline kernels) bit for bit with the baseline and AVX kernels, and within
// fusedTolerance with the fused ones, which only round differently. The
// AVX-512 kernels must equal the fused ones bit for bit.
namespace zuvtest
{
// -120 dBFS: far below what anyone hears, far above a fused multiply-add's
// rounding, and far below what a wrong coefficient or state would leave.
constexpr double fusedTolerance = 1.0e-6;
// The bell cascade runs in single precision: there a fused multiply-add's
// single rounding (2^-24 of the value) passes through 32 bells and their
// states, a few 1e-6 at cuts far deeper than the engine asks. -100 dBFS:
// still far below hearing and far below a wrong coefficient.
constexpr double fusedFloatTolerance = 1.0e-5;

// What render() gives with the kernels held at most at the given set.
template <typename Render>
auto renderWith (zo::plugins::zuv::engine::dsp::KernelSet most, Render&& render)
{
    using namespace zo::plugins::zuv::engine::dsp;
    limitKernels (most);
    auto output = render();
    limitKernels (allKernels);
    return output;
}

inline void expectSameBits (const std::vector<float>& output, const std::vector<float>& wanted, const std::string& what,
                            const char* name)
{
    ASSERT_EQ (output.size(), wanted.size()) << what << ", " << name;
    const auto differs = std::mismatch (output.begin(), output.end(), wanted.begin(),
                                        [] (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; });
    EXPECT_EQ (differs.first, output.end()) << what << ", " << name << " kernels: first differing value at "
                                            << (differs.first - output.begin());
}

template <typename Render>
void expectEveryKernelSetMatches (const std::vector<float>& reference, Render&& render, const std::string& what,
                                  double tolerance = fusedTolerance)
{
    using namespace zo::plugins::zuv::engine::dsp;
    auto expectSameBits = [&] (const std::vector<float>& output, const std::vector<float>& wanted, const char* name) {
        zuvtest::expectSameBits (output, wanted, what, name);
    };
    struct Set
    {
        KernelSet set;
        const char* name;
    };
    for (auto [set, name] : { Set { KernelSet::baseline, "baseline" }, Set { KernelSet::wide, "AVX" } })
        if (set != KernelSet::wide || hasAvx())
            expectSameBits (renderWith (set, render), reference, name);
    if (! hasFma())
        return;
    const auto fused = renderWith (KernelSet::fused, render);
    ASSERT_EQ (fused.size(), reference.size()) << what << ", AVX with FMA";
    double largest = 0.0;
    for (size_t i = 0; i < fused.size(); ++i)
        largest = std::max (largest, std::abs ((double) fused[i] - (double) reference[i]));
    EXPECT_LT (largest, tolerance) << what << ", AVX with FMA kernels: largest difference";
    if (hasAvx512())
        expectSameBits (renderWith (KernelSet::fused512, render), fused, "AVX-512");
}
} // namespace zuvtest
