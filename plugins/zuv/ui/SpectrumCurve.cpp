/*
 * Turns one engine frame into what a spectrum plot draws, and pointer positions back into
 * frequencies and cut lines. Sidechain levels are seeded once, then eased in place frame by frame,
 * and read between bands with a spline. CutCurve keeps its previous values between rebuilds and
 * MaxReadout its last time and hold, so both expect to be called repeatedly with a clock that
 * moves forwards. The remaining functions keep no state. Decibels here are zero or negative, and y
 * grows downwards.
 */
#include "plugins/zuv/ui/SpectrumCurve.h"

#include <algorithm>
#include <cmath>

#include "plugins/zuv/params/Params.h"
#include "plugins/zuv/engine/dsp/SvfStep.h"
#include "plugins/zuv/engine/dsp/Units.h"

namespace zo::plugins::zuv::ui::spectrum
{
namespace
{

// A frame level as the display uses it: -60 dB or louder (a NaN counts as silence).
float clampedLevel (float db) noexcept
{
    // Comparisons with NaN are false, so a NaN takes the second branch. std::max (db, lowestLevel)
    // would hand the NaN back instead.
    return db >= lowestLevel ? db : lowestLevel;
}

const juce::String minusSign = juce::String::charToString ((juce::juce_wchar) 0x2212);
const juce::String separator = juce::String (" ") + juce::String::charToString ((juce::juce_wchar) 0x00b7) + " ";

juce::String withComma (const juce::String& text, bool decimalComma)
{
    return decimalComma ? text.replaceCharacter ('.', ',') : text;
}
} // namespace

float xOfFrequency (float hz, float plotX, float plotWidth) noexcept
{
    // The floor of 0.001 Hz keeps zero and negative input out of the mapping. The result is not
    // clamped to the plot here.
    return plotX + (float) ((double) plotWidth * engine::proportionOfFrequency (std::max ((double) hz, 0.001)));
}

float frequencyOfX (float x, float plotX, float plotWidth) noexcept
{
    // A plot without width maps everything to its left edge instead of dividing by zero.
    const double position = plotWidth > 0.0f ? std::clamp ((double) (x - plotX) / plotWidth, 0.0, 1.0) : 0.0;
    return (float) engine::frequencyOfProportion (position);
}

float levelY (float db, float plotTop, float plotHeight) noexcept
{
    // With top 40 and height 240, -15 dB lands at 40 + 240 * 15 / 60 = 100.
    return plotTop + plotHeight * -std::clamp (db, lowestLevel, 0.0f) / -lowestLevel;
}

float cutY (float db, float plotTop, float plotHeight) noexcept
{
    return plotTop + plotHeight * -std::clamp (db, deepestDrawnCut, 0.0f) / -deepestDrawnCut;
}

void seedLevels (const float* frameLevels, Levels& shown) noexcept
{
    // Takes the levels as they are, so a new display starts at the right height instead of
    // climbing from its initial values.
    for (int i = 0; i < engine::numBands; ++i)
        shown[(size_t) i] = clampedLevel (frameLevels[i]);
}

void smoothLevels (const float* frameLevels, Levels& shown) noexcept
{
    // Beyond either end the edge band is repeated, so the three weights below still add up to 1
    // there.
    auto level = [frameLevels] (int i) { return clampedLevel (frameLevels[std::clamp (i, 0, engine::numBands - 1)]); };
    for (int i = 0; i < engine::numBands; ++i)
    {
        const float target = 0.25f * level (i - 1) + 0.5f * level (i) + 0.25f * level (i + 1);
        float& s = shown[(size_t) i];
        // The step is a fixed share per call, whatever time has passed: from -60 towards -20 the
        // first call gives -34, from -20 towards -60 it gives -27.2.
        s += (target - s) * (target > s ? 0.65f : 0.18f);
    }
}

float levelAtBand (const Levels& shown, float u) noexcept
{
    // floor, not a cast, because u may be negative: -0.5 gives base -1 and t 0.5, where a cast
    // would give band 0.
    const float base = std::floor (u);
    const float t = u - base;
    const int i = (int) base;
    auto at = [&shown] (int band) { return shown[(size_t) std::clamp (band, 0, engine::numBands - 1)]; };
    const float p0 = at (i - 1), p1 = at (i), p2 = at (i + 1), p3 = at (i + 2);
    // The spline passes through p1 at t = 0 and p2 at t = 1. In between it can overshoot its
    // bands, which levelY clamps when drawing.
    return 0.5f
        * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t
           + (3.0f * (p1 - p2) + p3 - p0) * t * t * t);
}

float levelAt (const Levels& shown, float hz) noexcept
{
    return levelAtBand (shown, (float) engine::bandPosition (std::max ((double) hz, 0.001)));
}

