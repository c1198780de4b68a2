#pragma once

#include <cmath>

#include "plugins/zuv/engine/dsp/SvfStep.h"

namespace zo::plugins::zuv::dsp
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

    // True when every state is below dsp::restFloor; they are then cleared,
    // so silence in leaves silence out without running the filter.
    bool restIfSettled() noexcept
    {
        for (int c = 0; c < 2; ++c)
            if (! (std::abs (s1[c]) < restFloor && std::abs (s2[c]) < restFloor))
                return false;
        reset();
        return true;
    }

    float process (float x, int channel) noexcept
    {
        const auto y = svfStep (x, a1, a2, a3, s1[channel], s2[channel]);
        return m0 * x + m1 * y.bandPass + m2 * y.lowPass;
    }

    double getFrequency() const noexcept { return frequency; }

private:
    void update() noexcept
    {
        const double A = bellAmplitude (gain);
        double g = svfWarp (frequency, sampleRate);
        double k = 1.0 / quality;
        double c0 = 0.0, c1 = 0.0, c2 = 0.0;
        switch (type)
        {
            case lowPass: c2 = 1.0; break;
            case highPass: c0 = 1.0; c1 = -k; c2 = -1.0; break;
            case bandPass: c1 = 1.0; break;
            case notch: c0 = 1.0; c1 = -k; break;
            case allPass: c0 = 1.0; c1 = -2.0 * k; break;
            case bell: k = 1.0 / (quality * A); c0 = 1.0; c1 = k * (A * A - 1.0); break;
            case lowShelf: g /= std::sqrt (A); c0 = 1.0; c1 = k * (A - 1.0); c2 = A * A - 1.0; break;
            case highShelf: g *= std::sqrt (A); c0 = A * A; c1 = k * (1.0 - A) * A; c2 = 1.0 - A * A; break;
            default: break;
        }
        const auto c = SvfCoefficients::make (g, k);
        a1 = (float) c.a1;
        a2 = (float) c.a2;
        a3 = (float) c.a3;
        m0 = (float) c0;
        m1 = (float) c1;
        m2 = (float) c2;
    }

    double sampleRate = 44100.0, frequency = 1000.0, quality = 1.414, gain = 0.0;
    int type = lowPass;
    float a1 = 0, a2 = 0, a3 = 0, m0 = 0, m1 = 0, m2 = 0;
    float s1[2] {}, s2[2] {};
};
} // namespace zo::plugins::zuv::dsp
