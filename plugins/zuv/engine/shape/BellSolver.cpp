#include "plugins/zuv/engine/shape/BellSolver.h"

#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/engine/BellResponse.h"
#include "plugins/zuv/engine/dsp/SvfStep.h"

#include <algorithm>
#include <cmath>

namespace zo::plugins::zuv::engine::bellSolver
{
void buildInteractionTable (double sampleRate, double q, float* table) noexcept
{
    const double nyquistLimit = highestTunedFrequency (sampleRate);
    for (int i = 0; i < numBands; ++i)
    {
        const double fe = std::clamp (bandCentre (i), 5.0, nyquistLimit);
        const double te = std::max (dsp::svfWarp (fe, sampleRate), 1.0e-9);
        for (int slot = 0; slot < neighbourSlots; ++slot)
        {
            const int j = i - reach + slot;
            float* row = table + 2 * (i * neighbourSlots + slot) * gainSteps;
            for (int l = 0; l < gainSteps; ++l)
            {
                float value = 0.0f;
                // The band's own bell and bells beyond the ends add nothing.
                if (j >= 0 && j < numBands && j != i && l > 0)
                {
                    const double fb = std::clamp (bandCentre (j), 0.0, 0.499 * sampleRate);
                    const double omega = dsp::svfWarp (fb, sampleRate) / te;
                    value = (float) BellPrototype (-l, q).responseDb (omega);
                }
                row[2 * l] = value;
            }
            for (int l = 0; l < gainSteps; ++l)
                row[2 * l + 1] = row[2 * std::min (l + 1, maxCut)] - row[2 * l];
        }
    }
}

namespace
{
// A gain as the table reads it: its whole-dB step and the fraction beyond.
struct TablePosition
{
    int step = 0;
    float fraction = 0.0f;
};

TablePosition positionOf (float gain) noexcept
{
    const float l = std::clamp (-gain, 0.0f, (float) maxCut);
    const int l0 = (int) l;
    return { l0, l - (float) l0 };
}

// positionOf for a gain the sweep has just solved: it lies in [-maxCut, 0]
// (or is NaN), where the clamp gives -gain back unchanged, so it is left out
// of the chain from band to band.
TablePosition positionOfSolved (float gain) noexcept
{
    const float l = -gain;
    const int l0 = (int) l;
    return { l0, l - (float) l0 };
}
} // namespace

bool solve (const float* table, const float* requested, float* solved) noexcept
{
    // The gains' table positions with `reach` open bells either side, so every
    // band reads all its neighbour slots without a bounds check: a slot beyond
    // the ends, the band's own and an open bell (0 dB) all add exactly 0 from
    // the table. Each position is worked out once, not once per neighbour.
    TablePosition padded[numBands + 2 * reach] {};
    for (int i = 0; i < numBands; ++i)
        padded[reach + i] = positionOf (solved[i]);

    bool moved = false;
    TablePosition previous = padded[reach - 1];
    for (int i = 0; i < numBands; ++i)
    {
        const float before = solved[i];
        float after = 0.0f;
        const float c = requested[i];
        if (c != 0.0f)
        {
            // What the neighbouring bells already do at this band's centre,
            // interpolated between whole-dB steps of their gains.
            const float* rows = table + 2 * i * neighbourSlots * gainSteps;
            const TablePosition* gains = padded + i; // gains[slot] is band i - reach + slot
            auto share = [rows] (int slot, TablePosition gain) {
                const float* entry = rows + 2 * (slot * gainSteps + gain.step);
                return entry[0] + entry[1] * gain.fraction;
            };
            // Every neighbour but the band solved just before, which is the
            // chain from band to band: it comes last, from a register. The
            // band's own slot reads +0 and is left out.
            float others = 0.0f;
            for (int slot = 0; slot < neighbourSlots; ++slot)
                if (slot != reach && slot != reach - 1)
                    others += share (slot, gains[slot]);
            const float sum = others + share (reach - 1, previous);
            after = std::clamp (c - sum, (float) -maxCut, 0.0f);
        }
        solved[i] = after;
        previous = positionOfSolved (after);
        padded[reach + i] = previous;
        if (std::abs (after - before) > 0.01f || (after == 0.0f && before != 0.0f))
            moved = true;
    }
    return moved;
}
} // namespace zo::plugins::zuv::engine::bellSolver
