#pragma once

#include "plugins/zuv/engine/BandLayout.h"

namespace zo::plugins::zuv
{
// While every bell of a set is open (gain 1) it passes its input unchanged,
// so all 32 see the same signal and only their states move. This runs them
// side by side instead of one after another: the same arithmetic in the same
// order as the cascade, so the states come out bit for bit as if the cascade
// had run. Coefficients and states are per band (32 each); x holds n samples.
struct OpenBellSet
{
    alignas (32) double a1[numBands], a2[numBands], g[numBands], s1[numBands], s2[numBands];
};

void runOpenBells (OpenBellSet& set, const double* x, int n) noexcept;
} // namespace zo::plugins::zuv
