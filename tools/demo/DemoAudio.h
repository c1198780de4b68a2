#pragma once

#include <cmath>
#include <vector>

// A few seconds of music-like test audio, made in code: a sustained chord pad
// for the track, and a kick with a sung vowel on top for the sidechain.
namespace zuvdemo
{
inline constexpr double twoPi = 6.283185307179586;

// A pad on A minor (A3 C4 E4 A4), each voice with a few soft harmonics and
// a slow shimmer.
inline std::vector<float> chordPad (double rate, int samples, float gain)
{
    const double notes[] = { 220.0, 261.63, 329.63, 440.0 };
    std::vector<float> out ((size_t) samples);
    for (int n = 0; n < samples; ++n)
    {
        const double t = n / rate;
        double v = 0.0;
        for (double f : notes)
            for (int h = 1; h <= 6; ++h)
                v += std::sin (twoPi * f * h * t + 0.3 * h) * (0.5 / (h * h)) * (1.0 + 0.1 * std::sin (twoPi * 0.7 * t + h));
        out[(size_t) n] = (float) (gain * v / 4.0);
    }
    return out;
}

// A kick every half second (a falling sine with a click) and, between the
// kicks, a vowel at 180 Hz whose harmonics are shaped by two formants.
inline std::vector<float> kickAndVoice (double rate, int samples, float gain)
{
    std::vector<float> out ((size_t) samples);
    const double beat = 0.5;
    for (int n = 0; n < samples; ++n)
    {
        const double t = n / rate;
        const double inBeat = std::fmod (t, beat);
        // The kick falls from 140 Hz to 50 Hz: its phase is the integral of that glide.
        const double phase = twoPi * (50.0 * inBeat + 90.0 * (1.0 - std::exp (-inBeat * 30.0)) / 30.0);
        double v = std::sin (phase) * std::exp (-inBeat * 9.0);

        const double voiceEnvelope = std::pow (std::sin (0.5 * twoPi * inBeat / beat), 2.0);
        double voice = 0.0;
        for (int h = 1; h * 180.0 < 5000.0; ++h)
        {
            const double f = h * 180.0;
            const double formants =
                std::exp (-std::pow ((f - 700.0) / 250.0, 2.0)) + 0.6 * std::exp (-std::pow ((f - 1800.0) / 400.0, 2.0)) + 0.08;
            voice += std::sin (twoPi * f * t) * formants / h;
        }
        v += 0.5 * voiceEnvelope * voice;
        out[(size_t) n] = (float) (gain * v);
    }
    return out;
}
} // namespace zuvdemo
