#pragma once

// The audio both whole-engine benchmarks play: a second of noisy track under
// one of three stereo sidechains. The white noise comes from the caller, so
// each benchmark keeps its own source and plays what it always played.
#include <cmath>

namespace zuvbench
{
// busy: a kick with hats; pink: steady pink noise; silent: digital silence.
enum class Sidechain
{
    busy,
    pink,
    silent
};

// White noise through a fixed set of first-order lowpasses, summed: within
// about half a dB of -3 dB per octave across the audio band.
class PinkNoise
{
public:
    float next (float white) noexcept
    {
        b0 = 0.99886f * b0 + white * 0.0555179f;
        b1 = 0.99332f * b1 + white * 0.0750759f;
        b2 = 0.96900f * b2 + white * 0.1538520f;
        b3 = 0.86650f * b3 + white * 0.3104856f;
        b4 = 0.55000f * b4 + white * 0.5329522f;
        b5 = -0.7616f * b5 - white * 0.0168980f;
        const float pink = b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362f;
        b6 = white * 0.115926f;
        return 0.11f * pink;
    }

private:
    float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
};

// Fills length samples of two track and two sidechain channels: the track is
// white noise at -10 dBFS or so, the busy sidechain a kick twice a second
// with hats. white() returns uniform noise in [-1, 1).
template <typename White>
void fillBenchmarkAudio (double sampleRate, int length, Sidechain sidechain, White&& white, float* const* track,
                         float* const* side)
{
    constexpr double twoPi = 2.0 * 3.14159265358979323846;
    PinkNoise pink[2];
    for (int i = 0; i < length; ++i)
    {
        const double t = (double) (i % 24000) / sampleRate;
        const float kick = (float) (0.8 * std::exp (-t * 12.0) * std::sin (twoPi * (55.0 + 80.0 * std::exp (-t * 30.0)) * t));
        const float hats = 0.05f * white();
        for (int c = 0; c < 2; ++c)
        {
            track[c][i] = 0.3f * white();
            side[c][i] = sidechain == Sidechain::busy ? kick + hats
                : sidechain == Sidechain::pink        ? pink[c].next (white())
                                                      : 0.0f;
        }
    }
}
} // namespace zuvbench
