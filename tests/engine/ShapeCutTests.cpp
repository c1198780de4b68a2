/*
 * Checks how deep the shape cut goes and in which bands, from two ends. Some tests feed a bare
 * bank constant band levels until it settles and read requestedCut() in dB, which leaves the
 * spectral analysis out. Others run signals through the whole engine, and the filter tests freeze
 * a known curve and compare a sine's RMS before and after. A frozen test sets the parameters
 * first, then applies the curve, then runs the audio. The expected depths rest on a deepest cut of
 * 30 dB at full amount.
 */
#include "plugins/zuv/engine/shape/ShapeBank.h"
#include "support/EngineDriver.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

using namespace zo::plugins::zuv::engine;
using zuvtest::EngineDriver;

namespace
{
// A shape bank fed synthetic analysis frames.
struct ShapeFixture
{
    // The defaults are full amount and no smoothing across bands, so an expected cut can be worked
    // out from the band levels alone. Pan starts centred in mode 0, which the mode switch test
    // relies on.
    ShapeFixture (float amount = 1.0f, float smooth = 0.0f)
    {
        bank.prepare (48000.0, 2048);
        bank.setAmountAndSmooth (amount, smooth);
        bank.setTimes (5.0f, 150.0f);
        bank.setCutRange (20.0f, 20000.0f);
        bank.setPanAndMode (0.0f, 0);
    }

    // Feeds the same frame every hop for the given time, silence on the main input.
    void settle (const std::array<float, numBands>& levels, double seconds)
    {
        // The hop count is truncated: one second gives 93 hops of 512 samples (93.75), and 512 /
        // 48000 s gives one. The bank keeps its state between calls, so repeated calls continue
        // the same run.
        std::vector<float> l (512, 0.0f), r (512, 0.0f);
        float* ch[2] = { l.data(), r.data() };
        for (int hop = 0; hop < (int) (seconds * 48000.0 / 512.0); ++hop)
        {
            bank.newFrame (levels.data());
            bank.process (ch, 2, 512, true);
        }
    }

    // The level of -100 dB lies far below both the silence limit and the cut's 30 dB span, so
    // bands a test leaves alone ask for no cut themselves.
    static std::array<float, numBands> floor()
    {
        std::array<float, numBands> levels;
        levels.fill (-100.0f);
        return levels;
    }

    ShapeBank bank;
};
} // namespace

TEST (ShapeCut, SidechainSineGivesAFullCutInItsBandOnly)
{
    EngineDriver d;
    d.params.engine = Engine::shape;
    const int n = 2 * 48000; // long enough for the onset's spread to be released again
    // The track is silent because this test reads the requested cut, which is driven by the
    // sidechain, and never measures the output.
    std::vector<std::vector<float>> main { std::vector<float> ((size_t) n, 0.0f), std::vector<float> ((size_t) n, 0.0f) };
    const auto tone = zuvtest::sine (1000.0, 48000.0, n, 0.1f); // -20 dBFS
    d.run (main, { tone, tone });

    const float* cut = d.engine.shape().requestedCut();
    EXPECT_LT (cut[18], -29.0f) << "the band at the reference level is cut by nearly 30 dB";
    EXPECT_GE (cut[18], -30.0f);
    // Exact zero is asked for, not a small value: a target that only approached zero would keep a
    // filter slightly at work in these bands.
    for (int b : { 0, 5, 10, 26, 31 })
        EXPECT_EQ (cut[b], 0.0f) << "band " << b << " lies 30 dB or more under the reference";
    EXPECT_FALSE (d.engine.shape().isSilent());
}

TEST (ShapeCut, QuietPeaksScaleTheTargetsAndSilenceCutsNothing)
{
    struct Case
    {
        float peak;
        float expectedCut;
    };
    // The expected values fit a straight line from no cut at -60 dB to the full 30 dB at -36 dB: a
    // peak of -48 is halfway, (60 - 48) / 24 = 0.5, hence -15 dB. The -61 case lies just past the
    // silence limit.
    for (auto c : { Case { -48.0f, -15.0f }, Case { -36.0f, -30.0f }, Case { -61.0f, 0.0f } })
    {
        ShapeFixture f;
        auto levels = ShapeFixture::floor();
        levels[12] = c.peak;
        f.settle (levels, 1.0);
        EXPECT_NEAR (f.bank.requestedCut()[12], c.expectedCut, 0.05f) << "peak " << c.peak;
        EXPECT_EQ (f.bank.isSilent(), c.peak < -60.0f);
    }
}

