#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <juce_graphics/juce_graphics.h>

#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/engine/BellResponse.h"
#include "plugins/zuv/engine/CutResponse.h"
#include "plugins/zuv/engine/DisplayFrame.h"

// The spectrum display's maths, free of any component: the axes, the shown
// sidechain levels, the cut curve with its smoothing and release, the MAX
// read-out, the read-out texts, which cut line a point grabs and the span the
// cut can reach.
namespace zo::plugins::zuv::ui::spectrum
{
inline constexpr float lowestLevel = -60.0f;     // sidechain level at the plot bottom
inline constexpr float deepestDrawnCut = -24.0f; // cut at the plot bottom; deeper cuts stay there
inline constexpr int maxPoints = 1400;
inline constexpr int rawStride = 5; // the raw cut is evaluated at every fifth point
inline constexpr int maxGaussianReach = 64;
inline constexpr float grabDistance = 5.0f; // px either side of a cut line
inline constexpr double noSignalDelayMs = 1500.0;

using Levels = std::array<float, engine::numBands>;

// Frequency axis: 20 Hz at the plot's left edge, 20 kHz at its right edge.
float xOfFrequency (float hz, float plotX, float plotWidth) noexcept;
float frequencyOfX (float x, float plotX, float plotWidth) noexcept;

// Level axes, y growing downwards: sidechain -60..0 dB and cut -24..0 dB
// from the plot bottom to its top, clamped.
float levelY (float db, float plotTop, float plotHeight) noexcept;
float cutY (float db, float plotTop, float plotHeight) noexcept;

// Shown sidechain levels: seeded from a frame, then eased towards each new
// frame (spread over the neighbours, quick up, slow down).
void seedLevels (const float* frameLevels, Levels& shown) noexcept;
void smoothLevels (const float* frameLevels, Levels& shown) noexcept;

// Catmull-Rom through the band levels: at band coordinate u (band i's centre
// at u = i), or at a frequency.
float levelAtBand (const Levels& shown, float u) noexcept;
float levelAt (const Levels& shown, float hz) noexcept;

// The cut curve across the plot: one point per pixel plus one (at most 1400),
// the raw cut interpolated from every fifth point, smoothed with a Gaussian
// and released gently when it gets shallower.
class CutCurve
{
public:
    // dtSeconds: time since the previous rebuild.
    void rebuild (const engine::DisplayFrame& frame, float plotWidth, double dtSeconds) noexcept;

    int size() const noexcept { return n; }
    float value (int point) const noexcept { return values[(size_t) point]; }
    float deepest() const noexcept { return deepestValue; }
    bool isReleasing() const noexcept { return releasing; }
    // Linear interpolation between the points; position 0 is the left edge, 1 the right.
    float valueAt (float position) const noexcept;

private:
    void prepare (float plotWidth) noexcept;

    int n = 0;
    float width = -1.0f;
    std::array<float, maxPoints> values {}, frequencies {}, raw {};
    std::array<float, maxGaussianReach + 1> weights {};
    int reach = 0;
    bool built = false, releasing = false;
    engine::Engine builtFor = engine::Engine::shape;
    float deepestValue = 0.0f;
};

// The deepest-cut read-out: jumps to a deeper cut and holds it for 700 ms,
// then rises towards a shallower one by at most 15 dB per second.
class MaxReadout
{
public:
    static constexpr double holdMs = 700.0;
    static constexpr double riseDbPerSecond = 15.0;
    static constexpr double longestStepSeconds = 0.2;

    // One timer step; true when the rounded depth (so the text) changed.
    bool update (float target, double nowMs) noexcept;
    float shown() const noexcept { return shownValue; }
    juce::String text() const { return textFor (rounded); }
    static juce::String textFor (int roundedDepth);

private:
    float shownValue = 0.0f;
    double holdUntil = 0.0, lastTick = -1.0;
    int rounded = 0;
};

// Read-out texts: "632 Hz", "1.2 kHz"; "−30.0 dB" (U+2212), "0.0 dB"; decimal
// commas on request.
juce::String frequencyText (float hz, bool decimalComma);
juce::String cutText (float db, bool decimalComma);
// "1.2 kHz · −3.0 dB" under the pointer, or "LOW CUT · 1.2 kHz" on a line
// (lineLabel not empty: the line's label, upper-cased, and its frequency).
juce::String readoutText (const juce::String& lineLabel, float hz, float cut, bool decimalComma);

// The two cut lines, or neither.
enum class CutLine
{
    none,
    low,
    high,
};

// Which cut line a point grabs. A line without an x (not attached) is never grabbed.
CutLine hitTest (juce::Point<float> point, juce::Rectangle<float> plot, std::optional<float> lowX,
                 std::optional<float> highX) noexcept;

// The x span the cut can reach; the plot is shaded outside it (all of it
// when left is not left of right). The shape and focus engines work on whole
// bands, the level engine up to the lines themselves.
struct Span
{
    float left = 0.0f, right = 0.0f;
};
Span cutSpan (engine::Engine engine, float lowCut, float highCut, float plotX, float plotWidth) noexcept;

// What the status line tells, most important first: the audition is on, the
// cut is frozen, no sidechain signal for 1.5 s or more, no sidechain bus,
// listening. The values index the status texts.
enum class Status
{
    audition,
    frozen,
    noSignal,
    noBus,
    listening,
};
inline constexpr int statusCount = 5;

// noSignalSinceMs is 0 while there is signal.
Status statusOf (std::uint8_t frameFlags, double noSignalSinceMs, double nowMs) noexcept;
} // namespace zo::plugins::zuv::ui::spectrum
