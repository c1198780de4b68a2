/*
 * Checks the engine's signal-processing blocks one at a time on made-up signals, from sample
 * clean-up and unit conversion to the filter cascades. Simple blocks are held against known
 * numbers, and faster forms against a plain one that does the same work sample by sample. The two
 * cascades are rendered with the baseline kernels first and then with every kernel set. Clocks,
 * filters and cascades carry state from call to call, so each case builds new ones. Within a tick
 * the order matters: new targets or gains are set first, then chunks with rising offsets fill the
 * tick.
 */
#include "plugins/zuv/engine/BellResponse.h"
#include "plugins/zuv/engine/dsp/MidSide.h"
#include "plugins/zuv/engine/dsp/CpuFeatures.h"
#include "plugins/zuv/engine/dsp/Lanes.h"
#include "plugins/zuv/engine/dsp/Largest.h"
#include "plugins/zuv/engine/dsp/Svf.h"
#include "plugins/zuv/engine/dsp/SvfStep.h"
#include "plugins/zuv/engine/dsp/TickClock.h"
#include "plugins/zuv/engine/dsp/Units.h"
#include "plugins/zuv/engine/level/LevelCascade.h"
#include "plugins/zuv/engine/shape/BellCascade.h"
#include "plugins/zuv/engine/shape/BellSolver.h"
#include "support/KernelSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

using namespace zo::plugins::zuv::engine;

TEST (DspBlocks, UnusableSamplesAreTheNonFiniteAndTheHuge)
{
    struct Case
    {
        float x;
        bool unusable;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The limit lies between 1e30, which still passes on either side of zero, and 1e31. sanitise
    // returns usable samples unchanged and turns the others into 0, so the expected value is never
    // a NaN, which would equal nothing.
    for (auto c :
         { Case { 0.0f, false }, Case { -1.0f, false }, Case { 1.0e30f, false }, Case { -1.0e30f, false }, Case { 1.0e31f, true },
           Case { inf, true }, Case { -inf, true }, Case { std::numeric_limits<float>::quiet_NaN(), true } })
    {
        EXPECT_EQ (dsp::isUnusable (c.x), c.unusable) << c.x;
        EXPECT_EQ (dsp::sanitise (c.x), c.unusable ? 0.0f : c.x) << c.x;
    }
}

TEST (DspBlocks, LargestGivesWhatAFoldOfMaximaFromZeroGives)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        std::vector<float> values;
    };
    std::vector<Case> cases = {
        { "all zero", std::vector<float> (32, 0.0f) },
        { "negative zeros and below", { -0.0f, -1.0f, -0.0f, -3.0f, -0.0f, -0.0f, -0.0f, -0.0f } },
        { "NaNs among them", { nan, 0.25f, nan, nan, 0.5f, nan, 0.125f, nan } },
        { "only NaNs", { nan, nan, nan, nan } },
        { "an infinity", { 1.0f, inf, 2.0f, -inf } },
    };
    // The largest in every place, so each lane of the grouping gets its turn.
    for (int place = 0; place < 32; ++place)
    {
        std::vector<float> v (32);
        // Since 7 and 32 have no common factor, (i * 7) % 32 takes each value from 0 to 31 once,
        // in mixed order. Scaled by 0.001 the values reach 0.031 at most, and the chosen place is
        // raised a thousandfold: place 1 becomes 7.0.
        for (int i = 0; i < 32; ++i)
            v[(size_t) i] = 0.001f * (float) ((i * 7) % 32) * (i == place ? 1000.0f : 1.0f);
        cases.push_back ({ "largest in one place", v });
    }
    for (const auto& c : cases)
    {
        float fold = 0.0f;
        // The argument order matters. std::max returns its first argument unless that is smaller,
        // so a NaN never replaces the fold and a negative zero never replaces the starting +0.
        for (float x : c.values)
            fold = std::max (fold, x);
        const float largest = dsp::largestFrom0 (c.values.data(), (int) c.values.size());
        // Compared as bytes because == takes -0.0 and +0.0 for equal, and the sign of zero is part
        // of what is checked.
        EXPECT_EQ (std::memcmp (&largest, &fold, sizeof (float)), 0) << c.name << ": " << largest << " instead of " << fold;
    }
}

