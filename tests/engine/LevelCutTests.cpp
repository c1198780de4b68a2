/*
 * Checks how deep the level engine cuts, where it cuts and how it moves there. The first tests go
 * through the whole engine, mostly with LevelRun, which renders in its constructor and compares
 * the cut track with the dry tone; the last two drive a LevelBank directly and read its cut per
 * band from displayCut, in decibels. A bank is prepared, given its parameters and settled before
 * any audio, and parameters changed later reach it only through another setParameters call. Where
 * a value is meant to glide, a short run catches it on the way and a longer one checks that it
 * arrives.
 */
#include "support/EngineDriver.h"
#include "support/Signals.h"

#include "plugins/zuv/engine/level/LevelBank.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

using namespace zo::plugins::zuv::engine;
using zuvtest::EngineDriver;

namespace
{
// Level engine, a tone on the track and the same tone on the sidechain.
struct LevelRun
{
    // Renders the whole run at once, so a finished object only has to be read. The sidechain tone
    // is 20 dB below the track's.
    LevelRun (int channels, float pan, float amount, int midSide = 0, double hz = 1000.0)
    {
        d.params.engine = Engine::level;
        d.params.amount = amount;
        d.params.pan = pan;
        d.params.midSide = midSide;
        d.params.attack = 1.0f;
        d.params.release = 50.0f;
        tone = zuvtest::sine (hz, 48000.0, n, 0.5f);
        // The engine overwrites main, while tone stays as the dry reference.
        main.assign ((size_t) channels, tone);
        d.run (main, { zuvtest::sine (hz, 48000.0, n, 0.05f) });
    }

    // Compares the second half only, the last 250 ms, when the cut is steady. 0 dB means untouched
    // and a cut is negative.
    double gainDb (int channel) const
    {
        return zuvtest::db (zuvtest::rms (main[(size_t) channel].data() + n / 2, n / 2)
                            / zuvtest::rms (tone.data() + n / 2, n / 2));
    }

    static constexpr int n = 24000;
    EngineDriver d;
    std::vector<float> tone;
    std::vector<std::vector<float>> main;
};

// A level bank at 48 kHz over the whole range, quick to follow (attack 1 ms,
// release 5 ms), settled before the first block.
BlockParams quickParams (float amount)
{
    BlockParams p;
    p.amount = amount;
    p.lowCut = 20.0f;
    p.highCut = 20000.0f;
    p.attack = 1.0f;
    p.release = 5.0f;
    return p;
}

// Settling comes last, so that the bank starts at these parameters. A setParameters call after
// this makes the depth glide instead.
void prepareBank (LevelBank& bank, const BlockParams& p)
{
    bank.prepare (48000.0);
    bank.setParameters (p, true);
    bank.settle();
}
} // namespace

TEST (LevelCut, DepthFactorFollowsTheSquareOfAmount)
{
    struct Case
    {
        float amount;
        float depth;
    };
    // The depth is 75 times the amount squared: 0.5 gives 75 * 0.25 = 18.75.
    for (auto c : { Case { 0.5f, 18.75f }, Case { 1.0f, 75.0f }, Case { 0.0f, 0.0f } })
    {
        EngineDriver d;
        d.params.engine = Engine::level;
        d.params.amount = c.amount;
        // No audio has run yet, so the depth must stand at its target at once, without a glide.
        d.engine.setParameters (d.params);
        EXPECT_FLOAT_EQ (d.engine.level().currentDepth(), c.depth);
    }

    LevelRun none (2, 0.0f, 0.0f);
    // Exact equality on purpose: at amount 0 not even rounding may change a sample.
    EXPECT_EQ (none.main[0], none.tone) << "amount 0 leaves the track untouched";
    EXPECT_EQ (none.main[1], none.tone);

    // An amount of 0.3 gives a depth of 75 * 0.09 = 6.75.
    LevelRun some (2, 0.0f, 0.3f);
    EXPECT_LT (some.gainDb (0), -3.0);
}