void CutCurve::prepare (float plotWidth) noexcept
{
    // The frequencies and weights depend on the width alone, so they are kept until it changes.
    if (plotWidth == width)
        return;
    width = plotWidth;
    // A width of 800 gives 801 points, both edges included. From 1399 upwards the count stays at
    // 1400 and the points spread out.
    n = std::clamp ((int) std::floor (std::max (plotWidth, 0.0f)) + 1, 1, maxPoints);
    for (int p = 0; p < n; ++p)
        frequencies[(size_t) p] = n > 1 ? (float) engine::frequencyOfProportion ((double) p / (n - 1)) : 20.0f;

    // The blur scales with the plot: 800 wide gives sigma 12.5 and a reach of 38 points. Below 64
    // wide sigma stays at 1.
    const double sigma = std::max ((double) plotWidth / 64.0, 1.0);
    reach = std::min ((int) std::ceil (3.0 * sigma), maxGaussianReach);
    double total = 0.0;
    for (int k = 0; k <= reach; ++k)
    {
        const double w = std::exp (-(double) (k * k) / (2.0 * sigma * sigma));
        weights[(size_t) k] = (float) w;
        // One side of the symmetric kernel is stored, so each weight but the centre counts twice
        // in the sum. Dividing by it leaves a flat cut unchanged.
        total += k == 0 ? w : 2.0 * w;
    }
    for (int k = 0; k <= reach; ++k)
        weights[(size_t) k] = (float) (weights[(size_t) k] / total);
}

void CutCurve::rebuild (const engine::DisplayFrame& frame, float plotWidth, double dtSeconds) noexcept
{
    // Must be read before prepare(), which may change n. The old values line up with the new
    // points only when the count is the same.
    const int previousCount = n;
    prepare (plotWidth);
    const auto frameEngine = frame.engine();

    const engine::CutResponse cut (frame);
    const int last = n - 1;
    for (int p = 0; p < n; p += rawStride)
        raw[(size_t) p] = cut.at (frequencies[(size_t) p]);
    // The stride can step past the last point, which the interpolation needs as its right end.
    // With 803 points it stops at 800, so 802 is evaluated here.
    raw[(size_t) last] = cut.at (frequencies[(size_t) last]);
    for (int p = 0; p < last; p += rawStride)
    {
        const int next = std::min (p + rawStride, last);
        const float a = raw[(size_t) p], b = raw[(size_t) next];
        for (int i = p + 1; i < next; ++i)
            raw[(size_t) i] = a + (b - a) * (float) (i - p) / (float) (next - p);
    }

    // Deeper applies at once; shallower eases back so a released cut fades.
    const bool canRelease = built && previousCount == n && builtFor == frameEngine;
    // The time step is limited to 0..0.2 s, so a clock that steps back or a long pause cannot
    // distort the release.
    const float follow = (float) engine::dsp::onePoleCoefficient (std::min (std::max (dtSeconds, 0.0), 0.2), 0.12);
    releasing = false;
    deepestValue = 0.0f;
    for (int p = 0; p < n; ++p)
    {
        float s = weights[0] * raw[(size_t) p];
        // Past the plot's ends the first and last raw values are repeated, so the curve does not
        // bend towards zero at the edges.
        for (int k = 1; k <= reach; ++k)
            s += weights[(size_t) k] * (raw[(size_t) std::max (p - k, 0)] + raw[(size_t) std::min (p + k, last)]);
        s = std::min (s, 0.0f);

        float& v = values[(size_t) p];
        // Differences up to 0.05 dB are taken at once. That lets the release finish and
        // isReleasing() turn false, instead of creeping on for ever.
        if (canRelease && s - v > 0.05f)
        {
            s = v + (s - v) * follow;
            releasing = true;
        }
        v = s;
        deepestValue = std::min (deepestValue, s);
    }
    built = true;
    // Remembered so that a switch of engine shows its new curve at once instead of easing out of
    // the old one.
    builtFor = frameEngine;
}

float CutCurve::valueAt (float position) const noexcept
{
    if (n <= 1)
        return n == 1 ? values[0] : 0.0f;
    const float at = std::clamp (position, 0.0f, 1.0f) * (float) (n - 1);
    // Stopping at n - 2 keeps i + 1 valid: at position 1 with 801 points, i is 799 and t is 1.
    const int i = std::min ((int) at, n - 2);
    const float t = at - (float) i;
    return values[(size_t) i] + (values[(size_t) i + 1] - values[(size_t) i]) * t;
}

