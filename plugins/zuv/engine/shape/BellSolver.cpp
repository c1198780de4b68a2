#include "plugins/zuv/engine/shape/BellSolver.h"

#include "plugins/zuv/engine/BellResponse.h"
#include "plugins/zuv/engine/dsp/SvfStep.h"

#include <algorithm>
#include <cmath>

namespace zo::plugins::zuv::bellSolver
{
void buildInteractionTable (double sampleRate, double q, float* table) noexcept
{
    const double nyquistLimit = 0.49 * sampleRate;
    for (int i = 0; i < numBands; ++i)
    {
        const double fe = std::clamp (bandCentre (i), 5.0, nyquistLimit);
        const double te = std::max (dsp::svfWarp (fe, sampleRate), 1.0e-9);
        for (int slot = 0; slot < neighbourSlots; ++slot)
        {
            const int j = i - reach + slot;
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
                table[(i * neighbourSlots + slot) * gainSteps + l] = value;
            }
        }
    }
}

bool solve (const float* table, const float* requested, float* solved) noexcept
{
    // The gains with `reach` zeros either side, so every band reads all its
    // neighbour slots without a bounds check: a slot beyond the ends, the
    // band's own and an open bell (0 dB) all add exactly 0 from the table.
    float padded[numBands + 2 * reach] {};
    std::copy (solved, solved + numBands, padded + reach);

    bool moved = false;
    for (int i = 0; i < numBands; ++i)
    {
        const float before = padded[reach + i];
        float after = 0.0f;
        const float c = requested[i];
        if (c != 0.0f)
        {
            // What the neighbouring bells already do at this band's centre,
            // interpolated between whole-dB steps of their gains.
            const float* rows = table + i * neighbourSlots * gainSteps;
            const float* gains = padded + i; // gains[slot] is band i - reach + slot
            float sum = 0.0f;
            for (int slot = 0; slot < neighbourSlots; ++slot)
            {
                const float* row = rows + slot * gainSteps;
                const float l = std::clamp (-gains[slot], 0.0f, (float) maxCut);
                const int l0 = (int) l;
                const int l1 = std::min (l0 + 1, maxCut);
                sum += row[l0] + (row[l1] - row[l0]) * (l - (float) l0);
            }
            after = std::clamp (c - sum, (float) -maxCut, 0.0f);
        }
        padded[reach + i] = after;
        if (std::abs (after - before) > 0.01f || (after == 0.0f && before != 0.0f))
            moved = true;
    }
    std::copy (padded + reach, padded + reach + numBands, solved);
    return moved;
}
} // namespace zo::plugins::zuv::bellSolver