TEST (DspBlocks, DecibelConversionsRoundTrip)
{
    struct Case
    {
        float db;
        float gain;
    };
    const Case cases[] = { { 0.0f, 1.0f }, { -20.0f, 0.1f }, { -60.0f, 0.001f }, { 6.0206f, 2.0f } };
    // The shape engine's own form, four gains at a time.
    const auto fast = dsp::lanes::bellAmplitudes (dsp::lanes::F4 { cases[0].db, cases[1].db, cases[2].db, cases[3].db });
    for (int i = 0; i < 4; ++i)
    {
        const auto c = cases[i];
        // The tolerance scales with the gain. At -60 dB it is 1e-7; a fixed 1e-4 would allow an
        // error of a tenth of the value there.
        EXPECT_NEAR (dsp::decibelsToGain (c.db), c.gain, 1.0e-4f * c.gain) << c.db;
        EXPECT_NEAR (dsp::gainToDecibels (c.gain), c.db, 1.0e-3f) << c.db;
        // A bell's amplitude is the square root of its gain; the fast form agrees.
        EXPECT_NEAR (dsp::bellAmplitude (c.db) * dsp::bellAmplitude (c.db), c.gain, 1.0e-4 * c.gain) << c.db;
        EXPECT_NEAR (fast[i], dsp::bellAmplitude (c.db), 1.0e-5) << c.db;
    }
}

TEST (DspBlocks, MidSideRoundTripIsExact)
{
    struct Case
    {
        double left, right, mid, side;
    };
    // Mid is half the sum and side half the difference: 0.5 and 0.25 give 0.375 and 0.125, and
    // adding and subtracting those gives the channels back. All values are short binary fractions,
    // exact in a double, so the comparison needs no tolerance.
    for (auto c : { Case { 1.0, 1.0, 1.0, 0.0 }, Case { 1.0, -1.0, 0.0, 1.0 }, Case { 0.5, 0.25, 0.375, 0.125 },
                    Case { 0.0, -0.75, -0.375, 0.375 } })
    {
        const auto ms = dsp::toMidSide (c.left, c.right);
        EXPECT_EQ (ms.first(), c.mid);
        EXPECT_EQ (ms.second(), c.side);
        double l = 0, r = 0;
        dsp::fromMidSide (ms.first(), ms.second(), l, r);
        EXPECT_EQ (l, c.left);
        EXPECT_EQ (r, c.right);
    }
}

TEST (DspBlocks, TickClockChunksNeverCrossATick)
{
    struct Case
    {
        int blockSize;
        int chunkLimit;
    }; // chunkLimit 1: the body takes one sample at a time
    for (auto c : { Case { 512, 0 }, Case { 37, 0 }, Case { 1, 0 }, Case { 100, 1 }, Case { 31, 0 } })
    {
        dsp::TickClock clock;
        int ticks = 0, total = 0, position = 0;
        // The clock outlives the blocks, so a tick left unfinished by one block goes on in the
        // next. With blocks of one sample, most calls must not start a tick at all.
        for (int block = 0; block < 20; ++block)
            clock.run (
                c.blockSize,
                [&] {
                    EXPECT_EQ (position % dsp::tickLength, 0) << "a tick starts on a boundary";
                    ++ticks;
                },
                [&] (int offset, int available) {
                    // The offset counts from the start of the current block, so the samples of the
                    // earlier blocks are taken off the running total.
                    EXPECT_EQ (offset, total - block * c.blockSize);
                    EXPECT_LE (clock.position() + available, dsp::tickLength) << "a chunk stays within its tick";
                    // The body may take less than it is offered. The clock goes on from the
                    // returned count and offers the rest again, without another tick start inside
                    // the same tick.
                    const int n = c.chunkLimit > 0 ? c.chunkLimit : available;
                    total += n;
                    position += n;
                    return n;
                });
        EXPECT_EQ (total, 20 * c.blockSize);
        // Rounded up, because a tick is counted at its first sample even if the last block ends
        // before it is full.
        EXPECT_EQ (ticks, (total + dsp::tickLength - 1) / dsp::tickLength) << c.blockSize;
    }
}

