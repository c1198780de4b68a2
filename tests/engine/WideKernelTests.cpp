// ZUV picks AVX kernels, and fused multiply-adds, where the CPU has them.
// AVX alone must not change a single sample, FMA only the rounding: the
// whole engine, both cut engines, every channel layout, a sidechain that
// plays, pauses in digital silence (so the engine rests and wakes) and plays
// again, rendered with each kernel set and held against the baseline.
#include "plugins/zuv/engine/dsp/CpuFeatures.h"
#include "support/EngineDriver.h"
#include "support/KernelSets.h"
#include "support/Signals.h"

#include <string>

#include <gtest/gtest.h>

using zuvtest::EngineDriver;

TEST (WideKernels, TheWholeEngineRendersAsTheBaseline)
{
    if (! zo::plugins::zuv::engine::dsp::hasAvx())
        GTEST_SKIP() << "this CPU has no AVX: only the baseline kernels run";

    struct Case
    {
        zo::plugins::zuv::engine::Engine engine;
        int channels;
        int midSide;
        float pan;
    };
    using zo::plugins::zuv::engine::Engine;
    const Case cases[] = {
        { Engine::shape, 2, 0, 0.0f }, { Engine::shape, 2, 1, 0.4f },  { Engine::shape, 1, 0, 0.0f },
        { Engine::level, 2, 0, 0.0f }, { Engine::level, 2, 1, -0.5f }, { Engine::level, 1, 0, 0.0f },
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
        auto render = [&] {
            EngineDriver d (48000.0, 480);
            d.params.engine = c.engine;
            d.params.midSide = c.midSide;
            d.params.pan = c.pan;
            d.params.amount = 0.8f;
            std::vector<std::vector<float>> main { pad };
            if (c.channels == 2)
                main.push_back (padRight);
            d.run (main, { kick, kick });
            auto both = main[0];
            if (c.channels == 2)
                both.insert (both.end(), main[1].begin(), main[1].end());
            return both;
        };
        const auto baseline = zuvtest::renderWith (zo::plugins::zuv::engine::dsp::KernelSet::baseline, render);
        zuvtest::expectEveryKernelSetMatches (baseline, render,
                                              "engine " + std::to_string (zo::plugins::zuv::engine::storedIndex (c.engine)) + ", "
                                                  + std::to_string (c.channels) + " channels, mid/side "
                                                  + std::to_string (c.midSide));
        EXPECT_LT (zuvtest::rms (baseline.data() + 1000, 4000), 0.9 * zuvtest::rms (pad.data() + 1000, 4000))
            << "the cut is at work";
    }
}