TEST (ShapeCut, SmoothSpreadsALoneCutIntoItsNeighbours)
{
    ShapeFixture f (1.0f, 1.0f);
    auto levels = ShapeFixture::floor();
    levels[15] = 0.0f;
    f.settle (levels, 1.0);
    // The spread loses 6 dB per band of distance, so a 30 dB cut reaches zero at the fifth
    // neighbour. Centring it on band 15 keeps both sides, bands 10 to 20, clear of the ends of the
    // layout.
    const float expected[] = { -30, -24, -18, -12, -6, 0 };
    for (int d = 0; d <= 5; ++d)
    {
        EXPECT_NEAR (f.bank.requestedCut()[15 + d], expected[d], 0.05f) << "distance " << d;
        EXPECT_NEAR (f.bank.requestedCut()[15 - d], expected[d], 0.05f) << "distance -" << d;
    }
}

TEST (ShapeCut, LowCutLeavesLowerBandsUncutAndTakesTheReferenceInsideTheRange)
{
    ShapeFixture f;
    f.bank.setCutRange (200.0f, 20000.0f);
    auto levels = ShapeFixture::floor();
    levels[5] = 0.0f;    // 52 Hz, loudest but outside the range
    levels[13] = -20.0f; // 266 Hz, loudest inside
    // If band 5 still set the reference, band 13 would sit 20 dB under it and get a shallower cut
    // than the 30 dB expected below.
    f.settle (levels, 1.0);
    for (int b = 0; b < f.bank.bandLow(); ++b)
        EXPECT_EQ (f.bank.requestedCut()[b], 0.0f) << b;
    // Ties the index to the frequency: the last band left out has its centre below the 200 Hz low
    // cut.
    EXPECT_LT (bandCentre (f.bank.bandLow() - 1), 200.0);
    EXPECT_NEAR (f.bank.requestedCut()[13], -30.0f, 0.05f) << "the in-range peak is the reference";
}

TEST (ShapeCut, AmountZeroWithAllFiltersOpenIsBitExact)
{
    EngineDriver d;
    d.params.engine = Engine::shape;
    d.params.amount = 0.0f;
    const int n = 24000;
    auto left = zuvtest::noise (n, 0.5f, 1), right = zuvtest::noise (n, 0.5f, 2);
    std::vector<std::vector<float>> main { left, right };
    const auto side = zuvtest::noise (n, 0.9f, 3);
    d.run (main, { side });
    // Compared sample for sample with no tolerance, so even filters at unity gain may not add
    // rounding. The driver works in place on main, and left and right keep the untouched input.
    EXPECT_EQ (main[0], left);
    EXPECT_EQ (main[1], right);
}

TEST (ShapeCut, BellCascadeMeetsTheRequestedCutAtTheBandCentres)
{
    // Freeze a curve into the shape engine and measure the track's response with sines.
    std::array<float, numBands> curve {};
    // Bands 8 and 9 are neighbours whose bells overlap, so simply giving each its own 12 dB would
    // cut too deep. Bands 4 and 14, measured below, have no cut and show what leaks from the bells
    // around them.
    curve[8] = -12.0f;
    curve[9] = -12.0f;
    curve[20] = -6.0f;
    curve[26] = -20.0f;

    for (int band : { 4, 8, 9, 14, 20, 26 })
    {
        EngineDriver d;
        d.params.engine = Engine::shape;
        d.params.freeze = 1;
        d.engine.setParameters (d.params);
        d.engine.applyFreezeCurve (curve.data(), Engine::shape);
        const int n = 48000;
        const auto tone = zuvtest::sine (bandCentre (band), 48000.0, n, 0.25f);
        std::vector<std::vector<float>> main { tone, tone };
        d.run (main, { std::vector<float> ((size_t) n, 0.0f) });

        // The first half second is left out so that the filters' ramp from open does not enter the
        // measurement.
        const double gain =
            zuvtest::db (zuvtest::rms (main[0].data() + n / 2, n / 2) / zuvtest::rms (tone.data() + n / 2, n / 2));
        // The audio gets 1 dB of tolerance because bells can only approximate the curve, while the
        // request below must match it closely. A failure of the first alone points at the solver
        // or filters.
        EXPECT_NEAR (gain, curve[(size_t) band], 1.0) << "band " << band;
        EXPECT_NEAR (d.engine.shape().requestedCut()[band], curve[(size_t) band], 0.05f);
    }
}

