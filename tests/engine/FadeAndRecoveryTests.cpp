/*
 * Pins down what the engine does at its transitions and on broken input: crossfades between
 * engines, the fade into audition, the bypass fade, and blocks or sidechains holding NaN, infinity
 * or huge samples. The tests hand track and sidechain to EngineDriver::run, which overwrites the
 * track buffers in place, so a buffer that is used again carries the last output unless it is
 * refilled. Fades advance with the samples processed, which is why block sizes are chosen so that
 * a fade can be read at a known fraction. The bypass test uses BypassMixer alone, with its dry
 * copy taken before each blend.
 */
#include "plugins/zuv/engine/BypassMixer.h"
#include "support/EngineDriver.h"
#include "support/Signals.h"

#include <gtest/gtest.h>
#include <numbers>

using namespace zo::plugins::zuv::engine;
using zuvtest::EngineDriver;

namespace
{
std::vector<std::vector<float>> silence (int channels, int n)
{
    return std::vector<std::vector<float>> ((size_t) channels, std::vector<float> ((size_t) n, 0.0f));
}
} // namespace

TEST (EngineCrossfade, SwitchingTwiceWithinTenMillisecondsReversesWithoutAJump)
{
    EngineDriver d (48000.0, 48);
    d.params.engine = Engine::shape;
    auto block = silence (2, 48);
    // The sidechain list is empty because only the fade's position matters here. At 48 kHz a block
    // of 48 samples is 1 ms.
    d.run (block, {});
    EXPECT_FALSE (d.engine.isCrossfading());

    d.params.engine = Engine::level;
    d.run (block, {});
    d.run (block, {}); // 2 ms into a 10 ms fade
    ASSERT_TRUE (d.engine.isCrossfading());
    const float before = d.engine.crossfadePosition();
    // Two blocks are 96 of the fade's 480 samples, so the position is 0.2.
    EXPECT_NEAR (before, 96.0f / 480.0f, 1e-4f);

    d.params.engine = Engine::shape;
    // The parameters are set without running audio, so the position read next comes from the
    // reversal alone: 0.2 of the way to level becomes 0.8 of the way to shape.
    d.engine.setParameters (d.params);
    EXPECT_NEAR (d.engine.crossfadePosition(), 1.0f - before, 1e-5f) << "reversed from where it stood";
    EXPECT_TRUE (d.engine.isCrossfading());

    int blocks = 0;
    // Only 0.2 of the way is left, yet it is spread over a full 480 samples, hence 10 blocks and
    // not 2. The limit of 100 keeps a fade that does not end from hanging the test.
    while (d.engine.isCrossfading() && blocks < 100)
    {
        d.run (block, {});
        ++blocks;
    }
    EXPECT_EQ (blocks, 10) << "the reversed fade takes 10 ms again";
}

TEST (EngineCrossfade, OutputMovesSmoothlyFromOneEngineToTheOther)
{
    EngineDriver d;
    d.params.engine = Engine::shape;
    d.params.amount = 0.8f;
    const int n = 48000;
    const auto tone = zuvtest::sine (300.0, 48000.0, n, 0.5f);
    const auto side = zuvtest::sine (300.0, 48000.0, n, 0.5f);
    // One tone is split in two halves, so its phase runs on across the switch and the join adds no
    // step of its own.
    std::vector<std::vector<float>> first { std::vector<float> (tone.begin(), tone.begin() + n / 2) };
    d.run (first, { std::vector<float> (side.begin(), side.begin() + n / 2) });

    d.params.engine = Engine::level;
    std::vector<std::vector<float>> second { std::vector<float> (tone.begin() + n / 2, tone.end()) };
    d.run (second, { std::vector<float> (side.begin() + n / 2, side.end()) });

    // No step larger than the tone itself can make from one sample to the next.
    const float maxStep = 0.5f * 2.0f * std::numbers::pi_v<float> * 300.0f / 48000.0f;
    // The seam between the last sample before the switch and the first one after it counts too; a
    // jump at the switch would show here.
    float worst = std::abs (second[0][0] - first[0].back());
    // 960 samples are 20 ms, the whole 10 ms fade and as much again after it.
    for (int i = 1; i < 960; ++i)
        worst = std::max (worst, std::abs (second[0][(size_t) i] - second[0][(size_t) i - 1]));
    EXPECT_LT (worst, maxStep * 1.05f);
}

