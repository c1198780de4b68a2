/*
 * Measures how loud the key is in each band, once per tick. Every sample runs through three
 * band-pass sections per band, all bands side by side; one pair of samples in four gives an
 * estimate of the squared amplitude, and the largest is kept. endTick() smooths that peak with its
 * own attack and release, turns it into dB and clears it for the next tick. Once followers and
 * filter states have died away the detectors rest, and run() skips silent input.
 */
#include "plugins/zuv/engine/focus/FocusDetectors.h"

#include <algorithm>
#include <cmath>

#include "plugins/zuv/engine/dsp/CpuFeatures.h"
#include "plugins/zuv/engine/dsp/Lanes.h"
#include "plugins/zuv/engine/dsp/SvfStep.h"
#include "plugins/zuv/engine/dsp/TickClock.h"
#include "plugins/zuv/engine/dsp/Units.h"
#include "plugins/zuv/engine/focus/BandPassDesign.h"

namespace zo::plugins::zuv::engine
{
namespace
{
// The level reported for a band in which nothing is heard.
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
        // A band that does not fit gets a nominal 10 % width, because an upper edge at or below
        // the lower one would give no valid band-pass. Its gain and its usable factor are 0, so it
        // stays silent.
        const double wl = dsp::svfWarp (low, sampleRate), wh = dsp::svfWarp (fits ? high : low * 1.1, sampleRate);
        const auto design = bandPassDesign::bandPass (wl, wh);
        for (int s = 0; s < stages; ++s)
        {
            const auto& section = design[(size_t) s];
            const auto c = dsp::SvfCoefficients::make (section.g, section.k);
            a1[s][b] = (float) c.a1;
            a2[s][b] = (float) c.a2;
            g[s][b] = (float) section.g;
        }
        gain[b] = fits ? (float) (design[0].gain * design[1].gain * design[2].gain) : 0.0f;
        // Undoes the warping to get the band centre in radians per sample. Example: a centre at a
        // quarter of the sample rate has the warped value 1, so w is pi / 2, twoCos is 0 and
        // inverseSin2 is 1.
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
    phase = 0;
    std::fill (std::begin (peak), std::end (peak), 0.0f);
    std::fill (std::begin (follower), std::end (follower), 0.0f);
    levelDb.fill (silentDb);
    resting = true;
}

// The bands side by side, written once and built twice: for the x86-64
// baseline and for AVX, where the compiler runs eight bands at a time. No
// product is fused into an add in either, so both give the same bits.
[[gnu::always_inline]] inline void FocusDetectors::runSamples (const float* d0, const float* d1, int numSamples) noexcept
{
    for (int t = 0; t < numSamples; ++t)
    {
        // Two channels are averaged, so a key that is the same on both reads as loud as a mono
        // one.
        const float x = dsp::sanitise (d1 != nullptr ? 0.5f * (d0[t] + d1[t]) : d0[t]);
        float y[numBands];
        for (int b = 0; b < numBands; ++b)
            y[b] = x;
        // The sections run unscaled; their gains, multiplied, scale the last output.
        for (int s = 0; s < stages; ++s)
            for (int b = 0; b < numBands; ++b)
            {
                // The band-pass output is a2 x + w.
                const float w = dsp::svfStepShared (y[b], a1[s][b], a2[s][b], g[s][b], s1[s][b], s2[s][b]);
                y[b] = a2[s][b] * y[b] + w;
            }
        // The estimate every fourth sample, from this output and the one before.
        const unsigned at = phase++ & 3;
        if (at == 2)
            for (int b = 0; b < numBands; ++b)
                previous[b] = gain[b] * y[b];
        if (at != 3)
            continue;
        for (int b = 0; b < numBands; ++b)
        {
            // A sine A cos (wt) gives y^2 + y'^2 - 2 cos w y y' = A^2 sin^2 w at every sample.
            const float v = gain[b] * y[b];
            const float e = (v * v + previous[b] * previous[b] - twoCos[b] * v * previous[b]) * inverseSin2[b];
            // This is a squared amplitude, hence the power conversion in endTick(): a sine of
            // amplitude 0.5 gives 0.25, about -6 dB.
            peak[b] = std::max (peak[b], e);
        }
    }
}

void FocusDetectors::runBaseline (const float* d0, const float* d1, int numSamples) noexcept
{
    runSamples (d0, d1, numSamples);
}

#if ZUV_WIDE_KERNELS
// The same body as the baseline build, compiled for the wider instruction set, so it may run only
// after the check for AVX in run().
ZUV_WIDE_TARGET void FocusDetectors::runWide (const float* d0, const float* d1, int numSamples) noexcept
{
    runSamples (d0, d1, numSamples);
}
#endif

void FocusDetectors::run (const float* d0, const float* d1, int numSamples) noexcept
{
    const bool silentIn = dsp::isSilent (d0, numSamples) && (d1 == nullptr || dsp::isSilent (d1, numSamples));
    // Silent input alone is not enough to stop: the filters still ring and the followers still
    // have to fall.
    if (silentIn && resting)
        return;
#if ZUV_WIDE_KERNELS
    if (dsp::hasAvx())
        runWide (d0, d1, numSamples);
    else
#endif
        runBaseline (d0, d1, numSamples);
    resting = false;
}

void FocusDetectors::endTick() noexcept
{
    if (resting)
        return;
    using namespace dsp::lanes;
    I4 awake {};
    for (int b = 0; b < numBands; b += width)
    {
        const F4 p = load<F4> (peak + b) * load<F4> (usable + b);
        const F4 f = load<F4> (follower + b);
        // Rising power takes the attack coefficient, falling power the release, chosen per band.
        const F4 next = f + (p - f) * select (p > f, splat (attackCoeff), splat (releaseCoeff));
        store (follower + b, next);
        store (peak + b, splat (0.0f));
        // As a power 1e-20 is -200 dB, the same as silentDb, so the level does not jump where the
        // conversion stops.
        const I4 heard = next > 1.0e-20f;
        store (&levelDb[(size_t) b], select (heard, powerDecibels (next), splat (silentDb)));
        awake |= heard;
        for (int s = 0; s < stages; ++s)
            awake |= (absolute (load<F4> (&s1[s][b])) >= dsp::restFloor) | (absolute (load<F4> (&s2[s][b])) >= dsp::restFloor);
    }
    // One audible band or one filter state at or above the rest floor keeps all bands running.
    // Otherwise reset() clears the remains, puts the levels at silentDb and lets run() skip until
    // the key returns.
    if (! any (awake))
        reset();
}
} // namespace zo::plugins::zuv::engine