// Both forms of the filter step are the same filter, and its band-pass
// (scaled by k) passes a sine at the centre at unity gain.
TEST (DspBlocks, FilterStepFormsAgreeAndTheBandPassPeaksAtUnity)
{
    struct Case
    {
        double hz;
        double q;
    };
    const double rate = 48000.0;
    for (auto c : { Case { 100.0, 0.7071 }, Case { 1000.0, 4.0 }, Case { 10000.0, 0.7071 } })
    {
        // k is the damping, the inverse of q: a q of 4 gives 0.25. Unscaled, the band-pass peaks
        // at 1 / k, which is why the peak is taken from k * bp.
        const double k = 1.0 / c.q, g = dsp::svfWarp (c.hz, rate);
        const auto coeffs = dsp::SvfCoefficients::make (g, k);
        double s1 = 0, s2 = 0, t1 = 0, t2 = 0, peak = 0, largestDifference = 0;
        for (int n = 0; n < 48000; ++n)
        {
            const double x = std::sin (dsp::twoPi * c.hz * n / rate);
            const double bp = dsp::svfStep (x, coeffs.a1, coeffs.a2, coeffs.a3, s1, s2).bandPass;
            const double w = dsp::svfStepShared (x, coeffs.a1, coeffs.a2, g, t1, t2);
            // The shared form returns only the part of the band-pass that comes from the filter's
            // memory; adding a2 * x completes it. Each form advances its own pair of states, so
            // any drift between them would grow over the 48000 samples and show here.
            largestDifference = std::max (largestDifference, std::abs (coeffs.a2 * x + w - bp));
            // The first half second is left out so that the filter's start-up swing does not count
            // as its peak.
            if (n > 24000)
                peak = std::max (peak, std::abs (k * bp));
        }
        EXPECT_LT (largestDifference, 1.0e-9) << c.hz;
        EXPECT_NEAR (peak, 1.0, 1.0e-3) << c.hz;
    }
}

// After the solver settles, the bells together cut what was asked at every
// requested band centre, although each bell alone cuts less where its
// neighbours help.
TEST (DspBlocks, SolvedBellsTogetherCutWhatWasRequested)
{
    const double rate = 48000.0;
    std::vector<float> table ((size_t) bellSolver::tableSize);
    // The table depends on the sample rate and the bells' q, so it has to be built with the same
    // values that the response check below uses.
    bellSolver::buildInteractionTable (rate, (double) BellCascade::bellQ, table.data());

    struct Case
    {
        const char* name;
        float (*curve) (int band);
        bool neighboursHelp;
    };
    const Case cases[] = {
        { "one band", [] (int b) { return b == 12 ? -18.0f : 0.0f; }, false },
        { "plateau", [] (int b) { return b >= 8 && b <= 20 ? -12.0f : 0.0f; }, true },
        { "hill", [] (int b) { return -25.0f * std::exp (-0.02f * (float) ((b - 16) * (b - 16))); }, true },
    };
    for (const auto& c : cases)
    {
        float requested[numBands], solved[numBands] {};
        for (int b = 0; b < numBands; ++b)
            requested[b] = c.curve (b);
        int sweeps = 0;
        // solve improves the gains in place and returns true while it has more to do. The gains
        // start at zero and carry over from call to call, and the bound of 100 ends the loop if
        // they never settle.
        while (bellSolver::solve (table.data(), requested, solved) && sweeps < 100)
            ++sweeps;
        EXPECT_LT (sweeps, 20) << c.name << ": the solver converges";
        if (c.neighboursHelp)
            EXPECT_GT (solved[12], requested[12] + 3.0f) << c.name << ": the bell at band 12 cuts less than asked";
        else
            EXPECT_EQ (solved[12], requested[12]) << c.name << ": a lone bell cuts exactly what was asked";

        for (int i = 0; i < numBands; ++i)
        {
            // A band with no request keeps its bell at exactly 0 dB, even next to a deep cut. What
            // spills over from the neighbours is not corrected there, so the total is not checked.
            if (requested[i] == 0.0f)
            {
                EXPECT_EQ (solved[i], 0.0f) << c.name << " band " << i;
                continue;
            }
            const double centre = dsp::svfWarp (bandCentre (i), rate);
            // The bells run one after another, so their responses in decibels add up. Each is
            // taken at the centre of band i, given as a ratio of warped frequencies that is 1 for
            // the band's own bell.
            double total = 0.0;
            for (int j = 0; j < numBands; ++j)
                if (solved[j] != 0.0f)
                    total += BellPrototype (solved[j], (double) BellCascade::bellQ)
                                 .responseDb (dsp::svfWarp (bandCentre (j), rate) / centre);
            EXPECT_NEAR (total, requested[i], 0.5) << c.name << " band " << i;
        }
    }
}

