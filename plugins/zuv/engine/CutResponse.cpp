/*
 * Turns the cut values of one display frame into a curve that can be read at any frequency. The
 * constructor keeps just the bands that cut something, packed at the front of the list with their
 * warped centres, and at() adds up their decibels, as for filters in series. Both branch on the
 * engine alike, because the two kinds of cut use different fields of a band.
 */
#include "plugins/zuv/engine/CutResponse.h"

#include <algorithm>
#include <cmath>

#include "plugins/zuv/engine/dsp/SvfStep.h"
#include "plugins/zuv/engine/level/LevelBank.h"
#include "plugins/zuv/engine/shape/ShapeBank.h"

namespace zo::plugins::zuv::engine
{
CutResponse::CutResponse (const DisplayFrame& frame) noexcept
    : engine (frame.engine()), sampleRate (frame.sampleRate > 1000.0f ? (double) frame.sampleRate : 48000.0)
{
    const double nyquistLimit = highestTunedFrequency (sampleRate);
    // The focus engine cuts with the shape engine's bells.
    if (engine != Engine::level)
    {
        q = (double) ShapeBank::bellQ;
        for (int i = 0; i < numBands; ++i)
        {
            const float gain = frame.cut[i];
            if (gain == 0.0f || ! std::isfinite (gain))
                continue;
            auto& band = bands[(size_t) count++];
            band.tanCentre = dsp::svfWarp (std::clamp (bandCentre (i), 5.0, nyquistLimit), sampleRate);
            band.bell = BellPrototype (gain, q);
        }
        return;
    }

    const auto layout = LevelBank::layoutFor (frame.lowCut, frame.highCut);
    q = layout.q;
    for (int i = 0; i < numBands; ++i)
    {
        const float cut = frame.cut[i];
        const double f = layout.frequency (i);
        // The negated test also drops a NaN cut. A band centred above the limit is left out here,
        // not clamped to it as the bells are.
        if (! (cut < -0.0001f) || f > nyquistLimit)
            continue;
        const double a = cut <= -120.0f ? 0.0 : std::pow (10.0, cut / 20.0);
        auto& band = bands[(size_t) count++];
        band.tanCentre = dsp::svfWarp (f, sampleRate);
        // A cut of -6 dB gives a = 0.501 and a2 = 0.251; at the centre, where x is 0, at() gets 10
        // log10 (0.251) = -6 dB back.
        band.a2 = a * a;
    }
}

float CutResponse::at (double hz) const noexcept
{
    if (count == 0)
        return 0.0f;
    const double nyquistLimit = highestTunedFrequency (sampleRate);
    double sum = 0.0;
    if (engine != Engine::level)
    {
        const double t = std::max (dsp::svfWarp (std::clamp (hz, 5.0, nyquistLimit), sampleRate), 1.0e-9);
        for (int i = 0; i < count; ++i)
            sum += bands[(size_t) i].bell.responseDb (bands[(size_t) i].tanCentre / t);
        return (float) std::min (sum, 0.0);
    }

    const double t = dsp::svfWarp (std::clamp (hz, 1.0, nyquistLimit), sampleRate);
    for (int i = 0; i < count; ++i)
    {
        const auto& band = bands[(size_t) i];
        const double r = t / band.tanCentre;
        const double x = q * (r - 1.0 / r);
        // Far from the centre the ratio nears 1 and the band adds almost nothing. The floor keeps
        // a full cut, a2 = 0, from taking the log of zero.
        sum += 10.0 * std::log10 (std::max ((x * x + band.a2) / (x * x + 1.0), 1.0e-12));
    }
    return (float) std::max (std::clamp (sum, -120.0, 0.0), -48.0);
}
} // namespace zo::plugins::zuv::engine