bool MaxReadout::update (float target, double nowMs) noexcept
{
    // The first call has no earlier time, so its step is 0. Later steps are capped, so a stalled
    // timer cannot make the value leap.
    const double dt = lastTick < 0.0 ? 0.0 : std::clamp ((nowMs - lastTick) / 1000.0, 0.0, longestStepSeconds);
    lastTick = nowMs;
    // An equal target also lands here, so the hold restarts on every call while the deepest cut
    // stays where it is.
    if (shownValue >= target)
    {
        shownValue = target;
        holdUntil = nowMs + holdMs;
    }
    else if (nowMs >= holdUntil)
    {
        // A 33 ms step rises by about 0.5 dB, and std::min stops the rise at the target.
        shownValue = std::min (target, (float) (shownValue + riseDbPerSecond * dt));
    }

    const int newRounded = (int) std::lround (-shownValue);
    if (newRounded == rounded)
        return false;
    rounded = newRounded;
    return true;
}

juce::String MaxReadout::textFor (int roundedDepth)
{
    return "MAX " + (roundedDepth <= 0 ? juce::String ("0") : minusSign + juce::String (roundedDepth)) + " dB";
}

juce::String frequencyText (float hz, bool decimalComma)
{
    return withComma (params::frequencyText (hz), decimalComma);
}

juce::String cutText (float db, bool decimalComma)
{
    // Anything that would round to 0.0 becomes exactly zero, so the text never reads "−0.0 dB".
    const float value = std::abs (db) < 0.05f ? 0.0f : db;
    const auto digits = withComma (juce::String (std::abs (value), 1), decimalComma);
    return (value < 0.0f ? minusSign : juce::String()) + digits + " dB";
}

juce::String readoutText (const juce::String& lineLabel, float hz, float cut, bool decimalComma)
{
    if (lineLabel.isNotEmpty())
        return lineLabel.toUpperCase() + separator + frequencyText (hz, decimalComma);
    return frequencyText (hz, decimalComma) + separator + cutText (cut, decimalComma);
}

CutLine hitTest (juce::Point<float> point, juce::Rectangle<float> plot, std::optional<float> lowX,
                 std::optional<float> highX) noexcept
{
    // Sideways the grab distance reaches past the plot, so a line on its very edge can be caught
    // from both sides.
    if (plot.getWidth() < 2.0f || point.y < plot.getY() || point.y > plot.getBottom() || point.x < plot.getX() - grabDistance
        || point.x > plot.getRight() + grabDistance)
        return CutLine::none;

    // One more than the grab distance, so a line without an x fails the test below.
    const float far = grabDistance + 1.0f;
    const float toLow = lowX ? std::abs (point.x - *lowX) : far;
    const float toHigh = highX ? std::abs (point.x - *highX) : far;
    if (toLow > grabDistance && toHigh > grabDistance)
        return CutLine::none;
    // Lines on top of each other: each keeps its own side.
    if (lowX && highX && std::abs (*lowX - *highX) <= 0.5f)
        return point.x <= *lowX ? CutLine::low : CutLine::high;
    return toLow <= toHigh ? CutLine::low : CutLine::high;
}

Span cutSpan (engine::Engine engine, float lowCut, float highCut, float plotX, float plotWidth) noexcept
{
    const float right = plotX + plotWidth;
    Span span;
    if (engine == engine::Engine::level)
    {
        span.left = xOfFrequency (lowCut, plotX, plotWidth);
        // A high cut below the low cut collapses the span to zero width instead of turning it
        // round.
        span.right = xOfFrequency (std::max (highCut, lowCut), plotX, plotWidth);
    }
    else
    {
        // Starting at the opposite edge leaves the span empty when no band centre reaches the low
        // cut.
        span.left = right;
        for (int i = 0; i < engine::numBands; ++i)
            if (engine::bandCentre (i) >= (double) lowCut)
            {
                // The span starts at the band's left edge, not its centre: a low cut between the
                // centres of bands 3 and 4 starts it at 4 / numBands of the width.
                span.left = plotX + plotWidth * (float) i / engine::numBands;
                break;
            }
        span.right = plotX;
        for (int j = engine::numBands - 1; j >= 0; --j)
            if (engine::bandCentre (j) <= (double) highCut)
            {
                span.right = plotX + plotWidth * (float) (j + 1) / engine::numBands;
                break;
            }
    }
    // The inner std::max keeps the clamp's bounds in order even for a negative width.
    span.left = std::clamp (span.left, plotX, std::max (plotX, right));
    span.right = std::clamp (span.right, plotX, std::max (plotX, right));
    return span;
}

Status statusOf (std::uint8_t frameFlags, double noSignalSinceMs, double nowMs) noexcept
{
    if ((frameFlags & engine::DisplayFrame::auditionOn) != 0)
        return Status::audition;
    if ((frameFlags & engine::DisplayFrame::frozen) != 0)
        return Status::frozen;
    // Silence since 1000 ms counts from 2500 ms on. Until then the checks below decide.
    if (noSignalSinceMs > 0.0 && nowMs - noSignalSinceMs >= noSignalDelayMs)
        return Status::noSignal;
    if ((frameFlags & engine::DisplayFrame::noSidechainBus) != 0)
        return Status::noBus;
    return Status::listening;
}
} // namespace zo::plugins::zuv::ui::spectrum
