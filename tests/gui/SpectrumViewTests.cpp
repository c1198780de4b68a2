// The spectrum display: its axes, curve maths and read-outs, dragging and
// resetting the cut lines as single undo steps, the status it reports from
// the engine's frames, and drawing at any size.
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "support/ZuvRig.h"
#include "KitTestSupport.h"
#include "plugins/zuv/Processor.h"
#include "plugins/zuv/engine/level/LevelBank.h"
#include "plugins/zuv/ui/SpectrumView.h"
#include "plugins/zuv/ui/ZuvLookAndFeel.h"
#include "support/Signals.h"
#include "support/PlainParameters.h"

using zo::plugins::zuv::Processor;
using zo::plugins::zuv::engine::bandCentre;
using zo::plugins::zuv::engine::DisplayFrame;
using zo::plugins::zuv::engine::numBands;
using zo::plugins::zuv::ui::SpectrumView;
namespace sp = zo::plugins::zuv::ui::spectrum;
using Line = sp::CutLine;
using Status = sp::Status;

namespace
{
// The typographic minus U+2212, not the ASCII hyphen; the read-outs are compared with it character
// by character.
const juce::String minus = juce::String::charToString ((juce::juce_wchar) 0x2212);
// The middle dot with a space on each side, as it stands between the parts of a read-out.
const juce::String dot = " " + juce::String::charToString ((juce::juce_wchar) 0x00b7) + " ";
// The dash is written as its three UTF-8 bytes, so the text has to go through fromUTF8. The space
// after it also ends the last hex escape, which would otherwise swallow following hex digits.
const juce::String noBusText = juce::String::fromUTF8 ("no sidechain bus \xe2\x80\x94 listening to this track itself");
const juce::String auditionText =
    juce::String::fromUTF8 ("sc audition \xe2\x80\x94 you are hearing the sidechain, not this track");

// On the design-size view the plot spans x 0..800 and y 40.5..299.5.
constexpr float plotTop = 40.5f, plotHeight = 259.0f;
// The horizontal position of a frequency on the design-size plot, worked out by the view's own
// function, which the first test checks against fixed numbers.
float xAt (float hz)
{
    return sp::xOfFrequency (hz, 0.0f, 800.0f);
}
// The inverse of xAt, written out independently: 800 pixels cover three decades from 20 Hz, so x =
// 400 gives 20 * sqrt(1000), about 632 Hz.
float hzAt (float x)
{
    return 20.0f * std::pow (1000.0f, x / 800.0f);
}

// Counts every pixel with any alpha at all, so even the faintest stroke counts as painted.
int paintedPixels (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    int count = 0;
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
            count += data.getPixelColour (x, y).getAlpha() > 0 ? 1 : 0;
    return count;
}

// A frame with only the given bands cut, in dB and negative for a cut. Its flags stay at their
// defaults, which the curve tests use as the shape engine. Band numbers are used as indices
// unchecked, so they must lie below numBands.
DisplayFrame shapeFrame (std::initializer_list<std::pair<int, float>> cuts)
{
    DisplayFrame f;
    for (auto [band, db] : cuts)
        f.cut[band] = db;
    return f;
}
} // namespace

//==============================================================================
TEST (SpectrumMaths, AxesMapFrequencyLogarithmicallyAndClampTheLevels)
{
    struct Case
    {
        float hz, x;
    };
    // A third of the width is one decade. 632.4555 Hz is the geometric mean of 20 and 20000 and
    // therefore falls in the middle.
    const Case frequencies[] = {
        { 20.0f, 0.0f }, { 200.0f, 800.0f / 3.0f }, { 2000.0f, 1600.0f / 3.0f }, { 20000.0f, 800.0f }, { 632.4555f, 400.0f }
    };
    for (const auto& c : frequencies)
    {
        EXPECT_NEAR (xAt (c.hz), c.x, 1.0e-3f) << c.hz;
        EXPECT_NEAR (sp::frequencyOfX (c.x, 0.0f, 800.0f), c.hz, c.hz * 1.0e-5f) << c.x;
        // The same frequency on a plot half as wide that starts at 10, so an origin or width left
        // out of the sum would show.
        EXPECT_NEAR (sp::xOfFrequency (c.hz, 10.0f, 400.0f), 10.0f + c.x / 2.0f, 1.0e-3f) << c.hz;
    }
    // Off the plot the frequency stays at the ends; a plot of no width reads 20 Hz.
    EXPECT_FLOAT_EQ (sp::frequencyOfX (-30.0f, 0.0f, 800.0f), 20.0f);
    // Past the right edge the result stays at 20 kHz, within the rounding of the power function.
    EXPECT_NEAR (sp::frequencyOfX (900.0f, 0.0f, 800.0f), 20000.0f, 0.01f);
    EXPECT_FLOAT_EQ (sp::frequencyOfX (5.0f, 5.0f, 0.0f), 20.0f);

    struct Level
    {
        float db, sidechainY, cutY;
    };
    // The two scales differ: the sidechain spans 60 dB over the height and the cut 24 dB. So -12
    // dB lies at 40.5 + 259 * 12/60 = 92.3 for the one and at 40.5 + 259 * 12/24 = 170 for the
    // other. Values outside a scale stay on its edge.
    const Level levels[] = {
        { 6.0f, 40.5f, 40.5f },     { 0.0f, 40.5f, 40.5f },     { -12.0f, 92.3f, 170.0f },   { -24.0f, 144.1f, 299.5f },
        { -30.0f, 170.0f, 299.5f }, { -60.0f, 299.5f, 299.5f }, { -100.0f, 299.5f, 299.5f },
    };
    for (const auto& l : levels)
    {
        EXPECT_NEAR (sp::levelY (l.db, plotTop, plotHeight), l.sidechainY, 1.0e-3f) << l.db;
        EXPECT_NEAR (sp::cutY (l.db, plotTop, plotHeight), l.cutY, 1.0e-3f) << l.db;
    }
}

