#pragma once

#include "plugins/zuv/engine/dsp/CpuFeatures.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Holds the engine's wider kernels against the baseline ones: a render made
// with each kernel set this CPU has must equal the reference (made with the
// baseline kernels) bit for bit with the baseline and AVX kernels, and within
// fusedTolerance with the fused ones, which only round differently.
namespace zuvtest
{
// -120 dBFS: far below what anyone hears, far above a fused multiply-add's
// rounding, and far below what a wrong coefficient or state would leave.
constexpr double fusedTolerance = 1.0e-6;

// What render() gives with the kernels held at most at the given set.
template <typename Render>
std::vector<float> renderWith (zo::plugins::zuv::dsp::KernelSet most, Render&& render)
{
    using namespace zo::plugins::zuv::dsp;
    limitKernels (most);
    auto output = render();
    limitKernels (KernelSet::fused);
    return output;
}

template <typename Render>
void expectEveryKernelSetMatches (const std::vector<float>& reference, Render&& render, const std::string& what)
{
    using namespace zo::plugins::zuv::dsp;
    struct Set { KernelSet set; const char* name; };
    for (auto [set, name] : { Set { KernelSet::baseline, "baseline" }, Set { KernelSet::wide, "AVX" }, Set { KernelSet::fused, "AVX with FMA" } })
    {
        if ((set == KernelSet::wide && ! hasAvx()) || (set == KernelSet::fused && ! hasFma()))
            continue;
        const auto output = renderWith (set, render);
        ASSERT_EQ (output.size(), reference.size()) << what << ", " << name;
        if (set != KernelSet::fused)
        {
            const auto differs = std::mismatch (output.begin(), output.end(), reference.begin());
            EXPECT_EQ (differs.first, output.end()) << what << ", " << name << " kernels: first differing sample at "
                                                    << (differs.first - output.begin());
            continue;
        }
        double largest = 0.0;
        for (size_t i = 0; i < output.size(); ++i)
            largest = std::max (largest, std::abs ((double) output[i] - (double) reference[i]));
        EXPECT_LT (largest, fusedTolerance) << what << ", " << name << " kernels: largest difference";
    }
}
} // namespace zuvtest
