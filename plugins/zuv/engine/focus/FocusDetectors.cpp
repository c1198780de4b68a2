#include "plugins/zuv/engine/focus/FocusDetectors.h"

#include <algorithm>
#include <cmath>

#include "plugins/zuv/engine/dsp/SvfStep.h"
#include "plugins/zuv/engine/dsp/TickClock.h"
#include "plugins/zuv/engine/dsp/Units.h"
#include "plugins/zuv/engine/focus/BandFilters.h"

namespace zo::plugins::zuv::engine
{
namespace
{
constexpr float silentDb = -200.0f;
}

void FocusDetectors::prepare (double sampleRate) noexcept
{
    const double limit = highestTunedFrequency (sampleRate);
    for (int b = 0; b < numBands; ++b)
    {
        const double low = frequencyOfProportion ((double) b / numBands);
        const double high = std::min (frequencyOfProportion ((double) (b + 1) / numBands), limit);
        const bool fits = bandCentre (b) < limit && high > low * 1.01;
        usable[b] = fits ? 1.0f : 0.0f;
        const double wl = dsp::svfWarp (low, sampleRate), wh = dsp::svfWarp (fits ? high : low * 1.1, sampleRate);
        const auto design = bandFilters::bandPass (wl, wh);
        for (int s = 0; s < stages; ++s)
        {
            const auto c = dsp::SvfCoefficients::make (design.sections[(size_t) s].g, design.sections[(size_t) s].k);
            a1[s][b] = (float) c.a1;
            a2[s][b] = (float) c.a2;
            a3[s][b] = (float) c.a3;
            gain[s][b] = fits ? (float) design.gain[(size_t) s] : 0.0f;
        }
        const double w = 2.0 * std::atan (std::sqrt (wl * wh));
        twoCos[b] = (float) (2.0 * std::cos (w));
        inverseSin2[b] = (float) (1.0 / (std::sin (w) * std::sin (w)));
    }
    const double ticksPerSecond = sampleRate / dsp::tickLength;
    attackCoeff = (float) dsp::onePoleCoefficient (1.0, attackSeconds * ticksPerSecond);
    releaseCoeff = (float) dsp::onePoleCoefficient (1.0, releaseSeconds * ticksPerSecond);
    reset();
}

void FocusDetectors::reset() noexcept
{
    for (int s = 0; s < stages; ++s)
        for (int b = 0; b < numBands; ++b)
            s1[s][b] = s2[s][b] = 0.0f;
    std::fill (std::begin (previous), std::end (previous), 0.0f);
    std::fill (std::begin (peak), std::end (peak), 0.0f);
    std::fill (std::begin (follower), std::end (follower), 0.0f);
    levelDb.fill (silentDb);
    resting = true;
}

void FocusDetectors::run (const float* d0, const float* d1, int numSamples) noexcept
{
    const bool silentIn = dsp::isSilent (d0, numSamples) && (d1 == nullptr || dsp::isSilent (d1, numSamples));
    if (silentIn && resting)
        return;
    for (int t = 0; t < numSamples; ++t)
    {
        const float x = dsp::sanitise (d1 != nullptr ? 0.5f * (d0[t] + d1[t]) : d0[t]);
        float y[numBands];
        for (int b = 0; b < numBands; ++b)
            y[b] = x;
        for (int s = 0; s < stages; ++s)
            for (int b = 0; b < numBands; ++b)
            {
                const auto out = dsp::svfStep (y[b], a1[s][b], a2[s][b], a3[s][b], s1[s][b], s2[s][b]);
                y[b] = gain[s][b] * out.bandPass;
            }
        for (int b = 0; b < numBands; ++b)
        {
            // A sine A cos (wt) gives y^2 + y'^2 - 2 cos w y y' = A^2 sin^2 w at every sample.
            const float e = (y[b] * y[b] + previous[b] * previous[b] - twoCos[b] * y[b] * previous[b]) * inverseSin2[b];
            peak[b] = std::max (peak[b], e);
            previous[b] = y[b];
        }
    }
    resting = false;
}

void FocusDetectors::endTick() noexcept
{
    if (resting)
        return;
    bool quiet = true;
    for (int b = 0; b < numBands; ++b)
    {
        const float p = peak[b] * usable[b];
        const float c = p > follower[b] ? attackCoeff : releaseCoeff;
        follower[b] += (p - follower[b]) * c;
        peak[b] = 0.0f;
        levelDb[(size_t) b] = follower[b] > 1.0e-20f ? dsp::powerToDecibels (follower[b]) : silentDb;
        quiet = quiet && follower[b] < 1.0e-20f;
        for (int s = 0; s < stages; ++s)
            quiet = quiet && std::abs (s1[s][b]) < dsp::restFloor && std::abs (s2[s][b]) < dsp::restFloor;
    }
    if (quiet)
        reset();
}
} // namespace zo::plugins::zuv::engine