TEST (SpectrumMaths, ReadoutTextsRoundUseTheMinusSignAndDecimalCommas)
{
    struct Case
    {
        const char* label;
        float hz, cut;
        bool comma;
        juce::String expected;
    };
    // From 1000 Hz on the text changes to kHz with one decimal; below that it shows whole hertz.
    // With a label the frequency stands alone, in capitals and without the cut.
    const Case cases[] = {
        { "", 1200.0f, -3.0f, false, "1.2 kHz" + dot + minus + "3.0 dB" },
        { "", 1200.0f, -3.0f, true, "1,2 kHz" + dot + minus + "3,0 dB" },
        { "", 632.4555f, 0.0f, false, "632 Hz" + dot + "0.0 dB" },
        { "", 999.4f, -0.04f, false, "999 Hz" + dot + "0.0 dB" }, // a trace of cut reads as none
        { "", 150.0f, -12.34f, false, "150 Hz" + dot + minus + "12.3 dB" },
        // Deeper than the plot shows: the read-out still gives the full depth.
        { "", 20000.0f, -30.0f, false, "20.0 kHz" + dot + minus + "30.0 dB" },
        { "low cut", 1000.0f, -8.0f, false, "LOW CUT" + dot + "1.0 kHz" },
        { "high cut", 12500.0f, 0.0f, true, "HIGH CUT" + dot + "12,5 kHz" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (sp::readoutText (c.label, c.hz, c.cut, c.comma), c.expected) << c.hz << " " << c.cut;

    // The curve stops at the bottom of its 24 dB scale, though the text for the same value says
    // 30.
    EXPECT_FLOAT_EQ (sp::cutY (-30.0f, plotTop, plotHeight), plotTop + plotHeight) << "drawn on the bottom edge";
    EXPECT_EQ (sp::MaxReadout::textFor (0), "MAX 0 dB");
    // The depth is a positive number of whole decibels; anything below zero reads as no cut.
    EXPECT_EQ (sp::MaxReadout::textFor (-1), "MAX 0 dB");
    EXPECT_EQ (sp::MaxReadout::textFor (24), "MAX " + minus + "24 dB");
}

TEST (SpectrumMaths, ShownLevelsRiseQuicklyFallSlowlyAndSpreadToTheirNeighbours)
{
    sp::Levels shown {};
    float frameLevels[numBands];
    std::fill (std::begin (frameLevels), std::end (frameLevels), -100.0f);
    // Seeding sets the levels directly, without smoothing, and lifts -100 to the bottom of the
    // plot.
    sp::seedLevels (frameLevels, shown);
    EXPECT_FLOAT_EQ (shown[7], -60.0f) << "seeded no lower than the plot bottom";

    std::fill (std::begin (frameLevels), std::end (frameLevels), -20.0f);
    // All bands are equal here, so the spreading between neighbours has no effect and the result
    // is the smoothing alone: -60 + 0.65 * 40 = -34.
    sp::smoothLevels (frameLevels, shown);
    EXPECT_NEAR (shown[7], -34.0f, 1.0e-4f) << "rising: 65 % of the way";
    std::fill (std::begin (frameLevels), std::end (frameLevels), -100.0f);
    // The new level is first limited to -60, so the fall is 18 % of 26 dB, not of 66: -34 - 4.68 =
    // -38.68.
    sp::smoothLevels (frameLevels, shown);
    EXPECT_NEAR (shown[7], -38.68f, 1.0e-4f) << "falling: 18 % of the way";

    // One loud band spreads a quarter to each side; the edge band counts itself twice.
    struct Case
    {
        int loudBand;
        int band;
        float expected;
    };
    // A band takes half of itself and a quarter of each neighbour. Band 5 aims at -40 and its
    // neighbours at -50; 65 % of the way from -60 gives -47 and -53.5. At the edge three quarters
    // are its own: it aims at -30 and reaches -40.5.
    const Case cases[] = { { 5, 5, -47.0f }, { 5, 4, -53.5f }, { 5, 6, -53.5f },  { 5, 3, -60.0f },
                           { 0, 0, -40.5f }, { 0, 1, -53.5f }, { 31, 31, -40.5f } };
    for (const auto& c : cases)
    {
        // smoothLevels() starts from the levels shown before, so every case needs the same fresh
        // starting point.
        shown.fill (-60.0f);
        std::fill (std::begin (frameLevels), std::end (frameLevels), -60.0f);
        frameLevels[c.loudBand] = -20.0f;
        sp::smoothLevels (frameLevels, shown);
        EXPECT_NEAR (shown[(size_t) c.band], c.expected, 1.0e-4f) << c.loudBand << " " << c.band;
    }

    // Catmull-Rom: through every band centre, exact on straight runs.
    for (int i = 0; i < numBands; ++i)
        shown[(size_t) i] = -2.0f * (float) i - (i % 3 == 0 ? 5.0f : 0.0f);
    // The extra 5 dB on every third band makes the run uneven, so a curve that only averaged its
    // neighbours would miss the centres.
    for (int i = 0; i < numBands; ++i)
        EXPECT_NEAR (sp::levelAt (shown, (float) bandCentre (i)), shown[(size_t) i], 1.0e-3f) << i;
    for (int i = 0; i < numBands; ++i)
        shown[(size_t) i] = -2.0f * (float) i;
    // The position is a fractional band number here, not a frequency; on a straight run of -2 dB a
    // band, 10.25 has to give -20.5.
    EXPECT_NEAR (sp::levelAtBand (shown, 10.25f), -20.5f, 1.0e-4f);
    EXPECT_NEAR (sp::levelAtBand (shown, 20.8f), -41.6f, 1.0e-4f);
}

TEST (SpectrumMaths, TheEnginesCutResponseFollowsTheShapeBellsAndTheLevelBands)
{
    // Shape engine: a bell reaches its full gain at its centre and fades far from it.
    const auto bell = shapeFrame ({ { 10, -12.0f } });
    EXPECT_NEAR (zo::plugins::zuv::engine::CutResponse (bell).at (bandCentre (10)), -12.0f, 1.0e-3f);
    // 10 kHz lies far above band 10, so only a trace of the bell may be left there.
    EXPECT_NEAR (zo::plugins::zuv::engine::CutResponse (bell).at (10000.0), 0.0f, 0.05f);
    auto noRate = bell;
    noRate.sampleRate = 0.0f; // taken as 48 kHz
    EXPECT_NEAR (zo::plugins::zuv::engine::CutResponse (noRate).at (bandCentre (10)), -12.0f, 1.0e-3f);
    // The tolerance is zero: without any cut the response must be exactly 0 dB, not merely close
    // to it.
    EXPECT_NEAR (zo::plugins::zuv::engine::CutResponse (shapeFrame ({})).at (1000.0), 0.0f, 0.0f);

    // Level engine: each band leaves 10^(c/20) at the frequency the engine
    // tunes it to; the sum is floored at -48 dB; bands the engine leaves off
    // (above 0.49 fs) draw nothing. The frequencies come from a running level
    // bank, so a display that drifted from the engine's layout would fail.
    struct Case
    {
        int band;
        float cut;
        float sampleRate;
        float expected;
    };
    // -60 and -130 both end at the floor of -48. At 16 kHz the limit of 0.49 fs is 7840 Hz, below
    // the highest band, which therefore draws nothing despite its -20.
    const Case cases[] = {
        { 0, -6.0f, 48000.0f, -6.0f },    { 13, -9.0f, 48000.0f, -9.0f },    { 31, -20.0f, 48000.0f, -20.0f },
        { 31, -60.0f, 48000.0f, -48.0f }, { 31, -130.0f, 48000.0f, -48.0f }, { 31, -20.0f, 16000.0f, 0.0f },
        { 5, -0.00005f, 48000.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        zo::plugins::zuv::engine::LevelBank bank;
        // The edge targets are the same 100 and 10000 Hz that the frame carries below. With
        // different ones the bank and the display would lay out their bands differently.
        bank.setEdgeTargets (100.0f, 10000.0f);
        bank.prepare (c.sampleRate);
        const double tuned = bank.bandFrequency (c.band);
        // Checks what the table relies on: of its cases, only the one at 16 kHz has a band the
        // bank leaves off.
        EXPECT_EQ (bank.isBandEnabled (c.band), c.sampleRate > 30000.0f) << c.band;

        DisplayFrame f;
        // Selects the level engine's response; without this flag the cuts would be read as shape
        // bells.
        f.flags = DisplayFrame::levelEngine;
        f.lowCut = 100.0f;
        f.highCut = 10000.0f;
        f.sampleRate = c.sampleRate;
        f.cut[c.band] = c.cut;
        // A band that is left off may be tuned above what the rate can carry, so the question is
        // asked no higher than 0.49 fs.
        EXPECT_NEAR (zo::plugins::zuv::engine::CutResponse (f).at (std::min (tuned, 0.49 * c.sampleRate)), c.expected, 1.0e-3f)
            << c.band << " " << c.cut << " " << c.sampleRate;
    }
}

TEST (SpectrumMaths, CurveDeepensAtOnceAndReleasesGently)
{
    // One point per pixel plus one for the right end, 1400 at most; a width below one pixel still
    // gets a single point.
    const float widths[][2] = { { 800.0f, 801.0f }, { 2000.0f, 1400.0f }, { 1.0f, 2.0f }, { 0.5f, 1.0f } };
    for (const auto& w : widths)
    {
        sp::CutCurve c;
        c.rebuild (shapeFrame ({}), w[0], 0.0);
        EXPECT_EQ (c.size(), (int) w[1]) << w[0];
        EXPECT_FLOAT_EQ (c.deepest(), 0.0f);
    }

    sp::CutCurve curve;
    const auto bell = shapeFrame ({ { 16, -12.0f } });
    curve.rebuild (bell, 800.0f, 0.0);
    // Kept as the yardstick for the release below, because the smoothing takes the peak a little
    // short of the -12 dB of the band.
    const float deepest = curve.deepest();
    EXPECT_LT (deepest, -6.0f);
    EXPECT_GT (deepest, -12.0f) << "smoothed across neighbouring points";
    EXPECT_FALSE (curve.isReleasing());
    // valueAt() takes a fraction of the width. Band 16 of 32 has its centre at 16.5 / 32.
    EXPECT_NEAR (curve.valueAt (16.5f / 32.0f), deepest, 0.05f) << "deepest at the band centre";

    // The cut ends: each point eases back with a 120 ms time constant (steps of at most 0.2 s).
    curve.rebuild (shapeFrame ({}), 800.0f, 0.12);
    EXPECT_TRUE (curve.isReleasing());
    // 0.12 s is exactly one time constant, so e^-1 or about 37 % of the depth is left.
    EXPECT_NEAR (curve.deepest(), deepest * std::exp (-1.0f), 1.0e-3f);
    curve.rebuild (shapeFrame ({}), 800.0f, 5.0);
    // The 5 s count as 0.2 s, which adds 0.2 / 0.12 = 1.67 time constants to the first one and
    // leaves about 7 %.
    EXPECT_NEAR (curve.deepest(), deepest * std::exp (-1.0f - 0.2f / 0.12f), 1.0e-3f);

    // A deeper cut applies at once.
    curve.rebuild (bell, 800.0f, 0.0);
    // No time has passed in this call, so the full depth cannot be the result of easing.
    EXPECT_FLOAT_EQ (curve.deepest(), deepest);

    // Another engine or another width starts afresh.
    for (const auto flags : { DisplayFrame::levelEngine, DisplayFrame::focusEngine })
    {
        // Puts a cut back on the curve in each round, so that there is something the change of
        // engine has to drop.
        curve.rebuild (bell, 800.0f, 0.0);
        auto other = shapeFrame ({});
        other.flags = (std::uint8_t) flags;
        // With zero seconds passed, an easing curve would keep its whole depth. Reading 0 shows
        // that it was started anew.
        curve.rebuild (other, 800.0f, 0.0);
        EXPECT_FLOAT_EQ (curve.deepest(), 0.0f) << flags;
        EXPECT_FALSE (curve.isReleasing()) << flags;
    }
    curve.rebuild (bell, 800.0f, 0.0);
    // The same check for the width: 700 instead of 800 pixels, again with no time passed.
    curve.rebuild (shapeFrame ({}), 700.0f, 0.0);
    EXPECT_FLOAT_EQ (curve.deepest(), 0.0f);
}

TEST (SpectrumMaths, MaxReadoutHolds700MillisecondsThenRisesAtMost15DecibelsPerSecond)
{
    struct Step
    {
        // Milliseconds on the read-out's clock; the steps build on each other and have to run in
        // this order.
        double at;
        float target, shown;
        bool textChanged;
        int depth;
    };
    // The rise is 15 dB/s times the time since the last update, counted as 200 ms at most. 600 to
    // 800 gives 3 dB, 1000 to 1060 gives 0.9, and the 900 ms up to 1960 still give only 3. A
    // deeper value at 2400 shows at once and starts the hold anew, so 3000 is still held and 3150
    // rises by 2.25.
    const Step steps[] = {
        { 0.0, -20.0f, -20.0f, true, 20 },    { 100.0, -5.0f, -20.0f, false, 20 },  { 600.0, -5.0f, -20.0f, false, 20 },
        { 800.0, -5.0f, -17.0f, true, 17 },   { 1000.0, -5.0f, -14.0f, true, 14 },  { 1060.0, -5.0f, -13.1f, true, 13 },
        { 1960.0, -5.0f, -10.1f, true, 10 },  { 2160.0, -5.0f, -7.1f, true, 7 },    { 2360.0, -5.0f, -5.0f, true, 5 },
        { 2400.0, -30.0f, -30.0f, true, 30 }, { 3000.0, -5.0f, -30.0f, false, 30 }, { 3150.0, -5.0f, -27.75f, true, 28 },
    };
    sp::MaxReadout readout;
    for (const auto& s : steps)
    {
        // update() reports whether the text changed, not the value: the caller learns when the
        // words need drawing again.
        EXPECT_EQ (readout.update (s.target, s.at), s.textChanged) << s.at;
        EXPECT_NEAR (readout.shown(), s.shown, 1.0e-4f) << s.at;
        EXPECT_EQ (readout.text(), sp::MaxReadout::textFor (s.depth)) << s.at;
    }
}

TEST (SpectrumMaths, HitTestTakesTheNearerLineWithinFivePixels)
{
    const juce::Rectangle<float> plot (0.0f, plotTop, 800.0f, plotHeight);
    struct Case
    {
        float x, y;
        // Empty when that line is not there; the other one can then still be grabbed.
        std::optional<float> low, high;
        Line expected;
    };
    // Normally the nearer line wins. When both lie almost on one spot, the side of the pointer
    // decides instead: 300.1 takes the high line although the low one is nearer, so each line can
    // still be pulled away to its own side.
    const Case cases[] = {
        { 102.0f, 100.0f, 100.0f, 600.0f, Line::low },
        { 597.0f, 100.0f, 100.0f, 600.0f, Line::high },
        { 300.0f, 100.0f, 100.0f, 600.0f, Line::none },
        { 105.5f, 100.0f, 100.0f, 600.0f, Line::none },
        { 102.0f, 30.0f, 100.0f, 600.0f, Line::none },
        { 102.0f, 300.0f, 100.0f, 600.0f, Line::none }, // above, below the plot
        { 303.0f, 100.0f, 300.0f, 306.0f, Line::low },
        { 304.0f, 100.0f, 300.0f, 306.0f, Line::high }, // tie goes to low
        { 299.0f, 100.0f, 300.0f, 300.3f, Line::low },
        { 300.0f, 100.0f, 300.0f, 300.3f, Line::low }, // on top of each other:
        { 300.1f, 100.0f, 300.0f, 300.3f, Line::high },
        { 296.0f, 100.0f, 300.3f, 300.0f, Line::low }, // each keeps its side
        { -4.0f, 100.0f, 0.0f, 600.0f, Line::low },
        { -6.0f, 100.0f, 0.0f, 600.0f, Line::none }, // beside the plot
        { 100.0f, 100.0f, std::nullopt, 100.0f, Line::high },
        { 100.0f, 100.0f, 100.0f, std::nullopt, Line::low },
        { 100.0f, 100.0f, std::nullopt, std::nullopt, Line::none },
    };
    for (const auto& c : cases)
        EXPECT_EQ (sp::hitTest ({ c.x, c.y }, plot, c.low, c.high), c.expected) << c.x << ", " << c.y;
    // The plot is too narrow here for a line to be grabbed, even with the pointer within reach of
    // both.
    EXPECT_EQ (sp::hitTest ({ 1.0f, 100.0f }, plot.withWidth (1.5f), 1.0f, 1.0f), Line::none) << "no room to grab";
}

TEST (SpectrumMaths, ShadingLeavesOutExactlyWhatTheCutCanReach)
{
    // The shape and focus engines cut whole bands, the level engine up to the lines.
    using zo::plugins::zuv::engine::Engine;
    struct Case
    {
        Engine engine;
        float low, high, left, right;
    };
    // Each of the 32 bands is 25 pixels wide, and a band counts when its centre lies between the
    // lines. Band 18 starts at 18 * 25 = 450. No centre lies above 19000 Hz or below 20 Hz, so
    // those spans are empty and sit at one end.
    const Case cases[] = {
        { Engine::shape, 20.0f, 20000.0f, 0.0f, 800.0f },
        { Engine::shape, 1000.0f, 20000.0f, 450.0f, 800.0f }, // band 18 (1085 Hz) is the first one cut
        { Engine::shape, 20.0f, 1000.0f, 0.0f, 450.0f },      // band 17 (874 Hz) the last
        { Engine::shape, 19000.0f, 20000.0f, 800.0f, 800.0f },
        { Engine::shape, 20.0f, 20.0f, 0.0f, 0.0f },
        { Engine::focus, 1000.0f, 20000.0f, 450.0f, 800.0f },
        { Engine::focus, 20.0f, 1000.0f, 0.0f, 450.0f },
        { Engine::focus, 5000.0f, 2000.0f, 650.0f, 525.0f }, // crossed: all of it shaded
        { Engine::level, 1000.0f, 2000.0f, xAt (1000.0f), xAt (2000.0f) },
        { Engine::level, 5000.0f, 2000.0f, xAt (5000.0f), xAt (5000.0f) },
    };
    for (const auto& c : cases)
    {
        // For the level engine the right end is never left of the left one when the lines cross,
        // while the band engines return the two ends crossed.
        const auto span = sp::cutSpan (c.engine, c.low, c.high, 0.0f, 800.0f);
        const auto where = juce::String ((int) c.engine) + " " + juce::String (c.low) + " " + juce::String (c.high);
        EXPECT_NEAR (span.left, c.left, 1.0e-3f) << where;
        EXPECT_NEAR (span.right, c.right, 1.0e-3f) << where;
    }
}

//==============================================================================
namespace
{
struct SpectrumViewTest : ::testing::Test
{
    // Declared before the view, so it is built first and destroyed last: the view is made from it
    // and must not outlive it.
    Processor processor;
    zo::core::StateManager& state = processor.getStateManager();
    // Held by pointer so that a test can take the view away and make a new one while the processor
    // runs on.
    std::unique_ptr<SpectrumView> view;

    void SetUp() override
    {
        view = std::make_unique<SpectrumView> (processor, zo::plugins::zuv::ui::productTheme());
        // The design size, for which plotTop, plotHeight, xAt and hzAt hold. A test that resizes
        // the view cannot use them afterwards.
        view->setBounds (0, 0, 800, 328);
    }

    // Plain values are in the parameter's own unit, such as hertz for the cut lines, not
    // normalised from 0 to 1.
    float plain (const char* id) { return zuvtest::plainValue (state, id); }
    void setPlain (const char* id, float value) { zuvtest::setPlainValue (state, id, value); }
    // Whatever happened so far is not the user's to undo.
    void freshHistory()
    {
        // Synced before clearing, so that parameter writes still on their way do not turn up as
        // undo steps later.
        state.syncParameters();
        state.getUndoManager().clearUndoHistory();
    }

    juce::MouseEvent at (float x, float y, juce::ModifierKeys mods = {}, int clicks = 1)
    {
        return kittest::mouseAt (*view, { x, y }, { x, y }, mods, clicks);
    }
    void move (float x, float y) { view->mouseMove (at (x, y)); }

    // The bus has to be connected before prepareToPlay(), which then sees the final channel
    // layout. If connecting fails, the ASSERT leaves this helper only; the calling test goes on
    // with an unprepared processor.
    void prepare (bool sidechainBus)
    {
        if (sidechainBus)
        {
            ASSERT_TRUE (zuvtest::connectSidechain (processor));
        }
        processor.prepareToPlay (48000.0, 512);
    }

    // Seconds of a 1 kHz tone at these gains on the track and, if there is a
    // sidechain bus, on the sidechain (gain 0: silence).
    void run (double seconds, float trackGain, float sidechainGain)
    {
        const int n = (int) (seconds * 48000.0);
        // Both tones start at the running sample position, so a second run() continues the wave
        // instead of jumping in phase.
        const auto track = zuvtest::sine (1000.0, 48000.0, n, trackGain, position);
        const auto side = zuvtest::sine (1000.0, 48000.0, n, sidechainGain, position);
        const int channels = processor.getTotalNumInputChannels();
        juce::MidiBuffer midi;
        for (int pos = 0; pos < n; pos += 512)
        {
            // The last block may be shorter: 0.3 s are 14400 samples, which is 28 blocks of 512
            // and one of 64.
            const int len = std::min (512, n - pos);
            // At least two channels, so the track's stereo pair always has a place in the buffer.
            juce::AudioBuffer<float> b (std::max (channels, 2), len);
            // Channels 0 and 1 carry the track and those from 2 on the sidechain. Without a bus
            // there are no such channels, and the sidechain tone goes unused.
            for (int c = 0; c < b.getNumChannels(); ++c)
                b.copyFrom (c, 0, (c < 2 ? track : side).data() + pos, len);
            processor.processBlock (b, midi);
        }
        position += n;
    }

    // Samples played so far, over all calls of run() in one test.
    int position = 0;
};
} // namespace

TEST_F (SpectrumViewTest, HoverReadsFrequencyAndCutOrTheLineUnderThePointer)
{
    struct Case
    {
        float x, y;
        bool comma;
        juce::String text;
        Line line;
    };
    // No audio has run, so every cut reads 0.0 dB. The frequencies follow from the scale: x = 200
    // is a quarter of the way, 20 * 1000^0.25 = 112 Hz, and x = 600 gives 3557 Hz, shown as 3,6
    // kHz.
    const Case cases[] = {
        { 400.0f, 150.0f, false, "632 Hz" + dot + "0.0 dB", Line::none },
        { 200.0f, 150.0f, false, "112 Hz" + dot + "0.0 dB", Line::none },
        { 600.0f, 150.0f, true, "3,6 kHz" + dot + "0,0 dB", Line::none },
        { 3.0f, 150.0f, false, "LOW CUT" + dot + "20 Hz", Line::low },        // the low cut line sits on the left edge
        { 797.0f, 150.0f, false, "HIGH CUT" + dot + "20.0 kHz", Line::high }, // the high cut line on the right edge
        { 400.0f, 20.0f, false, "", Line::none },                             // in the legend row: no read-out
    };
    for (const auto& c : cases)
    {
        // Decides between the decimal comma and the point; set anew for each case, because the
        // view keeps it.
        view->setNonEnglish (c.comma);
        move (c.x, c.y);
        EXPECT_EQ (view->readout(), c.text) << c.x << ", " << c.y;
        EXPECT_EQ (view->highlightedLine(), c.line) << c.x << ", " << c.y;
    }

    // Brings a read-out back first, since the last case left none and the exit would have nothing
    // to clear.
    move (400.0f, 150.0f);
    view->mouseExit (at (900.0f, 150.0f));
    EXPECT_EQ (view->readout(), "");
    EXPECT_EQ (view->highlightedLine(), Line::none);

    // Lines moved elsewhere follow their parameters.
    setPlain ("lowCut", 1000.0f);
    // Two pixels beside the line are still within its grab distance of five, so the line's own
    // frequency is read, not the pointer's.
    move (xAt (1000.0f) + 2.0f, 150.0f);
    EXPECT_EQ (view->readout(), "LOW CUT" + dot + "1.0 kHz");
}

TEST_F (SpectrumViewTest, DraggingACutLineMovesItWithinTheOtherOneAndSlowerWithShift)
{
    struct Case
    {
        float low, high;
        int line;
        // The whole way of the pointer in pixels. With shift held the line covers a fifth of it:
        // 10 pixels for 50.
        float dx;
        bool shift;
        float expectedLow, expectedHigh;
    };
    // The moving line stops at the other one, not the other way round: the line that is not
    // dragged keeps its value. Lines that are already crossed may approach each other but not
    // drift further apart.
    const Case cases[] = {
        { 1000.0f, 20000.0f, 1, 50.0f, false, hzAt (xAt (1000.0f) + 50.0f), 20000.0f },
        { 1000.0f, 20000.0f, 1, 50.0f, true, hzAt (xAt (1000.0f) + 10.0f), 20000.0f },
        { 1000.0f, 2000.0f, 1, 300.0f, false, 2000.0f, 2000.0f },  // stops at the high cut
        { 1000.0f, 2000.0f, 2, -300.0f, false, 1000.0f, 1000.0f }, // stops at the low cut
        { 1000.0f, 20000.0f, 1, -600.0f, false, 20.0f, 20000.0f }, // stops at the plot edge
        { 5000.0f, 2000.0f, 1, 100.0f, false, 5000.0f, 2000.0f },  // crossed already: no further apart
        { 5000.0f, 2000.0f, 1, -150.0f, false, hzAt (xAt (5000.0f) - 150.0f), 2000.0f },
    };
    for (const auto& c : cases)
    {
        setPlain ("lowCut", c.low);
        setPlain ("highCut", c.high);
        // Read back from the parameter, so that the press lands where the line really stands.
        const float x = xAt (c.line == 1 ? plain ("lowCut") : plain ("highCut"));
        // The offsets count from the press point, so the line ends at dx and not at 1.4 dx. The 3
        // pixels downwards must make no difference.
        kittest::drag (*view, { x, 150.0f }, { { 0.4f * c.dx, 0.0f }, { c.dx, 3.0f } },
                       juce::ModifierKeys (c.shift ? juce::ModifierKeys::shiftModifier : 0));
        EXPECT_NEAR (plain ("lowCut"), c.expectedLow, 0.1f) << c.low << " " << c.high << " " << c.dx;
        EXPECT_NEAR (plain ("highCut"), c.expectedHigh, 0.1f) << c.low << " " << c.high << " " << c.dx;
        // The low cut may lie above the high one only if it started there, and then no higher than
        // its start.
        EXPECT_LE (plain ("lowCut"), std::max (c.low, plain ("highCut")) + 0.05f);
    }
}

TEST_F (SpectrumViewTest, ADragAndADoubleClickResetEachMakeOneUndoStep)
{
    setPlain ("lowCut", 1000.0f);
    setPlain ("highCut", 8000.0f);
    // The two values just set are not part of the drag; without this they would still be there to
    // undo after it.
    freshHistory();

    const float x = xAt (plain ("lowCut"));
    // Three moves in one press. Every one of them changes the parameter, yet together they must
    // form a single step.
    kittest::drag (*view, { x, 150.0f }, { { 10.0f, 0.0f }, { 30.0f, 0.0f }, { 60.0f, 0.0f } });
    EXPECT_NEAR (plain ("lowCut"), hzAt (x + 60.0f), 0.1f);
    ASSERT_TRUE (state.undo());
    EXPECT_NEAR (plain ("lowCut"), 1000.0f, 0.05f);
    EXPECT_FALSE (state.getUndoManager().canUndo()) << "the whole drag was one step";

    struct Case
    {
        const char* id;
        float defaultValue;
    };
    for (const auto& c : { Case { "lowCut", 20.0f }, Case { "highCut", 20000.0f } })
    {
        // The value to return to: 1000 Hz for the low cut, which the undo above restored, and 8000
        // Hz for the high cut.
        const float before = plain (c.id);
        freshHistory();
        const float lineX = xAt (before);
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        // What JUCE sends for a double click: two presses, the double click after the second release.
        view->mouseDown (at (lineX, 150.0f, left, 1));
        view->mouseUp (at (lineX, 150.0f, left, 1));
        view->mouseDown (at (lineX, 150.0f, left, 2));
        view->mouseUp (at (lineX, 150.0f, left, 2));
        view->mouseDoubleClick (at (lineX, 150.0f, left, 2));
        EXPECT_NEAR (plain (c.id), c.defaultValue, 0.05f) << c.id;
        // A single undo takes back the reset, and after it the history has to be empty.
        ASSERT_TRUE (state.undo()) << c.id;
        EXPECT_NEAR (plain (c.id), before, 0.05f) << c.id;
        EXPECT_FALSE (state.getUndoManager().canUndo()) << c.id;
    }
}

TEST_F (SpectrumViewTest, NoSidechainBusShowsAndNoSignalCountsOnlyAfterOneAndAHalfSeconds)
{
    // Frames published by the real engine: a silent track and no sidechain bus.
    setPlain ("engine", 0.0f);
    prepare (false);
    // Long enough for the processor to publish frames; both gains are 0, so what they report is
    // silence.
    run (0.3, 0.0f, 0.0f);

    // The times given to tick() are counted from here, so the test steps over seconds without
    // waiting for them.
    const double t0 = juce::Time::getMillisecondCounterHiRes();
    struct Step
    {
        double at;
        Status status;
        juce::String line;
    };
    // The silence is counted from the first tick that sees it. At exactly 1500 ms the status
    // changes, and with it the words about the missing bus disappear.
    const Step steps[] = { { 0.0, Status::noBus, noBusText },
                           { 1499.0, Status::noBus, noBusText },
                           { 1500.0, Status::noSignal, "" },
                           { 4000.0, Status::noSignal, "" } };
    for (const auto& s : steps)
    {
        view->tick (t0 + s.at);
        EXPECT_EQ (view->status(), s.status) << s.at;
        EXPECT_EQ (view->statusLineText(), s.line) << s.at;
    }

    // The track plays (it is what ZUV listens to): the silence count starts over.
    run (0.1, 0.3f, 0.0f);
    view->tick (t0 + 5000.0);
    EXPECT_EQ (view->status(), Status::noBus);
    // Two seconds without a new frame are not two seconds of silence: the last frame still carried
    // a signal.
    view->tick (t0 + 7000.0);
    EXPECT_EQ (view->status(), Status::noBus) << "no new frame, still the same signal";

    // Only the text for this one status is replaced; the table is indexed by the status itself.
    SpectrumView::Texts german;
    german.status[(size_t) Status::noBus] = "kein sidechain-bus";
    view->setTexts (german);
    EXPECT_EQ (view->statusText(), "kein sidechain-bus");
    EXPECT_EQ (view->statusLineText(), "kein sidechain-bus");
}

TEST_F (SpectrumViewTest, StatusFollowsFreezeAuditionAndASidechainThatStops)
{
    setPlain ("engine", 0.0f);
    setPlain ("amount", 100.0f);
    setPlain ("release", 10.0f);
    prepare (true);
    // The same 1 kHz tone on both, so the sidechain asks for a cut just where the track has its
    // energy.
    run (0.3, 0.3f, 0.5f);

    double now = juce::Time::getMillisecondCounterHiRes();
    view->tick (now);
    EXPECT_EQ (view->status(), Status::listening);
    EXPECT_EQ (view->statusLineText(), "") << "listening needs no words";
    // Only checks that there is some cut, as its exact depth depends on the engine.
    EXPECT_NE (view->maxText(), "MAX 0 dB") << "the tone is cut";
    // 1 kHz falls into band 18, which reaches from about 974 to 1209 Hz, so 1100 Hz lies near the
    // middle of the cut.
    move (xAt (1100.0f), 150.0f);
    EXPECT_TRUE (view->readout().startsWith ("1.1 kHz" + dot + minus)) << view->readout();
    // Takes the pointer away again, because a read-out would keep the status line empty in the
    // steps below.
    view->mouseExit (at (900.0f, 150.0f));

    struct Step
    {
        const char* id;
        float value;
        Status status;
        juce::String line;
    };
    // The steps build on each other: freeze is still on when the audition starts, and the audition
    // is still on when freeze ends.
    const Step steps[] = {
        { "freeze", 1.0f, Status::frozen, "" },                 // shown by the legend and the cream cut
        { "scAudition", 1.0f, Status::audition, auditionText }, // audition outranks freeze
        { "freeze", 0.0f, Status::audition, auditionText },
        { "scAudition", 0.0f, Status::listening, "" },
    };
    for (const auto& s : steps)
    {
        setPlain (s.id, s.value);
        // The view learns of a changed parameter from the engine's frames, so some audio has to
        // run before the tick.
        run (0.05, 0.3f, 0.5f);
        view->tick (now += 33.0);
        EXPECT_EQ (view->status(), s.status) << s.id << " " << s.value;
        EXPECT_EQ (view->statusLineText(), s.line) << s.id << " " << s.value;
    }

    // The sidechain stops: "no signal" only after 1.5 s, and never in the status line.
    run (1.0, 0.3f, 0.0f);
    // The count starts with the first tick that sees the silent frame, not when the audio stopped,
    // so the second of silence just played does not shorten the 1.5 s.
    const double stopped = now + 33.0;
    for (const double later : { 0.0, 1499.0, 1500.0 })
    {
        view->tick (stopped + later);
        EXPECT_EQ (view->status(), later < 1500.0 ? Status::listening : Status::noSignal) << later;
        EXPECT_EQ (view->statusLineText(), "") << later;
    }

    // The editor's own status and the help text take the line.
    view->statusOverride = [] { return juce::String ("low cut >= high cut"); };
    // The override is in place before this tick, and the line is read after it.
    view->tick (stopped + 1533.0);
    EXPECT_EQ (view->statusLineText(), "low cut >= high cut");
    // With false the help text stands behind the read-out and gives way as soon as the pointer is
    // over the plot; with true it outranks it.
    view->setHelpText ("drag the lines", false);
    EXPECT_EQ (view->statusLineText(), "drag the lines");
    move (400.0f, 150.0f);
    EXPECT_EQ (view->statusLineText(), "") << "the read-out has the pointer";
    view->setHelpText ("drag the lines", true);
    EXPECT_EQ (view->statusLineText(), "drag the lines") << "help mode speaks over the read-out";
}

TEST_F (SpectrumViewTest, PaintsNothingAtSevenPixelsOrLessAndNeverFailsOnTinyPlots)
{
    prepare (true);
    run (0.3, 0.3f, 0.5f);
    // Gives the view a real frame with a tone and a cut, so the small sizes have curves to draw
    // and not just empty axes.
    view->tick (juce::Time::getMillisecondCounterHiRes());

    // Both sides have to be larger than 7 for anything to be painted: 7 x 328 and 800 x 7 stay
    // empty, and 8 x 8 is the smallest size here that draws.
    const int sizes[][2] = { { 0, 0 }, { 1, 328 }, { 2, 328 },   { 7, 328 },   { 800, 7 },
                             { 8, 8 }, { 9, 328 }, { 800, 328 }, { 1600, 656 } };
    for (const auto& size : sizes)
    {
        const int w = size[0], h = size[1];
        view->setBounds (0, 0, w, h);
        // Pointer and drags across the whole view, including past its edges.
        for (const float x : { -10.0f, 0.0f, 0.5f, 1.0f, 4.0f, (float) w * 0.5f, (float) w, (float) w + 10.0f })
        {
            move (x, (float) h * 0.5f);
            // Goes right and then left past the starting point, so both directions are tried at
            // every size, even where there is no line to grab.
            kittest::drag (*view, { x, (float) h * 0.5f }, { { 3.0f, 0.0f }, { -6.0f, 0.0f } });
        }
        // Leaves the pointer in the middle, so that the painting below includes the hover state.
        move ((float) w * 0.5f, (float) h * 0.5f);
        view->tick (juce::Time::getMillisecondCounterHiRes());

        // JUCE does not allow images of zero size, so a view without width or height is painted
        // into a single pixel row or column.
        juce::Image image (juce::Image::ARGB, std::max (w, 1), std::max (h, 1), true);
        {
            // The extra scope ends the Graphics, and with it the drawing, before the pixels are
            // counted.
            juce::Graphics g (image);
            view->paint (g);
        }
        const int painted = paintedPixels (image);
        if (w > 7 && h > 7)
            EXPECT_GT (painted, 0) << w << " x " << h;
        else
            EXPECT_EQ (painted, 0) << w << " x " << h;
    }
}

// With the level and focus engines (they hear the key through band
// detectors of their own), only the display reads the sidechain's analysis:
// it is worked out while a spectrum view exists and left alone (the display
// reads the floor) while none does.
TEST_F (SpectrumViewTest, TheLevelAndFocusEnginesAnalyseTheSidechainOnlyWhileAViewShowsIt)
{
    prepare (true);
    DisplayFrame frame;
    for (const float engine : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (engine);
        setPlain ("engine", engine);
        // Shown, hidden and shown again: the analysis has to stop with the view and also come back
        // with a new one.
        for (const bool shown : { true, false, true })
        {
            // On the first round there is already a view, from SetUp or from the engine before, so
            // nothing is done.
            if (! shown)
                view.reset();
            else if (view == nullptr)
                view = std::make_unique<SpectrumView> (processor, zo::plugins::zuv::ui::productTheme());
            // Audio has to run after the change, as the frame read below is one the processor
            // published with or without a view.
            run (0.3, 0.3f, 0.5f);
            processor.readDisplayFrame (frame);
            if (shown)
            {
                // A gain of 0.5 is about -6 dB, and 1 kHz falls into band 18. The tolerance leaves
                // room for the band's own response.
                EXPECT_NEAR (frame.bandLevels[18], -6.0f, 1.5f) << "a view shows the 1 kHz sidechain tone";
            }
            else
            {
                EXPECT_FLOAT_EQ (frame.bandLevels[18], -100.0f) << "no view: no analysis";
            }
        }
    }
}
