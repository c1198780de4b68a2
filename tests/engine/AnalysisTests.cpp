/*
 * Feeds made-up signals to the spectrum analyzer, alone and inside a running engine, and checks
 * the band levels in decibels. The sample rate is set first because it fixes the frame size, the
 * hop and which bins belong to which band. feed then takes samples, with a null second pointer for
 * mono, and returns true when a frame has completed; levels gives the bands of the newest frame.
 * The engine test compares two engines that differ only in being watched, while the last test
 * checks that a frame may be read at any time before the next one.
 */
#include "plugins/zuv/engine/SpectrumAnalyzer.h"
#include "plugins/zuv/engine/DisplayFrame.h"
#include "support/EngineDriver.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using zo::plugins::zuv::engine::numBands;
using zo::plugins::zuv::engine::SpectrumAnalyzer;

// At 48 kHz a 2048-point frame has bins 48000 / 2048 = 23.44 Hz apart, wider than some of the
// lowest bands, which therefore get no bin. At 44.1 kHz the bins are 21.53 Hz apart and band 6
// catches one.
TEST (SpectrumAnalysis, BinAssignmentLeavesTheExpectedBandsEmpty)
{
    SpectrumAnalyzer a;
    struct Case
    {
        double rate;
        std::vector<int> empty;
    };
    for (const auto& c : { Case { 48000.0, { 1, 2, 4, 6 } }, Case { 44100.0, { 1, 2, 4 } } })
    {
        // The same analyzer is retuned from case to case, so setSampleRate has to replace the
        // whole bin assignment of the rate before.
        a.setSampleRate (c.rate);
        std::vector<int> empty;
        for (int b = 0; b < numBands; ++b)
            if (a.binCount (b) == 0)
                empty.push_back (b);
        EXPECT_EQ (empty, c.empty) << c.rate;
    }
    a.setSampleRate (48000.0);
    // Band 0 starts at bin 1, which leaves out bin 0, the constant part of the signal. Band 31
    // runs from bin 688 to bin 853, about 16125 to 19992 Hz.
    EXPECT_EQ (a.firstBin (0), 1);
    EXPECT_EQ (a.binCount (0), 1);
    EXPECT_EQ (a.firstBin (31), 688);
    EXPECT_EQ (a.binCount (31), 166);
}

TEST (SpectrumAnalysis, FrameSizeFollowsTheSampleRate)
{
    SpectrumAnalyzer a;
    struct Case
    {
        double rate;
        int size;
    };
    // The frame doubles with the rate to keep the bins about equally wide: 96000 / 4096 is 23.44
    // Hz, just as 48000 / 2048. The size stays between 2048 and 8192, so at 384 kHz the bins widen
    // to 46.9 Hz, and at 22.05 kHz they narrow to 10.8 Hz.
    for (auto c : { Case { 44100, 2048 }, Case { 48000, 2048 }, Case { 88200, 4096 }, Case { 96000, 4096 }, Case { 176400, 8192 },
                    Case { 192000, 8192 }, Case { 384000, 8192 }, Case { 22050, 2048 } })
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
    // 2048 samples are four hops of 512, a full frame, so feed must report one. Silence has no
    // finite level in decibels; the bands stop at -100 instead.
    EXPECT_TRUE (a.feed (silence.data(), nullptr, 2048));
    for (int b = 0; b < numBands; ++b)
        EXPECT_FLOAT_EQ (a.levels()[b], -100.0f) << b;

    // A 1 kHz sine, mono and as two identical channels: about 0 dB in band 18 after four hops.
    for (bool stereo : { false, true })
    {
        a.setSampleRate (48000.0);
        const auto tone = zuvtest::sine (1000.0, 48000.0, 4 * 512);
        // Two equal channels must read like one, not 3 or 6 dB higher. Together with the 3 dB drop
        // for a tone on one channel of two, which the engine test below expects, this fits a mean
        // of the channels' power.
        a.feed (tone.data(), stereo ? tone.data() : nullptr, (int) tone.size());
        EXPECT_NEAR (a.levels()[18], 0.0f, 1.0f) << (stereo ? "stereo" : "mono");
        // Bands 10 and 26 lie eight bands to either side of the tone; the limit bounds how far its
        // energy may leak.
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
        // Bands 1 and 2 lie between bands 0 and 3, the nearest that own bins, and are filled on a
        // straight line in decibels over the band number. With band 0 at -6 and band 3 at -12,
        // band 1 becomes -8 and band 2 becomes -10.
        const float expected = l[0] + (l[3] - l[0]) * (float) empty / 3.0f;
        EXPECT_NEAR (l[empty], expected, 1e-3f) << empty;
    }
    // Bands 4 and 6 are gaps of one band, so the line comes down to the mean of both neighbours.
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
    // Nearly 47000 good samples follow these two, many times the frame length. A NaN that got into
    // any state carried from frame to frame would still be there at the end, whereas one confined
    // to its own frames is long gone.
    tone[1000] = std::numeric_limits<float>::quiet_NaN();
    tone[1001] = std::numeric_limits<float>::infinity();
    hit.feed (tone.data(), nullptr, (int) tone.size());
    for (int b = 0; b < numBands; ++b)
    {
        ASSERT_TRUE (std::isfinite (hit.levels()[b]));
        EXPECT_NEAR (hit.levels()[b], clean.levels()[b], 0.5f) << b;
    }
}

