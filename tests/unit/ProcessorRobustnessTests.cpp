/*
 * Runs each of the three engines at seven combinations of sample rate and block size, each time in
 * a new processor. Track and sidechain carry the same 300 Hz sine for a quarter of a second; the
 * output must stay finite and end up quieter than the input.
 */
#include "support/ZuvRig.h"
#include "plugins/zuv/Processor.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

using zo::plugins::zuv::Processor;

TEST (ProcessorRobustness, OddRatesAndBlockSizesStayFiniteAndStillCut)
{
    struct Case
    {
        double rate;
        int maxBlock;
    };
    const Case cases[] = { { 8000, 1 },     { 22050, 17 },  { 44100, 4096 }, { 96000, 333 },
                           { 192000, 512 }, { 384000, 64 }, { 0, 128 } };
    for (const auto& c : cases)
    {
        for (int engine : { 0, 1, 2 })
        {
            Processor p;
            ASSERT_TRUE (zuvtest::connectSidechain (p, juce::AudioChannelSet::mono()));
            auto& sm = p.getStateManager();
            // The setter takes a normalised value: engines 0, 1 and 2 become 0, 0.5 and 1.
            sm.getParameter ("engine").setValueNotifyingHost ((float) engine / 2.0f);
            sm.getParameter ("amount").setValueNotifyingHost (0.8f);
            p.prepareToPlay (c.rate, c.maxBlock);

            // A rate of 0 is passed to the processor as it is, but the test signals need a real
            // one.
            const double rate = c.rate > 1.0 ? c.rate : 48000.0;
            const int total = (int) (rate * 0.25);
            const auto track = zuvtest::sine (300.0, rate, total, 0.5f);
            const auto side = zuvtest::sine (300.0, rate, total, 0.5f);
            std::vector<float> out;
            juce::MidiBuffer midi;
            const int hostBlock = std::max (1, c.maxBlock * 3 / 2); // longer than prepared: sliced
            for (int pos = 0; pos < total; pos += hostBlock)
            {
                const int n = std::min (hostBlock, total - pos);
                // Channels 0 and 1 are the track, channel 2 the mono sidechain.
                juce::AudioBuffer<float> b (3, n);
                for (int ch = 0; ch < 2; ++ch)
                    b.copyFrom (ch, 0, track.data() + pos, n);
                b.copyFrom (2, 0, side.data() + pos, n);
                p.processBlock (b, midi);
                out.insert (out.end(), b.getReadPointer (0), b.getReadPointer (0) + n);
            }
            for (float x : out)
                ASSERT_TRUE (std::isfinite (x)) << c.rate << " engine " << engine;
            // Only the last quarter is measured, after the engine has had time to settle.
            const int tail = total / 4;
            EXPECT_LT (zuvtest::rms (out.data() + total - tail, tail), 0.9 * zuvtest::rms (track.data() + total - tail, tail))
                << "rate " << c.rate << " engine " << engine;
            EXPECT_EQ (p.getLatencySamples(), 0);
        }
    }
}