// A bell handed a new gain reaches it exactly at the end of the next tick,
// and a cascade of open bells passes the signal unchanged.
TEST (DspBlocks, BellCascadeRampsLandOnTheTickAndOpenBellsPass)
{
    struct Case
    {
        int channels;
        bool midSide;
    };
    for (auto c : { Case { 1, false }, Case { 2, false }, Case { 2, true } })
    {
        BellCascade cascade;
        cascade.prepare (48000.0);
        cascade.reset();
        std::vector<float> left (dsp::tickLength), right (dsp::tickLength);
        for (int t = 0; t < dsp::tickLength; ++t)
        {
            left[(size_t) t] = 0.25f * (float) std::sin (0.3 * t);
            right[(size_t) t] = -0.5f * (float) std::cos (0.2 * t);
        }
        const auto dryLeft = left, dryRight = right;
        float* io[2] = { left.data(), right.data() };
        // No targets have been set yet: after reset every bell is open, so the signal must come
        // through within rounding, even by way of mid and side.
        cascade.process (io, c.channels, 0, dsp::tickLength, c.midSide, true);
        for (int t = 0; t < dsp::tickLength; ++t)
        {
            EXPECT_NEAR (left[(size_t) t], dryLeft[(size_t) t], 1.0e-6f);
            EXPECT_NEAR (right[(size_t) t], dryRight[(size_t) t], 1.0e-6f);
        }

        // One amplitude per band for the first channel, then the same for the second. 1 is an open
        // bell, and -12 dB gives about 0.501.
        float targets[2 * numBands];
        std::fill (std::begin (targets), std::end (targets), 1.0f);
        targets[10] = (float) dsp::bellAmplitude (-12.0);
        // retarget returns true only when every bell is open, and it only starts the ramp; the
        // process calls that follow carry it out.
        EXPECT_FALSE (cascade.retarget (targets)) << "a bell is cutting";
        cascade.process (io, c.channels, 0, dsp::tickLength / 2, c.midSide, true);
        // filterGain still gives the value from before the ramp, because the new one is stored
        // when the tick is complete. It is then set to the target itself, which is why the next
        // check can ask for equality instead of allowing for summed-up rounding.
        EXPECT_EQ (cascade.filterGain (0, 10), 1.0f) << "half way through the ramp";
        cascade.process (io, c.channels, dsp::tickLength / 2, dsp::tickLength / 2, c.midSide, true);
        EXPECT_EQ (cascade.filterGain (0, 10), targets[10]) << "landed at the end of the tick";

        std::fill (std::begin (targets), std::end (targets), 1.0f);
        // This call only starts the way back to open, while bell 10 is still cutting. The full
        // tick after it finishes the ramp, so the second call with the same targets finds every
        // bell open.
        cascade.retarget (targets);
        cascade.process (io, c.channels, 0, dsp::tickLength, c.midSide, true);
        EXPECT_TRUE (cascade.retarget (targets)) << "every bell open again";
    }
}