TEST (Audition, FadesInOverTenMillisecondsAndThenReplacesTheTrack)
{
    for (Engine engine : allEngines)
    {
        // Blocks of 120 samples are a quarter of the 480-sample fade, so four of them complete it
        // exactly.
        EngineDriver d (48000.0, 120);
        d.params.engine = engine;
        d.params.lowCut = 200.0f;
        d.params.highCut = 5000.0f;
        auto track = silence (2, 120);
        const std::vector<float> side (120, 0.0f);
        d.run (track, { side, side });

        d.params.audition = 1;
        d.run (track, { side, side });
        EXPECT_NEAR (d.engine.auditionPosition(), 0.25f, 1e-4f) << "120 of 480 samples";
        for (int i = 0; i < 3; ++i)
            d.run (track, { side, side });
        EXPECT_FLOAT_EQ (d.engine.auditionPosition(), 1.0f);

        // Fully on: the track is replaced by the filtered sidechain, and not cut.
        const int n = 24000;
        auto tone = zuvtest::sine (1000.0, 48000.0, n, 0.5f);
        auto lowHum = zuvtest::sine (50.0, 48000.0, n, 0.5f);
        std::vector<std::vector<float>> main { tone, tone };
        d.run (main, { lowHum, lowHum });
        // Only the second half is measured, once the filters have settled. The 1 kHz track has an
        // RMS near 0.35, far above either limit, so any real remainder of it would fail the check.
        const double heard = zuvtest::rms (main[0].data() + n / 2, n / 2);
        // Both paths are 12 dB per octave below the low cut; the level bands' skirts sum a little higher.
        const double allowed = engine == Engine::level ? 0.3 : 0.1;
        EXPECT_LT (heard, allowed * zuvtest::rms (lowHum.data(), n))
            << "50 Hz lies below the 200 Hz low cut, engine " << storedIndex (engine);

        // The run above wrote its output into main, so the track needs fresh buffers.
        std::vector<std::vector<float>> main2 { tone, tone };
        auto mid = zuvtest::sine (1000.0, 48000.0, n, 0.5f);
        d.run (main2, { mid, mid });
        EXPECT_GT (zuvtest::rms (main2[0].data() + n / 2, n / 2), 0.05) << "1 kHz passes, engine " << storedIndex (engine);
    }
}

TEST (Audition, MonoSidechainUnderAStereoTrackIsHeardOnBothChannels)
{
    EngineDriver d;
    d.params.engine = Engine::shape;
    d.params.audition = 1;
    d.engine.prepare (48000.0, 512);
    const int n = 4800;
    auto main = silence (2, n);
    d.run (main, { zuvtest::noise (n, 0.5f, 7) });
    // Compared for exact equality: both outputs must carry the same signal, not merely a similar
    // one.
    EXPECT_EQ (main[0], main[1]);
    // The track is silent, so whatever is heard comes from the sidechain.
    EXPECT_GT (zuvtest::rms (main[0].data() + n / 2, n / 2), 0.01);
}

TEST (Audition, LevelAuditionPeaksAtMostTwelveDecibelsAboveTheBand)
{
    EngineDriver d;
    d.params.engine = Engine::level;
    d.params.audition = 1;
    d.engine.prepare (48000.0, 512);
    const int n = 24000;
    for (double hz : { 100.0, 1000.0, 8000.0 })
    {
        auto main = silence (1, n);
        d.run (main, { zuvtest::sine (hz, 48000.0, n, 0.1f) });
        // A sine of amplitude 0.1 has an RMS of 0.1 / sqrt(2), so this is the steady gain from
        // sidechain to output.
        const double gain = zuvtest::rms (main[0].data() + n / 2, n / 2) / (0.1 / std::sqrt (2.0));
        // 12 dB is a factor of 10^(12/20) = 3.9811, with 5 % of leeway. The lower bound after it
        // keeps a silent output from passing.
        EXPECT_LE (gain, 3.9811 * 1.05) << hz;
        EXPECT_GT (gain, 0.1) << hz;
    }
    EXPECT_LE (d.engine.level().auditionNorm(), 0.25f);
}

