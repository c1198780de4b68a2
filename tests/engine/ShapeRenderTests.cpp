// The whole engine on the shape cut (ShapeRenders.h). Each render's hash is
// printed per kernel set, so the output of two builds can be compared bit for
// bit; within a build, the AVX kernels must give the baseline's bits and the
// AVX-512 ones the fused ones' bits.
#include "ShapeRenders.h"
#include "plugins/zuv/engine/dsp/CpuFeatures.h"
#include "support/KernelSets.h"
#include "support/Signals.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zuv = zo::plugins::zuv::engine;

namespace
{
// FNV-1a over the bits of every sample.
std::uint64_t hashOf (const std::vector<float>& samples)
{
    std::uint64_t h = 14695981039346656037ull;
    for (float x : samples)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        for (int i = 0; i < 4; ++i)
        {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
    return h;
}

// The track's channels, then the solved gains after every block, so the
// solver's bits count too.
std::vector<float> renderWithGains (const zuvtest::shape::Case& c)
{
    auto r = zuvtest::shape::render (c);
    r.audio.insert (r.audio.end(), r.gains.begin(), r.gains.end());
    return r.audio;
}
} // namespace

TEST (ShapeRender, EveryKernelSetGivesItsBitsAndTheHashesArePrinted)
{
    using zuv::dsp::KernelSet;
    struct Set
    {
        KernelSet set;
        const char* name;
        bool available;
    };
    const Set sets[] = { { KernelSet::baseline, "baseline", true },
                         { KernelSet::wide, "avx", zuv::dsp::hasAvx() },
                         { KernelSet::fused, "fused", zuv::dsp::hasFma() },
                         { KernelSet::fused512, "avx512", zuv::dsp::hasAvx512() } };
    for (const auto& c : zuvtest::shape::cases)
    {
        if (c.demo)
            continue;
        std::vector<float> outputs[4];
        for (int i = 0; i < 4; ++i)
        {
            if (! sets[i].available)
                continue;
            outputs[i] = zuvtest::renderWith (sets[i].set, [&] { return renderWithGains (c); });
            std::printf ("shape render hash %-40s %-8s %016" PRIx64 "\n", c.name, sets[i].name, hashOf (outputs[i]));
        }
        if (sets[1].available)
            zuvtest::expectSameBits (outputs[1], outputs[0], c.name, "AVX");
        if (sets[3].available)
            zuvtest::expectSameBits (outputs[3], outputs[2], c.name, "AVX-512");
        EXPECT_LT (zuvtest::rms (outputs[0].data() + 5000, 20000), 0.95 * 0.3 / std::sqrt (3.0))
            << c.name << ": the cut is at work";
    }
}
