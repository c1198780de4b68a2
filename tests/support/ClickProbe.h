#pragma once

#include <algorithm>
#include <cmath>
#include <vector>
#include <juce_core/juce_core.h>

namespace zuvtest
{
// A steady tone on the track and a kick drum on the sidechain: the scene in
// which a parameter jump is easiest to hear as a click.
struct ClickScene
{
    static constexpr double toneHz = 200.0;
    static constexpr float toneLevel = 0.25f;

    // Left: the tone; right: the tone a quarter period later and a little
    // quieter, so the side signal is never empty in mid/side mode.
    static float track (int channel, int n, double rate)
    {
        const double w = 2.0 * juce::MathConstants<double>::pi * toneHz / rate;
        return channel == 0 ? toneLevel * (float) std::sin (w * n) : 0.8f * toneLevel * (float) std::cos (w * n);
    }

    // A kick every 250 ms: a falling sine sweep with a fast decay.
    static float kick (int n, double rate)
    {
        const double period = 0.25 * rate;
        const double t = std::fmod ((double) n, period) / rate;
        const double phase = 2.0 * juce::MathConstants<double>::pi * (45.0 * t + (110.0 / 30.0) * (1.0 - std::exp (-30.0 * t)));
        return (float) (0.8 * std::exp (-t / 0.12) * std::sin (phase));
    }
};

// How loud a click is: the largest second difference |y[n] - 2y[n-1] + y[n-2]|
// from `from` for `length` samples, in dB over that of a clean tone at the
// loudest level seen in `around` (a clean tone's second difference is its
// amplitude times (2 sin(pi f / rate))^2). A good fade stays under +20 dB.
inline double clickDb (const std::vector<float>& y, int from, int length, int aroundFrom, int aroundTo, double toneHz,
                       double rate)
{
    double peak = 0.0;
    for (int n = std::max (0, aroundFrom); n < std::min ((int) y.size(), aroundTo); ++n)
        peak = std::max (peak, (double) std::abs (y[(size_t) n]));
    double largest = 0.0;
    for (int n = std::max (2, from); n < std::min ((int) y.size(), from + length); ++n)
        largest = std::max (largest, (double) std::abs (y[(size_t) n] - 2.0f * y[(size_t) n - 1] + y[(size_t) n - 2]));
    const double s = 2.0 * std::sin (juce::MathConstants<double>::pi * toneHz / rate);
    const double clean = std::max (peak, 1.0e-6) * s * s;
    return 20.0 * std::log10 (std::max (largest, 1.0e-12) / clean);
}
} // namespace zuvtest
