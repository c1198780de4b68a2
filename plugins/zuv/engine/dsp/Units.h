#pragma once

#include <cmath>

// Constants and unit conversions the engine shares.
namespace zo::plugins::zuv::engine::dsp
{
inline constexpr double pi = 3.14159265358979323846;
inline constexpr double twoPi = 2.0 * pi;
inline constexpr double ln10 = 2.30258509299404568402;

// True for a sample the engine cannot use: NaN, infinite or beyond 1e30
// (which would overflow the filters' squares).
inline bool isUnusable (float x) noexcept
{
    return ! (std::abs (x) <= 1.0e30f);
}

// The sample itself, or silence when it is unusable.
inline float sanitise (float x) noexcept
{
    return isUnusable (x) ? 0.0f : x;
}

// True when all n samples are exact zeros (digital silence). Stops at the
// first sample that plays, most often the first one.
inline bool isSilent (const float* x, int n) noexcept
{
    for (int t = 0; t < n; ++t)
        if (x[t] != 0.0f)
            return false;
    return true;
}

// Filter states this small are indistinguishable from rest: a filter whose
// input is digital silence and whose states are all below it can be set to
// rest instead of run.
inline constexpr float restFloor = 1.0e-20f;

inline float gainToDecibels (float gain) noexcept
{
    return 20.0f * std::log10 (gain);
}

inline float decibelsToGain (float db) noexcept
{
    return std::pow (10.0f, db / 20.0f);
}

inline float powerToDecibels (float power) noexcept
{
    return 10.0f * std::log10 (power);
}

// A bell of gain dB peaks at A^2, so its filter takes A = 10^(dB/40).
inline double bellAmplitude (double db) noexcept
{
    return std::pow (10.0, db / 40.0);
}

// A one-pole smoother with a time constant of timeConstant steps, moving
// `steps` at a time: each move keeps the pole's share of the distance left
// and closes the coefficient's share (1 - pole).
inline double onePolePole (double steps, double timeConstant) noexcept
{
    return std::exp (-steps / timeConstant);
}

inline double onePoleCoefficient (double steps, double timeConstant) noexcept
{
    return 1.0 - onePolePole (steps, timeConstant);
}
} // namespace zo::plugins::zuv::engine::dsp
