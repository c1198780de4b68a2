/*
 * Cuts each band of one or two channels with a bell of two sections, all bells in series.
 * retarget() takes the wanted gains once per tick, redesigns the bells that moved and lists the
 * bands that have to run; process() then works through that list sample by sample while the
 * coefficients ramp to their targets. Both channel sets share every calculation as the two halves
 * of a double pair. prepare() has to come first, since the designs are built from the band edges
 * it stores.
 */
#include "plugins/zuv/engine/focus/FocusCascade.h"

#include <algorithm>
#include <cmath>

#include "plugins/zuv/engine/dsp/SvfStep.h"
#include "plugins/zuv/engine/dsp/TickClock.h"

namespace zo::plugins::zuv::engine
{
namespace
{
// Smaller moves than this keep the bells as they are.
constexpr float retuneStepDb = 0.001f;
} // namespace

void FocusCascade::prepare (double sampleRate) noexcept
{
    const double limit = highestTunedFrequency (sampleRate);
    for (int b = 0; b < numBands; ++b)
    {
        const double low = frequencyOfProportion ((double) b / numBands);
        const double high = std::min (frequencyOfProportion ((double) (b + 1) / numBands), limit);
        // A band needs its centre under the tuning limit and at least 1 % of width left after the
        // limit has cut its upper edge. Others get a nominal 10 % width, so their design still has
        // two distinct edges, and retarget() holds them at 0 dB.
        usable[(size_t) b] = bandCentre (b) < limit && high > low * 1.01;
        lowEdge[(size_t) b] = dsp::svfWarp (low, sampleRate);
        highEdge[(size_t) b] = dsp::svfWarp (usable[(size_t) b] ? high : low * 1.1, sampleRate);
    }
    reset();
}

void FocusCascade::reset() noexcept
{
    for (auto& set : applied)
        set.fill (0.0f);
    for (int b = 0; b < numBands; ++b)
    {
        // design() reads the applied gains, so these are zeroed before this loop.
        design (b, coefficients[b]);
        for (int s = 0; s < bandFilters::bellSections; ++s)
        {
            targets[b][s] = coefficients[b][s];
            s1[b][s] = s2[b][s] = dsp::DoublePair();
        }
    }
    ramping.fill (false);
    rampLeft = 0;
    numRunning = 0;
}

void FocusCascade::design (int band, Coefficients* destination) const noexcept
{
    const auto left = bandFilters::bandBell (lowEdge[(size_t) band], highEdge[(size_t) band], applied[0][(size_t) band]);
    // Without pan both sets usually ask for the same gain, and one design then serves both halves.
    const auto right = applied[1][(size_t) band] == applied[0][(size_t) band]
        ? left
        : bandFilters::bandBell (lowEdge[(size_t) band], highEdge[(size_t) band], applied[1][(size_t) band]);
    for (int s = 0; s < bandFilters::bellSections; ++s)
    {
        const auto l = dsp::SvfCoefficients::make (left[(size_t) s].g, left[(size_t) s].k);
        const auto r = dsp::SvfCoefficients::make (right[(size_t) s].g, right[(size_t) s].k);
        auto& c = destination[s];
        c.a1 = dsp::DoublePair (l.a1, r.a1);
        c.a2 = dsp::DoublePair (l.a2, r.a2);
        c.a3 = dsp::DoublePair (l.a3, r.a3);
        c.bandMix = dsp::DoublePair (left[(size_t) s].bandMix, right[(size_t) s].bandMix);
        c.lowMix = dsp::DoublePair (left[(size_t) s].lowMix, right[(size_t) s].lowMix);
    }
}

void FocusCascade::startRamp (int band) noexcept
{
    const auto share = dsp::DoublePair::splat (1.0 / dsp::tickLength);
    for (int s = 0; s < bandFilters::bellSections; ++s)
    {
        // Walks the section's coefficients as a plain array of pairs. This relies on Coefficients
        // holding exactly perSection pairs and nothing else; a new field needs perSection raised,
        // or it would not ramp.
        auto* from = reinterpret_cast<dsp::DoublePair*> (&coefficients[band][s]);
        auto* to = reinterpret_cast<dsp::DoublePair*> (&targets[band][s]);
        auto* step = reinterpret_cast<dsp::DoublePair*> (&steps[band][s]);
        for (int i = 0; i < perSection; ++i)
            step[i] = (to[i] - from[i]) * share;
    }
    ramping[(size_t) band] = true;
}

void FocusCascade::stepRamps() noexcept
{
    --rampLeft;
    for (int i = 0; i < numRunning; ++i)
    {
        const int b = running[(size_t) i];
        if (! ramping[(size_t) b])
            continue;
        for (int s = 0; s < bandFilters::bellSections; ++s)
        {
            // The last step copies the target instead of adding, so rounding from the earlier
            // additions does not remain. One counter serves all bands because their ramps start in
            // the same retarget() call.
            if (rampLeft == 0)
            {
                coefficients[b][s] = targets[b][s];
                continue;
            }
            auto* c = reinterpret_cast<dsp::DoublePair*> (&coefficients[b][s]);
            const auto* step = reinterpret_cast<const dsp::DoublePair*> (&steps[b][s]);
            for (int k = 0; k < perSection; ++k)
                c[k] = c[k] + step[k];
        }
        if (rampLeft == 0)
            ramping[(size_t) b] = false;
    }
}

bool FocusCascade::retarget (const float* set0Db, const float* set1Db) noexcept
{
    // A ramp the last tick left unfinished (a chunk that ended early) lands now.
    if (rampLeft > 0)
        for (int b = 0; b < numBands; ++b)
            if (ramping[(size_t) b])
            {
                for (int s = 0; s < bandFilters::bellSections; ++s)
                    coefficients[b][s] = targets[b][s];
                ramping[(size_t) b] = false;
            }
    rampLeft = 0;
    numRunning = 0;
    for (int b = 0; b < numBands; ++b)
    {
        const float want[sets] = { usable[(size_t) b] ? std::min (set0Db[b], 0.0f) : 0.0f,
                                   usable[(size_t) b] ? std::min (set1Db[b], 0.0f) : 0.0f };
        bool moved = false;
        for (int s = 0; s < sets; ++s)
        {
            // Open exactly, or moved enough to matter.
            const float now = applied[(size_t) s][(size_t) b];
            // The comparison is with the applied gain, not the last request, so slow drifts add
            // up: from -6 dB in steps of 0.0004 dB, the third step (0.0012 dB away) retunes the
            // bell. A request for 0 is always taken, because the open test below needs exactly 0.
            if (want[s] != now && (want[s] == 0.0f || std::abs (want[s] - now) >= retuneStepDb))
            {
                applied[(size_t) s][(size_t) b] = want[s];
                moved = true;
            }
        }
        const bool open = applied[0][(size_t) b] == 0.0f && applied[1][(size_t) b] == 0.0f;
        if (moved)
        {
            // Needs the applied gains updated above. The ramp starts from the coefficients in use,
            // so the sound continues from where it is.
            design (b, targets[b]);
            startRamp (b);
            rampLeft = dsp::tickLength;
        }
        // A bell that has just been set to 0 dB still runs for the tick of its ramp; the next call
        // drops it and clears its states.
        if (! open || ramping[(size_t) b])
        {
            running[(size_t) numRunning++] = b;
        }
        else
        {
            for (int s = 0; s < bandFilters::bellSections; ++s)
                s1[b][s] = s2[b][s] = dsp::DoublePair();
        }
    }
    // True only once the closing ramps are over too, not as soon as all gains are 0.
    return numRunning == 0;
}

void FocusCascade::process (float* const* channels, int numChannels, int offset, int n, bool midSide, bool write) noexcept
{
    if (numRunning == 0 || n <= 0)
        return;
    float* left = channels[0] + offset;
    float* right = numChannels > 1 ? channels[1] + offset : nullptr;
    // With one channel mid/side is ignored: the signal takes set 0 and the second half runs on
    // zeros.
    const bool mid = midSide && right != nullptr;
    const auto two = dsp::DoublePair::splat (2.0);
    for (int t = 0; t < n; ++t)
    {
        if (rampLeft > 0)
            stepRamps();
        const double l = left[t], r = right != nullptr ? right[t] : 0.0;
        // Halving here lets the plain sum and difference below restore the input: 0.8 and 0.2
        // become 0.5 and 0.3, then 0.8 and 0.2 again.
        dsp::DoublePair x = mid ? dsp::DoublePair (0.5 * (l + r), 0.5 * (l - r)) : dsp::DoublePair (l, r);
        for (int i = 0; i < numRunning; ++i)
        {
            const int b = running[(size_t) i];
            for (int s = 0; s < bandFilters::bellSections; ++s)
            {
                const auto& c = coefficients[b][s];
                auto& z1 = s1[b][s];
                auto& z2 = s2[b][s];
                // Both outputs are worked out from the old states before either state is updated;
                // the result is the next section's input.
                const auto u = x - z2;
                const auto bp = c.a1 * z1 + c.a2 * u;
                const auto lp = z2 + c.a2 * z1 + c.a3 * u;
                z1 = bp * two - z1;
                z2 = lp * two - z2;
                x = x + c.bandMix * bp + c.lowMix * lp;
            }
        }
        // States and ramps have advanced all the same, so writing can start later without the
        // bells starting cold.
        if (! write)
            continue;
        if (mid)
        {
            left[t] = (float) (x.first() + x.second());
            right[t] = (float) (x.first() - x.second());
        }
        else
        {
            left[t] = (float) x.first();
            if (right != nullptr)
                right[t] = (float) x.second();
        }
    }
}
} // namespace zo::plugins::zuv::engine
