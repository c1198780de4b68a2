#pragma once

#include <cmath>
#include <vector>
#include <juce_core/juce_core.h>

namespace zuvtest
{
inline std::vector<float> sine (double hz, double sampleRate, int samples, float amplitude = 1.0f, int phaseOffset = 0)
{
    std::vector<float> out ((size_t) samples);
    for (int i = 0; i < samples; ++i)
        out[(size_t) i] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (i + phaseOffset) / sampleRate);
    return out;
}

inline std::vector<float> noise (int samples, float amplitude, int seed)
{
    juce::Random random (seed);
    std::vector<float> out ((size_t) samples);
    for (auto& s : out)
        s = amplitude * (random.nextFloat() * 2.0f - 1.0f);
    return out;
}

inline double rms (const float* data, int samples)
{
    double sum = 0.0;
    for (int i = 0; i < samples; ++i)
        sum += (double) data[i] * data[i];
    return std::sqrt (sum / std::max (1, samples));
}

inline double db (double ratio)
{
    return 20.0 * std::log10 (std::max (ratio, 1.0e-12));
}
} // namespace zuvtest
