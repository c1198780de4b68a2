#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

// Test signals for the engine's tests; plain C++, so engine tests need no JUCE.
namespace zuvtest
{
// A small repeatable generator (a 48-bit linear congruential one, as JUCE's
// Random), so noise is the same on every machine and in every build.
class TestRandom
{
public:
    explicit TestRandom (std::int64_t seedValue) : seed (seedValue) { }

    int nextInt() noexcept
    {
        seed = (std::int64_t) ((((std::uint64_t) seed) * 0x5deece66dULL + 11) & 0xffffffffffffULL);
        return (int) (seed >> 16);
    }

    // Uniform in [0, 1).
    float nextFloat() noexcept
    {
        const auto result = (float) (std::uint32_t) nextInt() / ((float) std::numeric_limits<std::uint32_t>::max() + 1.0f);
        return result == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : result;
    }

private:
    std::int64_t seed;
};

inline std::vector<float> sine (double hz, double sampleRate, int samples, float amplitude = 1.0f, int phaseOffset = 0)
{
    std::vector<float> out ((size_t) samples);
    for (int i = 0; i < samples; ++i)
        out[(size_t) i] = amplitude * (float) std::sin (2.0 * std::numbers::pi * hz * (i + phaseOffset) / sampleRate);
    return out;
}

inline std::vector<float> noise (int samples, float amplitude, int seed)
{
    TestRandom random (seed);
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
