#include "plugins/zuv/engine/SpectrumAnalyzer.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

using zo::plugins::zuv::SpectrumAnalyzer;
using zo::plugins::zuv::numBands;

TEST (SpectrumAnalysis, BinAssignmentLeavesTheExpectedBandsEmpty)
{
    SpectrumAnalyzer a;
    struct Case { double rate; std::vector<int> empty; };
    for (const auto& c : { Case { 48000.0, { 1, 2, 4, 6 } }, Case { 44100.0, { 1, 2, 4 } } })
    {
        a.setSampleRate (c.rate);
        std::vector<int> empty;
        for (int b = 0; b < numBands; ++b)
            if (a.binCount (b) == 0)
                empty.push_back (b);
        EXPECT_EQ (empty, c.empty) << c.rate;
    }
    a.setSampleRate (48000.0);
    EXPECT_EQ (a.firstBin (0), 1);
    EXPECT_EQ (a.binCount (0), 1);
    EXPECT_EQ (a.firstBin (31), 688);
    EXPECT_EQ (a.binCount (31), 166);
}

TEST (SpectrumAnalysis, FrameSizeFollowsTheSampleRate)
{
    SpectrumAnalyzer a;
    struct Case { double rate; int size; };
    for (auto c : { Case { 44100, 2048 }, Case { 48000, 2048 }, Case { 88200, 4096 }, Case { 96000, 4096 },
                    Case { 176400, 8192 }, Case { 192000, 8192 }, Case { 384000, 8192 }, Case { 22050, 2048 } })
    {
        a.setSampleRate (c.rate);
        EXPECT_EQ (a.fftSize(), c.size) << c.rate;
        EXPECT_EQ (a.hopSize(), c.size / 4) << c.rate;
    }
}

TEST (SpectrumAnalysis, FullScaleSineReadsZeroDbInItsBandAndSilenceReadsFloor)
{
    SpectrumAnalyzer a;
    a.setSampleRate (48000.0);
    const auto silence = std::vector<float> (2048, 0.0f);
    EXPECT_TRUE (a.feed (silence.data(), nullptr, 2048));
    for (int b = 0; b < numBands; ++b)
        EXPECT_FLOAT_EQ (a.levels()[b], -100.0f) << b;

    // A 1 kHz sine, mono and as two identical channels: about 0 dB in band 18 after four hops.
    for (bool stereo : { false, true })
    {
        a.setSampleRate (48000.0);
        const auto tone = zuvtest::sine (1000.0, 48000.0, 4 * 512);
        a.feed (tone.data(), stereo ? tone.data() : nullptr, (int) tone.size());
        EXPECT_NEAR (a.levels()[18], 0.0f, 1.0f) << (stereo ? "stereo" : "mono");
        EXPECT_LT (a.levels()[10], -40.0f);
        EXPECT_LT (a.levels()[26], -40.0f);
    }
}

TEST (SpectrumAnalysis, EmptyBandsAreInterpolatedFromTheirNeighbours)
{
    SpectrumAnalyzer a;
    a.setSampleRate (48000.0);
    const auto low = zuvtest::sine (31.25, 48000.0, 8192, 0.5f); // bin 4 region
    a.feed (low.data(), nullptr, (int) low.size());
    const float* l = a.levels();
    for (int empty : { 1, 2 })
    {
        const float expected = l[0] + (l[3] - l[0]) * (float) empty / 3.0f;
        EXPECT_NEAR (l[empty], expected, 1e-3f) << empty;
    }
    EXPECT_NEAR (l[4], 0.5f * (l[3] + l[5]), 1e-3f);
    EXPECT_NEAR (l[6], 0.5f * (l[5] + l[7]), 1e-3f);
}

TEST (SpectrumAnalysis, ANonFiniteSidechainSampleDoesNotDisturbLaterFrames)
{
    SpectrumAnalyzer clean, hit;
    clean.setSampleRate (48000.0);
    hit.setSampleRate (48000.0);
    auto tone = zuvtest::sine (1000.0, 48000.0, 48000, 0.25f);
    clean.feed (tone.data(), nullptr, (int) tone.size());
    tone[1000] = std::numeric_limits<float>::quiet_NaN();
    tone[1001] = std::numeric_limits<float>::infinity();
    hit.feed (tone.data(), nullptr, (int) tone.size());
    for (int b = 0; b < numBands; ++b)
    {
        ASSERT_TRUE (std::isfinite (hit.levels()[b]));
        EXPECT_NEAR (hit.levels()[b], clean.levels()[b], 0.5f) << b;
    }
}