// Open bells take a shortcut (side by side instead of one after another) and
// the cascade has wider kernels beside the baseline one. A track through
// open stretches, cuts that ramp in and out, odd chunk lengths, in every
// channel layout, comes out the same every way: bit for bit, but for the
// rounding of fused multiply-adds.
TEST (DspBlocks, BellCascadeShortcutAndWideKernelsChangeNoSample)
{
    struct Case
    {
        int channels;
        bool midSide;
    };
    for (auto c : { Case { 1, false }, Case { 2, false }, Case { 2, true } })
    {
        auto render = [&] (bool shortcut) {
            // A new cascade for every render, so that all of them start from the same empty filter
            // states.
            BellCascade cascade;
            cascade.prepare (44100.0);
            cascade.reset();
            cascade.allowOpenShortcut (shortcut);
            const int ticks = 40;
            std::vector<float> left ((size_t) (ticks * dsp::tickLength)), right (left.size());
            for (size_t t = 0; t < left.size(); ++t)
            {
                left[t] = 0.3f * (float) std::sin (0.05 * (double) t) + 0.2f * (float) std::sin (1.3 * (double) t);
                right[t] = 0.4f * (float) std::cos (0.011 * (double) t) - 0.1f * (float) std::sin (2.1 * (double) t);
            }
            float targets[2 * numBands];
            for (int tick = 0; tick < ticks; ++tick)
            {
                // Open for ten ticks, then cuts that grow and move, open again from tick 30.
                for (int i = 0; i < 2 * numBands; ++i)
                {
                    const int band = i % numBands;
                    // Up to seven neighbouring bands cut at once, and the group moves up with the
                    // tick: bands 7 to 13 at tick 10. At tick 24 it jumps back to bands 0 to 3, so
                    // some bells open while others far away close.
                    const bool cutting = tick >= 10 && tick < 30 && std::abs (band - (tick % 24)) < 4;
                    // The cut deepens by 3 dB per tick, and the second channel is 1 dB deeper: -3
                    // and -4 dB at tick 10, -60 and -61 dB at tick 29. Swapped channels would
                    // therefore show.
                    targets[i] = cutting ? (float) dsp::bellAmplitude (-3.0 * (tick - 9) - (i / numBands)) : 1.0f;
                }
                // Called once per tick and before its first chunk, because the ramp runs over the
                // whole tick however it is split.
                cascade.retarget (targets);
                float* io[2] = { left.data() + tick * dsp::tickLength, right.data() + tick * dsp::tickLength };
                // Uneven chunks within the tick, as parameter changes split them.
                for (int offset = 0, n = 7; offset < dsp::tickLength; offset += n, n = std::min (25, dsp::tickLength - offset))
                    cascade.process (io, c.channels, offset, n, c.midSide, true);
            }
            // The right channel is appended to the left, so a single comparison covers both; in
            // mono the right half stays as it was made.
            left.insert (left.end(), right.begin(), right.end());
            return left;
        };

        // The reference uses neither the shortcut nor the wide kernels. Each is then compared with
        // it alone and together, so a difference points to the one that caused it.
        const auto reference = zuvtest::renderWith (dsp::KernelSet::baseline, [&] { return render (false); });
        for (bool shortcut : { false, true })
            zuvtest::expectEveryKernelSetMatches (
                reference, [&] { return render (shortcut); },
                std::to_string (c.channels) + " channels, mid/side " + std::to_string (c.midSide) + ", shortcut "
                    + std::to_string (shortcut),
                zuvtest::fusedFloatTolerance);
    }
}

// The level cut's wide kernels (every band running) against the baseline one:
// gains that swell and fade per band and sample, pan weights on the move,
// odd sub-chunks, stereo, mid/side and mono, the same but for the rounding
// of fused multiply-adds.
TEST (DspBlocks, LevelCascadeWideKernelChangesNoSample)
{
    struct Case
    {
        int channels;
        bool midSide;
    };
    for (auto c : { Case { 1, false }, Case { 2, false }, Case { 2, true } })
    {
        auto render = [&] {
            LevelCascade cascade;
            const double rate = 48000.0, k = 1.0 / 3.0;
            cascade.setDamping (k);
            for (int j = 0; j < numBands; ++j)
            {
                // Every band is tuned with the same k that setDamping was given, and the warped
                // frequency g is passed beside a1 and a2, as in the shared form of the filter
                // step.
                const double g = dsp::svfWarp (bandCentre (j), rate);
                const auto co = dsp::SvfCoefficients::make (g, k);
                cascade.tune (j, co.a1, co.a2, g, k);
            }
            cascade.switchMode (c.midSide);
            const int ticks = 24;
            std::vector<float> left ((size_t) (ticks * dsp::tickLength)), right (left.size());
            for (size_t t = 0; t < left.size(); ++t)
            {
                left[t] = 0.5f * (float) std::sin (0.031 * (double) t) + 0.2f * (float) std::sin (0.9 * (double) t);
                right[t] = 0.3f * (float) std::cos (0.007 * (double) t) - 0.2f * (float) std::sin (1.7 * (double) t);
            }
            float gains[dsp::tickLength][numBands];
            float peak[numBands];
            int bands[numBands];
            for (int tick = 0; tick < ticks; ++tick)
            {
                // One weight per channel at the start and at the end of the tick. Each tick starts
                // where the last one ended, 1.00 to 0.97 and then 0.97 to 0.94, so the weights
                // move without a jump.
                const float from[2] = { 1.0f - 0.03f * (float) tick, 0.5f + 0.04f * (float) tick };
                const float to[2] = { 1.0f - 0.03f * (float) (tick + 1), 0.5f + 0.04f * (float) (tick + 1) };
                for (int offset = 0, n = 5; offset < dsp::tickLength; offset += n, n = std::min (27, dsp::tickLength - offset))
                {
                    for (int t = 0; t < n; ++t)
                        for (int j = 0; j < numBands; ++j)
                        {
                            // The phase comes from the sample's place in the whole track, so the
                            // gains run on smoothly across chunks and ticks. The factor j + 3
                            // gives each band its own speed.
                            const double phase = 0.002 * (double) ((tick * dsp::tickLength + offset + t) * (j + 3));
                            // Some bands rest now and then, so both kernels take turns.
                            gains[t][j] = (tick % 5 == 4 && j % 7 == 0) ? 0.0f : (float) (0.6 + 0.5 * std::sin (phase));
                        }
                    // A band's largest gain within the chunk decides whether it has to run, so a
                    // band counts as resting only if it is zero for the whole chunk.
                    for (int j = 0; j < numBands; ++j)
                    {
                        peak[j] = 0.0f;
                        for (int t = 0; t < n; ++t)
                            peak[j] = std::max (peak[j], gains[t][j]);
                    }
                    // The list and the gains belong to this chunk alone. Both must be ready before
                    // run, which gets the same offset and length.
                    const int numActive = cascade.listActiveBands (peak, c.channels, bands);
                    cascade.setGains (gains, from, to, offset, n, c.channels);
                    float* io[2] = { left.data() + tick * dsp::tickLength, right.data() + tick * dsp::tickLength };
                    cascade.run (io, c.channels, offset, n, true, bands, numActive);
                }
            }
            left.insert (left.end(), right.begin(), right.end());
            return left;
        };

        const auto baseline = zuvtest::renderWith (dsp::KernelSet::baseline, render);
        zuvtest::expectEveryKernelSetMatches (baseline, render,
                                              std::to_string (c.channels) + " channels, mid/side " + std::to_string (c.midSide));
        EXPECT_GT (std::abs (baseline[100] - std::sin (0.031 * 100) * 0.5), 1.0e-3) << "the cut is at work";
    }
}

