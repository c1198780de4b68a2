// ZUV picks AVX kernels where the CPU has them. They must not change a
// single sample: the whole engine, both cut engines, every channel layout,
// a sidechain that plays, pauses in digital silence (so the engine rests
// and wakes) and plays again, rendered once with the wide kernels and once
// with the baseline ones.
#include "plugins/zuv/engine/dsp/CpuFeatures.h"
#include "support/EngineDriver.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

using zuvtest::EngineDriver;

TEST (WideKernels, TheWholeEngineRendersBitForBitAsTheBaseline)
{
    if (! zo::plugins::zuv::dsp::hasAvx())
        GTEST_SKIP() << "this CPU has no AVX: only the baseline kernels run";

    struct Case { int levelEngine; int channels; int midSide; float pan; };
    const Case cases[] = {
        { 0, 2, 0, 0.0f }, { 0, 2, 1, 0.4f }, { 0, 1, 0, 0.0f },
        { 1, 2, 0, 0.0f }, { 1, 2, 1, -0.5f }, { 1, 1, 0, 0.0f },
    };
    const int n = 24000;
    const auto pad = zuvtest::noise (n, 0.3f, 3);
    const auto padRight = zuvtest::noise (n, 0.3f, 4);
    auto kick = zuvtest::sine (70.0, 48000.0, n, 0.8f);
    const auto hats = zuvtest::noise (n, 0.1f, 5);
    for (int t = 0; t < n; ++t)
    {
        // Plays, rests in digital silence for a quarter second, plays again.
        const bool resting = t >= 8000 && t < 20000;
        kick[(size_t) t] = resting ? 0.0f : kick[(size_t) t] * (float) ((t % 6000) < 1500) + hats[(size_t) t];
    }

    for (const auto& c : cases)
    {
        auto render = [&] (bool baselineOnly) {
            zo::plugins::zuv::dsp::useBaselineOnly (baselineOnly);
            EngineDriver d (48000.0, 480);
            d.params.levelEngine = c.levelEngine;
            d.params.midSide = c.midSide;
            d.params.pan = c.pan;
            d.params.amount = 0.8f;
            std::vector<std::vector<float>> main { pad };
            if (c.channels == 2)
                main.push_back (padRight);
            d.run (main, { kick, kick });
            zo::plugins::zuv::dsp::useBaselineOnly (false);
            return main;
        };
        const auto baseline = render (true), wide = render (false);
        for (int ch = 0; ch < c.channels; ++ch)
        {
            int first = 0;
            while (first < n && wide[(size_t) ch][(size_t) first] == baseline[(size_t) ch][(size_t) first])
                ++first;
            EXPECT_EQ (first, n) << "engine " << c.levelEngine << ", " << c.channels << " channels, mid/side "
                                 << c.midSide << ", channel " << ch << ": first differing sample";
        }
        EXPECT_LT (zuvtest::rms (wide[0].data() + 1000, 4000), 0.9 * zuvtest::rms (pad.data() + 1000, 4000))
            << "the cut is at work";
    }
}
