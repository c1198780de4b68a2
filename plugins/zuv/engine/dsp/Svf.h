/*
 * Filters two channels with one shared set of coefficients and separate states per channel. The
 * setters store their parameters and call update(), which turns them into the step coefficients a1
 * to a3 and the mix weights m0 to m2. process() then advances one channel's states by a sample and
 * mixes input, band-pass and low-pass into the chosen response, so the type costs nothing per
 * sample. Changing the sample rate clears the states, while retuning keeps them and the filter
 * runs on.
 */
#pragma once

#include <cmath>

#include "plugins/zuv/engine/dsp/DoublePair.h"
#include "plugins/zuv/engine/dsp/SvfStep.h"

namespace zo::plugins::zuv::engine::dsp
{
// Two-pole state-variable filter in the trapezoidal (zero-delay feedback)
// form, with state for two channels.
class Svf
{
public:
    enum Type
    {
        lowPass = 0,
        highPass,
        bandPass,
        notch,
        allPass,
        bell,
        lowShelf,
        highShelf
    };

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

    // q must not be 0, because update() divides by it. gainDb affects the bell and the shelves
    // alone.
    void setup (double hz, double q, double gainDb, int responseType) noexcept
    {
        frequency = hz;
        quality = q;
        gain = gainDb;
        type = responseType;
        update();
    }

    void reset() noexcept { s1[0] = s1[1] = s2[0] = s2[1] = 0.0f; }

    // True when every state is below dsp::restFloor; they are then cleared,
    // so silence in leaves silence out without running the filter.
    bool restIfSettled() noexcept
    {
        // Written as a negated "less than" so that a NaN state counts as unsettled. One channel
        // still ringing keeps both running.
        for (int c = 0; c < 2; ++c)
            if (! (std::abs (s1[c]) < restFloor && std::abs (s2[c]) < restFloor))
                return false;
        reset();
        return true;
    }

    float process (float x, int channel) noexcept
    {
        const auto y = svfStep (x, a1, a2, a3, s1[channel], s2[channel]);
        // For the high-pass the weights are 1, -k and -1, which gives x - k bp - lp.
        return m0 * x + m1 * y.bandPass + m2 * y.lowPass;
    }

    double getFrequency() const noexcept { return frequency; }

    // Both channels through `first` and then `second`, samples [start, end),
    // in place; each channel gets exactly what process() would give it. The
    // two channels share one SSE register, so the two filters' chains overlap.
    static void processBothInSeries (Svf& first, Svf& second, float* x0, float* x1, int start, int end) noexcept
    {
#if ZUV_HAS_SSE2
        auto pair = [] (const float (&v)[2]) { return _mm_setr_ps (v[0], v[1], 0.0f, 0.0f); };
        auto keep = [] (__m128 v, float (&into)[2]) {
            alignas (16) float lanes[4];
            _mm_store_ps (lanes, v);
            into[0] = lanes[0];
            into[1] = lanes[1];
        };
        struct Wide
        {
            __m128 a1, a2, a3, m0, m1, m2, s1, s2;
        };
        auto widen = [&] (const Svf& f) {
            return Wide { _mm_set1_ps (f.a1), _mm_set1_ps (f.a2), _mm_set1_ps (f.a3), _mm_set1_ps (f.m0),
                          _mm_set1_ps (f.m1), _mm_set1_ps (f.m2), pair (f.s1),        pair (f.s2) };
        };
        // The same operations in the same order as svfStep and process().
        auto step = [] (Wide& f, __m128 x) {
            const __m128 u = _mm_sub_ps (x, f.s2);
            const __m128 bp = _mm_add_ps (_mm_mul_ps (f.a1, f.s1), _mm_mul_ps (f.a2, u));
            // The sums group from left to right as in svfStep; float addition is not associative,
            // so regrouping would change the last bits and break the match with process().
            const __m128 lp = _mm_add_ps (_mm_add_ps (f.s2, _mm_mul_ps (f.a2, f.s1)), _mm_mul_ps (f.a3, u));
            f.s1 = _mm_sub_ps (_mm_add_ps (bp, bp), f.s1);
            f.s2 = _mm_sub_ps (_mm_add_ps (lp, lp), f.s2);
            return _mm_add_ps (_mm_add_ps (_mm_mul_ps (f.m0, x), _mm_mul_ps (f.m1, bp)), _mm_mul_ps (f.m2, lp));
        };
        // Works on copies of both filters' states, so first and second must be different objects;
        // otherwise the later write-back would overwrite the earlier one.
        Wide a = widen (first), b = widen (second);
        for (int t = start; t < end; ++t)
        {
            const __m128 y = step (b, step (a, _mm_setr_ps (x0[t], x1[t], 0.0f, 0.0f)));
            alignas (16) float lanes[4];
            _mm_store_ps (lanes, y);
            x0[t] = lanes[0];
            x1[t] = lanes[1];
        }
        // Puts the states back so that the next block, or process(), carries on from the last
        // sample.
        keep (a.s1, first.s1);
        keep (a.s2, first.s2);
        keep (b.s1, second.s1);
        keep (b.s2, second.s2);
#else
        for (int t = start; t < end; ++t)
        {
            x0[t] = second.process (first.process (x0[t], 0), 0);
            x1[t] = second.process (first.process (x1[t], 1), 1);
        }
#endif
    }

private:
    void update() noexcept
    {
        const double A = bellAmplitude (gain);
        // The frequency has to stay below half the sample rate, where the tangent has its pole.
        // 1000 Hz at 44100 gives g of about 0.0714.
        double g = svfWarp (frequency, sampleRate);
        double k = 1.0 / quality;
        double c0 = 0.0, c1 = 0.0, c2 = 0.0;
        switch (type)
        {
            case lowPass: c2 = 1.0; break;
            case highPass:
                c0 = 1.0;
                c1 = -k;
                c2 = -1.0;
                break;
            case bandPass: c1 = 1.0; break;
            case notch:
                c0 = 1.0;
                c1 = -k;
                break;
            case allPass:
                c0 = 1.0;
                c1 = -2.0 * k;
                break;
            case bell:
                // At the centre the band-pass output is x / k, so the bell reaches 1 + (A^2 - 1) =
                // A^2. With 12 dB and quality 1, A is about 1.995, k 0.501 and the peak 3.98.
                k = 1.0 / (quality * A);
                c0 = 1.0;
                c1 = k * (A * A - 1.0);
                break;
            case lowShelf:
                // At DC the band-pass is 0 and the low-pass equals x, so the weights sum to A^2;
                // far above the cutoff both vanish and 1 remains. The high shelf mirrors this.
                g /= std::sqrt (A);
                c0 = 1.0;
                c1 = k * (A - 1.0);
                c2 = A * A - 1.0;
                break;
            case highShelf:
                g *= std::sqrt (A);
                c0 = A * A;
                c1 = k * (1.0 - A) * A;
                c2 = 1.0 - A * A;
                break;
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
    // One entry per channel, so process() accepts only channel 0 or 1.
    float s1[2] {}, s2[2] {};
};
} // namespace zo::plugins::zuv::engine::dsp