// The analysis is worked out only for a running bank that reads it and for a
// view that shows it. Watched or not, every engine and every switch between
// them must sound exactly the same, in any block size; the display shows the
// sidechain while watched and the floor while nobody looks and nothing reads it.
TEST (SpectrumAnalysis, FramesNobodyReadsAreSkippedWithoutChangingTheSound)
{
    const double rate = 48000.0;
    const int seconds = 2, total = (int) rate * seconds;
    const auto tone = zuvtest::sine (1000.0, rate, total, 0.5f);
    const std::vector<std::vector<float>> side { tone, zuvtest::noise (total, 0.1f, 3) };
    // The sine on one of two channels reads 3 dB under its own level.
    const double sineLevel = zuvtest::db (0.5 / std::sqrt (2.0));

    // The engine in use per quarter second: level, shape, level, then a switch
    // back within one fade, shape, level, level, shape.
    using zo::plugins::zuv::engine::Engine;
    const Engine schedule[] = { Engine::level, Engine::shape, Engine::level, Engine::level,
                                Engine::shape, Engine::level, Engine::level, Engine::shape };
    // A block of 64 divides the 512-sample hop, 333 makes frames complete at shifting places
    // inside a block, and 4096 spans several hops.
    for (const int block : { 64, 333, 4096 })
    {
        zuvtest::EngineDriver watched (rate, block), unwatched (rate, block);
        watched.engine.setSpectrumWatched (true);
        std::vector<std::vector<float>> outWatched { zuvtest::noise (total, 0.3f, 1), zuvtest::noise (total, 0.3f, 2) };
        // Both engines start from the same noise, and each part is then overwritten with its
        // output. Being watched is thus the only difference between the two.
        auto outUnwatched = outWatched;

        const int quarter = total / 8;
        for (int part = 0; part < 8; ++part)
        {
            const int start = part * quarter;
            for (auto* d : { &watched, &unwatched })
            {
                auto& out = d == &watched ? outWatched : outUnwatched;
                std::vector<std::vector<float>> main { { out[0].begin() + start, out[0].begin() + start + quarter },
                                                       { out[1].begin() + start, out[1].begin() + start + quarter } };
                const std::vector<std::vector<float>> sc { { side[0].begin() + start, side[0].begin() + start + quarter },
                                                           { side[1].begin() + start, side[1].begin() + start + quarter } };
                d->params.engine = schedule[part];
                // The schedule has level in parts 2 and 3, so the shape engine is asked for only
                // by this direct call, before any audio of the part runs. The parameters go back
                // to level before run.
                if (part == 3) // a switch to shape and straight back, inside the fade
                {
                    d->params.engine = zo::plugins::zuv::engine::Engine::shape;
                    d->engine.setParameters (d->params);
                    d->params.engine = zo::plugins::zuv::engine::Engine::level;
                }
                d->run (main, sc);
                for (int c = 0; c < 2; ++c)
                    std::copy (main[(size_t) c].begin(), main[(size_t) c].end(), out[(size_t) c].begin() + start);
            }

            zo::plugins::zuv::engine::DisplayFrame shown, hidden;
            watched.engine.readDisplayFrame (shown);
            unwatched.engine.readDisplayFrame (hidden);
            EXPECT_NEAR (shown.bandLevels[18], sineLevel, 1.0) << "block " << block << ", part " << part;
            if (part == 3)
                continue; // both engines ran in this part
            if (schedule[part] == Engine::level)
            {
                // Part 2 comes right after a shape part, so this also checks that an old reading
                // does not stay on the display once the analysis stops.
                EXPECT_FLOAT_EQ (hidden.bandLevels[18], -100.0f) << "block " << block << ", part " << part;
            }
            else
            {
                EXPECT_NEAR (hidden.bandLevels[18], sineLevel, 1.0) << "the shape bank read it anyway";
            }
        }
        for (int c = 0; c < 2; ++c)
            for (int t = 0; t < total; ++t)
                ASSERT_EQ (outWatched[(size_t) c][(size_t) t], outUnwatched[(size_t) c][(size_t) t])
                    << "block " << block << ", channel " << c << ", sample " << t;
    }
}

// A frame read just before the next one is due holds exactly what it held
// when it completed, at every frame size (the ring keeps its samples).
TEST (SpectrumAnalysis, AFrameReadLateEqualsTheFrameReadOnTime)
{
    for (const double rate : { 48000.0, 96000.0, 192000.0 })
    {
        const int total = (int) rate / 2;
        const auto left = zuvtest::noise (total, 0.5f, 7), right = zuvtest::noise (total, 0.2f, 8);
        SpectrumAnalyzer onTime, late;
        onTime.setSampleRate (rate);
        late.setSampleRate (rate);
        std::vector<std::array<float, numBands>> frames;
        // readFrames is the index of the next frame to compare. sinceFrame counts the samples
        // since the late analyzer completed a frame, and -1 means that none is waiting to be read.
        int readFrames = 0, sinceFrame = -1;
        for (int t = 0; t < total; ++t)
        {
            // One sample per call, so that the return value tells exactly which sample completed a
            // frame.
            if (onTime.feed (&left[(size_t) t], &right[(size_t) t], 1))
            {
                frames.emplace_back();
                std::copy (onTime.levels(), onTime.levels() + numBands, frames.back().begin());
            }
            if (late.feed (&left[(size_t) t], &right[(size_t) t], 1))
                sinceFrame = 0;
            else if (sinceFrame >= 0 && ++sinceFrame == late.hopSize() - 1)
            {
                for (int b = 0; b < numBands; ++b)
                    ASSERT_EQ (late.levels()[b], frames[(size_t) readFrames][(size_t) b]) << rate << " Hz, band " << b;
                ++readFrames;
                sinceFrame = -1;
            }
        }
        EXPECT_GE (readFrames, 3) << rate;
    }
}