TEST (Bypass, FadesOverThirtyMilliseconds)
{
    BypassMixer mixer;
    mixer.prepare (48000.0, 720, false);
    std::vector<float> dry (720, 1.0f), wet (720, 0.0f);
    const float* dryPtr[1] = { dry.data() };
    float* wetPtr[1] = { wet.data() };

    // With dry at 1 and wet at 0, each blended sample reads directly as the dry share. The fade is
    // 1440 samples long: the first sample already has 1/1440, the 720th has 0.5.
    mixer.takeDry (dryPtr, 1, 720);
    mixer.blend (wetPtr, 1, 720, true);
    EXPECT_NEAR (wet[719], 0.5f, 1e-4f) << "halfway after 15 ms";
    EXPECT_NEAR (wet[0], 1.0f / 1440.0f, 1e-5f);

    // blend wrote its result into wet, so it has to be cleared before it can stand for the
    // processed signal again.
    std::fill (wet.begin(), wet.end(), 0.0f);
    mixer.takeDry (dryPtr, 1, 720);
    mixer.blend (wetPtr, 1, 720, true);
    EXPECT_FLOAT_EQ (wet[719], 1.0f) << "fully dry after 30 ms";

    // Back on: the processed signal returns over 30 ms.
    std::fill (wet.begin(), wet.end(), 0.0f);
    mixer.takeDry (dryPtr, 1, 720);
    mixer.blend (wetPtr, 1, 720, false);
    EXPECT_NEAR (wet[719], 0.5f, 1e-4f);
}

TEST (Recovery, ANonFiniteMainSampleSilencesThatBlockOnly)
{
    for (Engine engine : allEngines)
    {
        EngineDriver d (48000.0, 256);
        d.params.engine = engine;
        const int n = 256;
        // 100 ms of noise gives filters and detectors a running state, so the bad sample meets an
        // engine at work and not a freshly prepared one.
        std::vector<std::vector<float>> warm { zuvtest::noise (4800, 0.3f, 1), zuvtest::noise (4800, 0.3f, 2) };
        d.run (warm, { zuvtest::noise (4800, 0.3f, 3) });

        // 1e31 is finite but still counts as bad, so a test for finiteness alone would not be
        // enough. The same engine takes all three values in turn and must recover after each.
        for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1.0e31f })
        {
            std::vector<std::vector<float>> block { zuvtest::noise (n, 0.3f, 4), zuvtest::noise (n, 0.3f, 5) };
            // One bad sample in the right channel, 100 samples in, must silence both channels from
            // the block's first sample on.
            block[1][100] = bad;
            d.run (block, { zuvtest::noise (n, 0.3f, 6) });
            for (const auto& ch : block)
                for (float s : ch)
                    ASSERT_EQ (s, 0.0f) << "engine " << storedIndex (engine);

            // A NaN that got into a recursive filter would stay there, so the very next block must
            // be finite and also audible.
            std::vector<std::vector<float>> next { zuvtest::noise (n, 0.3f, 7), zuvtest::noise (n, 0.3f, 8) };
            d.run (next, { zuvtest::noise (n, 0.3f, 9) });
            for (const auto& ch : next)
            {
                for (float s : ch)
                    ASSERT_TRUE (std::isfinite (s));
                EXPECT_GT (zuvtest::rms (ch.data(), n), 0.05);
            }
        }
    }
}

TEST (Recovery, NonFiniteSidechainNeverReachesTheOutput)
{
    EngineDriver d;
    d.params.engine = Engine::level;
    const int n = 4800;
    auto side = zuvtest::noise (n, 0.5f, 1);
    side[10] = std::numeric_limits<float>::quiet_NaN();
    side[2000] = -std::numeric_limits<float>::infinity();
    std::vector<std::vector<float>> main { zuvtest::noise (n, 0.5f, 2), zuvtest::noise (n, 0.5f, 3) };
    d.run (main, { side, side });
    for (const auto& ch : main)
        for (float s : ch)
            ASSERT_TRUE (std::isfinite (s));
    // Silence would be finite as well; a bad sidechain must not mute the track.
    EXPECT_GT (zuvtest::rms (main[0].data(), n), 0.05);
}