TEST (LevelCut, PanMovesTheCutBetweenChannelsAndMonoIgnoresIt)
{
    LevelRun centre (2, 0.0f, 0.3f);
    LevelRun left (2, -1.0f, 0.3f);
    EXPECT_EQ (left.main[1], left.tone) << "pan -100 %: the right channel is not cut at all";
    EXPECT_LT (left.gainDb (0), centre.gainDb (0) - 1.0) << "and the left one gets twice the cut gain";

    LevelRun monoCentre (1, 0.0f, 0.3f);
    LevelRun monoLeft (1, -1.0f, 0.3f);
    EXPECT_EQ (monoCentre.main[0], monoLeft.main[0]);

    // Both channels carry the same tone, so the side signal is zero and a cut moved wholly to the
    // side has nothing to act on. The result is held to a tolerance here, not to exact equality as
    // for the uncut channel above.
    LevelRun side (2, 1.0f, 0.3f, 1);
    EXPECT_NEAR (side.gainDb (0), 0.0, 0.05) << "M/S, pan +100 %: a centred tone lives in the mid and is not cut";
}

TEST (LevelCut, BandEdgesGlideInsteadOfJumping)
{
    EngineDriver d;
    d.params.engine = Engine::level;
    d.params.lowCut = 20.0f;
    std::vector<std::vector<float>> main { std::vector<float> (4800, 0.0f) };
    // 100 ms at the old edge first, so the glide below starts from exactly 20 Hz.
    d.run (main, {});
    EXPECT_NEAR (d.engine.level().lowEdge(), 20.0, 1e-9);

    d.params.lowCut = 2000.0f;
    // 64 samples are two ticks of 32, about 1.3 ms.
    std::vector<std::vector<float>> tick { std::vector<float> (64, 0.0f) };
    d.run (tick, {});
    const double afterTwoTicks = d.engine.level().lowEdge();
    EXPECT_GT (afterTwoTicks, 20.0);
    EXPECT_LT (afterTwoTicks, 200.0) << "the edge moves, but does not jump";

    std::vector<std::vector<float>> more { std::vector<float> (48 * 60, 0.0f) }; // 60 ms
    d.run (more, {});
    EXPECT_GT (d.engine.level().lowEdge(), 1000.0) << "most of the way after 60 ms";
    std::vector<std::vector<float>> rest { std::vector<float> (48 * 300, 0.0f) };
    d.run (rest, {});
    EXPECT_NEAR (d.engine.level().lowEdge(), 2000.0, 1e-6);
    // The bands are laid out from the edges: once the glide is over, the first sits on the low
    // edge and the last on the high one.
    EXPECT_NEAR (d.engine.level().bandFrequency (0), 2000.0, 1e-3);
    EXPECT_NEAR (d.engine.level().bandFrequency (31), 20000.0, 1e-1);
}

TEST (LevelCut, BandsAboveTheNyquistLimitAreDisabled)
{
    // At 22050 Hz the Nyquist limit is 11025 Hz, so bands placed towards the top of the range
    // cannot run, while the large majority still must.
    EngineDriver d (22050.0, 256);
    d.params.engine = Engine::level;
    std::vector<std::vector<float>> main { std::vector<float> (1024, 0.0f) };
    d.run (main, {});
    int enabled = 0;
    for (int b = 0; b < numBands; ++b)
        enabled += d.engine.level().isBandEnabled (b) ? 1 : 0;
    EXPECT_GT (enabled, 20);
    EXPECT_LT (enabled, numBands);
}