TEST (ShapeCut, PanWeightsTheCutBetweenTheChannels)
{
    struct Case
    {
        float pan;
        int channels;
        double left, right;
    };
    // Negative pan keeps the left cut whole and scales the right one in dB: at -0.5 the right
    // weight is 0.5, so -20 becomes -10.
    const Case cases[] = {
        { -0.5f, 2, -20.0, -10.0 }, // the right channel's bells get half the dB
        { 1.0f, 1, 0.0, 0.0 },      // one channel uses the left weight: pan +100 % cuts nothing
        { 0.0f, 2, -20.0, -20.0 },
    };
    for (const auto& c : cases)
    {
        std::array<float, numBands> curve {};
        curve[18] = -20.0f;
        EngineDriver d;
        d.params.engine = Engine::shape;
        d.params.freeze = 1;
        d.params.pan = c.pan;
        d.engine.setParameters (d.params);
        d.engine.applyFreezeCurve (curve.data(), Engine::shape);
        const int n = 48000;
        const auto tone = zuvtest::sine (bandCentre (18), 48000.0, n, 0.25f);
        std::vector<std::vector<float>> main (c.channels, tone);
        d.run (main, { std::vector<float> ((size_t) n, 0.0f) });
        const double ref = zuvtest::rms (tone.data() + n / 2, n / 2);
        EXPECT_NEAR (zuvtest::db (zuvtest::rms (main[0].data() + n / 2, n / 2) / ref), c.left, 1.5) << c.pan;
        if (c.channels > 1)
        {
            EXPECT_NEAR (zuvtest::db (zuvtest::rms (main[1].data() + n / 2, n / 2) / ref), c.right, 1.5) << c.pan;
        }
    }
}

TEST (ShapeCut, ModeSwitchWhileCuttingFadesOutSwitchesAndFadesBackIn)
{
    ShapeFixture f;
    auto levels = ShapeFixture::floor();
    levels[18] = 0.0f;
    f.settle (levels, 0.5);
    // The gain is linear, so below 0.5 means more than 6 dB of cut. Without a cut in place the
    // switch would be immediate and the fade would go untested.
    ASSERT_LT (f.bank.filterGain (0, 18), 0.5f);

    f.bank.setPanAndMode (0.0f, 1);
    EXPECT_TRUE (f.bank.isModeSwitchPending());
    EXPECT_EQ (f.bank.getAppliedMode(), 0);

    int hops = 0;
    // Advances one hop of about 10.7 ms at a time, with the loud band still present, so the fade
    // must come from the switch itself. The limits of 2 and 10 hops are about 21 and 107 ms, and
    // the cap of 50 ends the loop if the switch never completes.
    while (f.bank.isModeSwitchPending() && hops < 50)
    {
        f.settle (levels, 512.0 / 48000.0);
        ++hops;
    }
    EXPECT_EQ (f.bank.getAppliedMode(), 1);
    EXPECT_GE (hops, 2) << "the cut fades out over tens of milliseconds first";
    EXPECT_LE (hops, 10);
    f.settle (levels, 0.2);
    EXPECT_LT (f.bank.filterGain (0, 18), 0.5f) << "and comes back in the new mode";

    // With nothing cut the switch is immediate.
    ShapeFixture idle;
    idle.bank.setPanAndMode (0.0f, 1);
    EXPECT_FALSE (idle.bank.isModeSwitchPending());
    EXPECT_EQ (idle.bank.getAppliedMode(), 1);
}
