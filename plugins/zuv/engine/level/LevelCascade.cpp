#include "plugins/zuv/engine/level/LevelCascade.h"

#include "plugins/zuv/engine/dsp/DoublePair.h"
#include "plugins/zuv/engine/dsp/MidSide.h"
#include "plugins/zuv/engine/dsp/SvfStep.h"

#include <algorithm>
#include <cmath>

namespace zo::plugins::zuv
{
using dsp::DoublePair;

void LevelCascade::clear() noexcept
{
    for (int j = 0; j < numBands; ++j)
        s1[j][0] = s1[j][1] = s2[j][0] = s2[j][1] = 0.0;
}

void LevelCascade::switchMode (bool useMidSide) noexcept
{
    if (useMidSide == midSide)
        return;
    for (int j = 0; j < numBands; ++j)
        for (auto* s : { s1[j], s2[j] })
        {
            if (useMidSide)
                dsp::toMidSide (s[0], s[1]).store (s);
            else
                dsp::fromMidSide (s[0], s[1], s[0], s[1]);
        }
    midSide = useMidSide;
}

int LevelCascade::listActiveBands (const float* peak, int channels, int* bands) const noexcept
{
    int numActive = 0;
    for (int j = 0; j < numBands; ++j)
    {
        bool needed = peak[j] > 0.0f;
        for (int c = 0; c < channels && ! needed; ++c)
            needed = s1[j][c] != 0.0 || s2[j][c] != 0.0;
        if (needed)
            bands[numActive++] = j;
    }
    return numActive;
}

void LevelCascade::setGains (const float (*gains)[numBands], const float* weightFrom, const float* weightTo, int phase,
                             int n, int channels) noexcept
{
    float weights[2][dsp::tickLength];
    for (int c = 0; c < 2; ++c)
    {
        const float wStep = (weightTo[c] - weightFrom[c]) / (float) dsp::tickLength;
        for (int t = 0; t < n; ++t)
            weights[c][t] = weightFrom[c] + (float) (phase + t + 1) * wStep;
    }

    for (int t = 0; t < n; ++t)
    {
        alignas (16) float clipped[2][numBands] {};
        for (int c = 0; c < channels; ++c)
            for (int j = 0; j < numBands; ++j)
            {
                const float G = std::min (weights[c][t] * gains[t][j], 1.0f);
                clipped[c][j] = G > 1.0e-6f ? G : 0.0f;
            }
        for (int j = 0; j < numBands; ++j)
        {
            pairGains[t][j][0] = clipped[0][j];
            pairGains[t][j][1] = clipped[1][j];
        }
    }
}

// Per band y - G k bp, with the band-pass fed G y. Written as
// (1 - k a2 G) y - k w, the chain from band to band is one multiply and one
// subtract. A mono track runs a silent second lane. The active bands split in
// two: sample t enters the lower half while sample t - 1 passes the upper
// one, so two chains run side by side.
void LevelCascade::run (float* const* main, int channels, int offset, int n, bool apply, const int* bands,
                        int numActive) noexcept
{
    const bool ms = midSide;
    const DoublePair one = DoublePair::splat (1.0), kk = DoublePair::splat (k);
    auto band = [&] (int j, int t, DoublePair& y) {
        const DoublePair G = DoublePair::load (pairGains[t][j]);
        const auto& c = coeffs[j];
        DoublePair state1 = DoublePair::load (s1[j]), state2 = DoublePair::load (s2[j]);
        const DoublePair w = dsp::svfStepShared (G * y, DoublePair::load (c[coeffA1]), DoublePair::load (c[coeffA2]),
                                                 DoublePair::load (c[coeffG]), state1, state2);
        state1.store (s1[j]);
        state2.store (s2[j]);
        y = (one - DoublePair::load (c[coeffKA2]) * G) * y - kk * w;
    };
    auto input = [&] (int t) {
        const double l = main[0][offset + t], r = channels > 1 ? (double) main[1][offset + t] : 0.0;
        return ms ? dsp::toMidSide (l, r) : DoublePair (l, r);
    };
    auto output = [&] (int t, DoublePair y) {
        if (! apply)
            return;
        double a = y.first(), b = y.second();
        if (ms)
            dsp::fromMidSide (y.first(), y.second(), a, b);
        main[0][offset + t] = (float) a;
        if (channels > 1)
            main[1][offset + t] = (float) b;
    };

    const int split = numActive / 2;
    DoublePair upper;
    for (int t = 0; t <= n; ++t)
    {
        DoublePair lower = t < n ? input (t) : DoublePair();
        const int lowerCount = t < n ? split : 0;
        const int upperCount = t > 0 ? numActive - split : 0;
        const int paired = std::min (lowerCount, upperCount);
        for (int a = 0; a < paired; ++a)
        {
            band (bands[a], t, lower);
            band (bands[split + a], t - 1, upper);
        }
        for (int a = paired; a < lowerCount; ++a)
            band (bands[a], t, lower);
        for (int a = paired; a < upperCount; ++a)
            band (bands[split + a], t - 1, upper);
        if (t > 0)
            output (t - 1, upper);
        upper = lower;
    }
}

bool LevelCascade::hasRungOut() const noexcept
{
    double largest = 0.0;
    for (int j = 0; j < numBands; ++j)
        for (int c = 0; c < 2; ++c)
            largest = std::max (largest, std::max (std::abs (s1[j][c]), std::abs (s2[j][c])));
    return largest < 1.0e-20;
}
} // namespace zo::plugins::zuv