// The detector's high- and low-pass run both channels in one register; each
// channel must come out exactly as the one-channel step gives it, with the
// states carried from chunk to chunk.
TEST (DspBlocks, BothChannelsThroughTwoFiltersMatchOneChannelAtATime)
{
    struct Case
    {
        double low, high;
    };
    for (const auto& c : { Case { 20.0, 20000.0 }, Case { 150.0, 2500.0 }, Case { 5.0, 23000.0 } })
    {
        // Two equal pairs of filters: one is run on both channels together, the other gives the
        // reference. They need separate objects because each filter keeps its state between calls.
        dsp::Svf hp, lp, hpRef, lpRef;
        for (auto* f : { &hp, &hpRef })
        {
            f->setSampleRate (48000.0);
            f->setup (c.low, 0.7071, 0.0, dsp::Svf::highPass);
        }
        for (auto* f : { &lp, &lpRef })
        {
            f->setSampleRate (48000.0);
            f->setup (c.high, 0.7071, 0.0, dsp::Svf::lowPass);
        }
        std::vector<float> x0 (1000), x1 (1000);
        unsigned seed = 5;
        for (size_t t = 0; t < x0.size(); ++t)
        {
            // A fixed seed gives the same noise on every run. The upper 24 bits fit a float
            // exactly, and dividing by 2^24 and taking off 0.5 puts the samples between -0.5 and
            // 0.5.
            seed = seed * 1664525u + 1013904223u;
            x0[t] = (float) (seed >> 8) / 16777216.0f - 0.5f;
            // The second channel is a quieter copy with a full-scale click every 97 samples, so
            // mixed-up lanes or states would show.
            x1[t] = t % 97 == 0 ? 1.0f : 0.25f * x0[t];
        }
        auto r0 = x0, r1 = x1;
        for (size_t t = 0; t < x0.size(); ++t)
        {
            // High-pass first, then low-pass, the order of the paired call. The second argument
            // picks the channel whose state is used, so one filter object serves both channels.
            r0[t] = lpRef.process (hpRef.process (r0[t], 0), 0);
            r1[t] = lpRef.process (hpRef.process (r1[t], 1), 1);
        }
        // The ranges join without a gap, with the end left out: 1, 332 and 667 samples. A state
        // not carried over would already show at sample 1.
        for (const auto& [start, end] : { std::pair { 0, 1 }, { 1, 333 }, { 333, 1000 } })
            dsp::Svf::processBothInSeries (hp, lp, x0.data(), x1.data(), start, end);
        for (size_t t = 0; t < x0.size(); ++t)
        {
            // Exact equality, with no allowance for rounding: the paired form must do the same
            // operations in the same order as the single one.
            ASSERT_EQ (x0[t], r0[t]) << c.low << " " << c.high << ", sample " << t;
            ASSERT_EQ (x1[t], r1[t]) << c.low << " " << c.high << ", sample " << t;
        }
    }
}