// While the sidechain plays, a new amount reaches the cut through the depth's
// glide, and a frozen cut holds whatever the sidechain does, until it is let go.
TEST (LevelCut, DepthGlidesAndFreezeHoldsWhileTheSidechainPlays)
{
    const int block = 128;
    const auto side = zuvtest::sine (1000.0, 48000.0, block * 1000, 0.02f);
    LevelBank bank;
    BlockParams p = quickParams (0.2f);
    prepareBank (bank, p);
    // Counts blocks across all calls of play, so the sidechain's sine continues without a break in
    // phase. The calls below add up to 401 blocks, well within the 1000 prepared.
    int at = 0;
    auto play = [&] (int blocks, float level) {
        for (int b = 0; b < blocks; ++b, ++at)
        {
            std::vector<float> sidechain (side.begin() + at * block, side.begin() + (at + 1) * block),
                track ((size_t) block, 0.1f);
            for (auto& x : sidechain)
                x *= level;
            float* io[1] = { track.data() };
            bank.process (sidechain.data(), nullptr, io, 1, block, true);
        }
    };
    // Cuts are negative decibels, so the deepest is the smallest value.
    auto deepest = [&] { return *std::min_element (bank.displayCut(), bank.displayCut() + numBands); };

    play (80, 1.0f);
    const float before = deepest();
    p.amount = 0.45f;
    bank.setParameters (p, true);
    // The depth goes from 75 * 0.04 = 3 to 75 * 0.2025 = 15.1875.
    const float depth = LevelBank::depthFactor * p.amount * p.amount;
    // One block is under 3 ms, short enough to catch the depth between its old and new values. The
    // 80 blocks that follow are about 213 ms, enough for it to arrive.
    play (1, 1.0f);
    EXPECT_GT (bank.currentDepth(), LevelBank::depthFactor * 0.2f * 0.2f) << "the depth moves at once";
    EXPECT_LT (bank.currentDepth(), depth) << "but glides";
    play (80, 1.0f);
    EXPECT_FLOAT_EQ (bank.currentDepth(), depth);
    EXPECT_LT (deepest(), before - 1.0f) << "and the cut deepens";
    // A cut far from its limit leaves room to deepen, so the louder sidechain below would show if
    // the freeze did not hold.
    EXPECT_GT (deepest(), -6.0f) << "(far from full)";

    bank.setFreeze (true);
    const float frozen = deepest();
    play (80, 3.0f);
    EXPECT_FLOAT_EQ (deepest(), frozen) << "a frozen cut ignores a louder sidechain";
    play (80, 0.0f);
    EXPECT_FLOAT_EQ (deepest(), frozen) << "and a silent one";
    bank.releaseFreeze();
    play (80, 0.0f);
    // Exactly zero, not just small: after long enough silence the detectors are set to rest.
    EXPECT_EQ (deepest(), 0.0f) << "let go, it follows the silence";
}

// The display shows the cut where the sidechain plays and nothing once it
// rests; it is put in decibels only when read, and reading it now and then
// gives what reading it after every block gives.
TEST (LevelCut, TheDisplayShowsTheCutAsItIsWhenRead)
{
    const int block = 256, blocks = 400, restFrom = 150;
    const auto tone = zuvtest::sine (1000.0, 48000.0, block * blocks, 0.02f);
    const std::vector<float> track ((size_t) block, 0.1f);
    // Each call starts a fresh bank on the same input, so two results can differ only through how
    // often the display was read.
    auto run = [&] (int readEvery) {
        LevelBank bank;
        prepareBank (bank, quickParams (0.5f));
        std::vector<std::vector<float>> shown;
        for (int b = 0; b < blocks; ++b)
        {
            std::vector<float> main = track;
            float* io[1] = { main.data() };
            const std::vector<float> silence ((size_t) block, 0.0f);
            bank.process (b < restFrom ? tone.data() + b * block : silence.data(), nullptr, io, 1, block, true);
            // The last playing block and the very last one are read at any interval, since the
            // checks below need both.
            if (b % readEvery == 0 || b == restFrom - 1 || b == blocks - 1)
                shown.emplace_back (bank.displayCut(), bank.displayCut() + numBands);
        }
        return shown;
    };

    const auto everyBlock = run (1);
    // Block 149, the last one with the tone.
    const auto playing = everyBlock[restFrom - 1];
    const auto deepest = std::min_element (playing.begin(), playing.end()) - playing.begin();
    EXPECT_NEAR ((double) bandCentre ((int) deepest), 1000.0, 300.0) << "the deepest cut is where the tone plays";
    EXPECT_LT (playing[(size_t) deepest], -2.0f);
    EXPECT_GT (playing[0], -0.2f) << "far from the tone the cut is slight";
    EXPECT_GT (playing[numBands - 1], -0.2f);
    EXPECT_EQ (everyBlock.back(), std::vector<float> (numBands, 0.0f)) << "at rest nothing is cut";

    // Read only every seventh block (and at the two moments above): what shows
    // then is what showed when read after every block.
    const auto now = run (7);
    size_t read = 0;
    // This condition must match the one in run for an interval of 7, or the snapshots are compared
    // with the wrong blocks. Block 149 is no multiple of 7 and comes after 22 that are, so it is
    // now[22], and block 154 is now[23].
    for (int b = 0; b < blocks; ++b)
        if (b % 7 == 0 || b == restFrom - 1 || b == blocks - 1)
        {
            ASSERT_LT (read, now.size());
            EXPECT_EQ (now[read++], everyBlock[(size_t) b]) << "block " << b;
        }
}
