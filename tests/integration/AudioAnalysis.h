#pragma once

#include <cmath>
#include <vector>
#include <juce_core/juce_core.h>

namespace zuvtest
{
// Energy of a signal between two frequencies, from a direct DFT of a Hann-windowed stretch.
inline double bandEnergy (const float* x, int n, double sampleRate, double lowHz, double highHz)
{
    const double pi = juce::MathConstants<double>::pi;
    double total = 0.0;
    const int first = (int) std::ceil (lowHz * n / sampleRate), last = (int) std::floor (highHz * n / sampleRate);
    for (int k = first; k <= last; ++k)
    {
        double re = 0.0, im = 0.0;
        for (int t = 0; t < n; ++t)
        {
            const double w = 0.5 - 0.5 * std::cos (2.0 * pi * t / (n - 1));
            re += w * x[t] * std::cos (2.0 * pi * k * t / n);
            im -= w * x[t] * std::sin (2.0 * pi * k * t / n);
        }
        total += re * re + im * im;
    }
    return total;
}

// Pink-ish noise (white noise through a sum of one-pole low-passes).
inline std::vector<float> pinkNoise (int samples, float gain, int seed)
{
    juce::Random random (seed);
    std::vector<float> out ((size_t) samples);
    double b0 = 0, b1 = 0, b2 = 0;
    for (auto& s : out)
    {
        const double white = random.nextFloat() * 2.0 - 1.0;
        b0 = 0.99765 * b0 + white * 0.0990460;
        b1 = 0.96300 * b1 + white * 0.2965164;
        b2 = 0.57000 * b2 + white * 1.0526913;
        s = (float) (gain * 0.2 * (b0 + b1 + b2 + white * 0.1848));
    }
    return out;
}

} // namespace zuvtest
