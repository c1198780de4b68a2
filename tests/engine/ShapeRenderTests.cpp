// The whole engine on the shape cut through settings that reach every path of
// the bell cascade and its control: left/right and mid/side, mono, block
// sizes from 1 to past a frame, pan, freeze, glides of amount and of the cut
// range, a mode switch while cutting, and a sidechain that plays, rests in
// digital silence and plays again. Each render's hash is printed per kernel
// set, so the output of two builds can be compared bit for bit; within a
// build, the AVX kernels must give the baseline's bits and the AVX-512 ones
// the fused ones' bits.
#include "plugins/zuv/engine/CutEngine.h"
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

namespace zuv = zo::plugins::zuv;

namespace
{
struct Case
{
    const char* name;
    int channels;
    int block;
    bool midSide;
    float pan;
    // Settings that move during the render.
    bool glideAmount, glideRange, freeze, switchMode;
};

const Case cases[] = {
    { "L/R, block 512", 2, 512, false, 0.0f, false, false, false, false },
    { "M/S, block 37, pan", 2, 37, true, 0.3f, false, false, false, false },
    { "L/R, block 1", 2, 1, false, 0.0f, false, false, false, false },
    { "L/R, block 511, amount glides", 2, 511, false, -0.4f, true, false, false, false },
    { "M/S, block 511, range glides", 2, 511, true, 0.0f, false, true, false, false },
    { "L/R, block 4097, freeze", 2, 4097, false, 0.0f, false, false, true, false },
    { "M/S, block 37, freeze and range glides", 2, 37, true, 0.0f, true, true, true, false },
    { "mono, block 511", 1, 511, false, 0.0f, true, false, false, false },
    { "mode switch while cutting, block 64", 2, 64, false, 0.0f, false, false, false, true },
};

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

std::vector<float> render (const Case& c)
{
    const double rate = 48000.0;
    const int n = 72000;
    std::vector<std::vector<float>> main { zuvtest::noise (n, 0.3f, 3) };
    if (c.channels == 2)
        main.push_back (zuvtest::noise (n, 0.3f, 4));
    auto kick = zuvtest::sine (70.0, rate, n, 0.8f);
    auto tone = zuvtest::sine (2500.0, rate, n, 0.3f);
    const auto hats = zuvtest::noise (n, 0.1f, 5);
    for (int t = 0; t < n; ++t)
    {
        // Plays, rests in digital silence for a quarter second, plays again.
        const bool resting = t >= 30000 && t < 42000;
        const float env = (float) ((t % 6000) < 1500);
        kick[(size_t) t] = resting ? 0.0f : kick[(size_t) t] * env + hats[(size_t) t];
        tone[(size_t) t] = resting ? 0.0f : tone[(size_t) t] * (1.0f - env) + hats[(size_t) t];
    }

    std::vector<float> gains;
    zuv::CutEngine engine;
    engine.prepare (rate, c.block);
    zuv::BlockParams p;
    p.amount = 0.8f;
    p.lowCut = 20.0f;
    p.highCut = 20000.0f;
    p.midSide = c.midSide;
    p.pan = c.pan;
    for (int pos = 0; pos < n; pos += c.block)
    {
        const int count = std::min (c.block, n - pos);
        const double at = (double) pos / n;
        if (c.glideAmount)
            p.amount = (float) (at < 0.5 ? 0.2 + 1.6 * at : 1.0 - 1.2 * (at - 0.5));
        if (c.glideRange)
        {
            p.lowCut = (float) (20.0 + 400.0 * at);
            p.highCut = (float) (20000.0 - 15000.0 * at);
        }
        if (c.freeze)
            p.freeze = at > 0.3 && at < 0.7;
        if (c.switchMode)
            p.midSide = at > 0.35;
        float* m[2] = { main[0].data() + pos, c.channels == 2 ? main[1].data() + pos : nullptr };
        const float* s[2] = { kick.data() + pos, tone.data() + pos };
        engine.setParameters (p);
        engine.process (m, c.channels, s, 2, count);
        const float* solved = engine.shape().solvedGains();
        gains.insert (gains.end(), solved, solved + zuv::numBands);
    }
    auto all = main[0];
    if (c.channels == 2)
        all.insert (all.end(), main[1].begin(), main[1].end());
    // The solved gains after every block follow, so the solver's bits count too.
    all.insert (all.end(), gains.begin(), gains.end());
    return all;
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
    for (const auto& c : cases)
    {
        std::vector<float> outputs[4];
        for (int i = 0; i < 4; ++i)
        {
            if (! sets[i].available)
                continue;
            outputs[i] = zuvtest::renderWith (sets[i].set, [&] { return render (c); });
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
