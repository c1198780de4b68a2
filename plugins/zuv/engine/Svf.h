/*
 * Filters one sample at a time per channel with coefficients shared by both channels. Each setter
 * ends in update, which works in double precision and stores floats for process. Changing the
 * frequency or the whole setup keeps the filter state, while setSampleRate and reset clear it.
 */
#pragma once

#include <cmath>

namespace zo::plugins::zuv
{
// Two-pole state-variable filter in the trapezoidal (zero-delay feedback)
// form, with state for two channels.
class Svf
{
public:
    enum Type { lowPass = 0, highPass, bandPass, notch, allPass, bell, lowShelf, highShelf };

    Svf() noexcept { update(); }

    void setSampleRate (double newRate) noexcept
    {
        sampleRate = newRate;
        reset();
        update();
    }

    void setFrequency (double hz) noexcept
    {
        frequency = hz;
        update();
    }

    // The quality must not be zero, as update divides by it.
    void setup (double hz, double q, double gainDb, int responseType) noexcept
    {
        frequency = hz;
        quality = q;
        gain = gainDb;
        type = responseType;
        update();
    }

    void reset() noexcept
    {
        s1[0] = s1[1] = s2[0] = s2[1] = 0.0f;
    }

    // The channel must be 0 or 1. The new band-pass and low-pass values come straight from the
    // input and the old state, because a1 to a3 already hold the solved feedback loop.
    float process (float x, int channel) noexcept
    {
        float& z1 = s1[channel];
        float& z2 = s2[channel];
        const float u = x - z2;
        const float bp = a1 * z1 + a2 * u;
        const float lp = z2 + a2 * z1 + a3 * u;
        z1 = 2.0f * bp - z1;
        z2 = 2.0f * lp - z2;
        return m0 * x + m1 * bp + m2 * lp;
    }

    double getFrequency() const noexcept { return frequency; }

private:
    void update() noexcept
    {
        // A is the square root of the linear gain, so A * A is the full gain: 12 dB gives about
        // 2.0 and 3.98.
        const double A = std::pow (10.0, gain / 40.0);
        // The frequency must stay below half the sample rate, where the tangent goes to infinity.
        double g = std::tan (3.14159265358979323846 * frequency / sampleRate);
        double k = 1.0 / quality;
        // Weights of the input, band-pass and low-pass in the output.
        double c0 = 0.0, c1 = 0.0, c2 = 0.0;
        switch (type)
        {
            case lowPass: c2 = 1.0; break;
            case highPass: c0 = 1.0; c1 = -k; c2 = -1.0; break;
            case bandPass: c1 = 1.0; break;
            case notch: c0 = 1.0; c1 = -k; break;
            case allPass: c0 = 1.0; c1 = -2.0 * k; break;
            // The band-pass peaks at 1 / k, so the centre gain is 1 + (A * A - 1) = A * A.
            // Dividing k by A makes a boost and an equal cut mirror images.
            case bell: k = 1.0 / (quality * A); c0 = 1.0; c1 = k * (A * A - 1.0); break;
            case lowShelf: g /= std::sqrt (A); c0 = 1.0; c1 = k * (A - 1.0); c2 = A * A - 1.0; break;
            // Far above the corner only c0 = A * A remains; at DC c0 + c2 = 1.
            case highShelf: g *= std::sqrt (A); c0 = A * A; c1 = k * (1.0 - A) * A; c2 = 1.0 - A * A; break;
            // An unknown type leaves all weights at zero, so the output is silent.
            default: break;
        }
        const double b1 = 1.0 / (1.0 + g * (g + k));
        a1 = (float) b1;
        a2 = (float) (g * b1);
        a3 = (float) (g * g * b1);
        m0 = (float) c0;
        m1 = (float) c1;
        m2 = (float) c2;
    }

    double sampleRate = 44100.0, frequency = 1000.0, quality = 1.414, gain = 0.0;
    int type = lowPass;
    float a1 = 0, a2 = 0, a3 = 0, m0 = 0, m1 = 0, m2 = 0;
    float s1[2] {}, s2[2] {};
};
} // namespace zo::plugins::zuv
