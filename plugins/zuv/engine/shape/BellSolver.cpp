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
                if (j >= 0 && j < numBands && l > 0)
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
    bool moved = false;
    for (int i = 0; i < numBands; ++i)
    {
        const float before = solved[i];
        float after = 0.0f;
        const float c = requested[i];
        if (c != 0.0f)
        {
            // What the neighbouring bells already do at this band's centre,
            // interpolated between whole-dB steps of their gains.
            const float* rows = table + i * neighbourSlots * gainSteps;
            float sum = 0.0f;
            for (int j = std::max (0, i - reach); j <= std::min (numBands - 1, i + reach); ++j)
            {
                const float gain = solved[j];
                if (j == i || gain == 0.0f)
                    continue;
                const float* row = rows + (j - i + reach) * gainSteps;
                const float l = std::clamp (-gain, 0.0f, (float) maxCut);
                const int l0 = (int) l;
                const int l1 = std::min (l0 + 1, maxCut);
                sum += row[l0] + (row[l1] - row[l0]) * (l - (float) l0);
            }
            after = std::clamp (c - sum, (float) -maxCut, 0.0f);
        }
        solved[i] = after;
        if (std::abs (after - before) > 0.01f || (after == 0.0f && before != 0.0f))
            moved = true;
    }
    return moved;
}
} // namespace zo::plugins::zuv::bellSolver
