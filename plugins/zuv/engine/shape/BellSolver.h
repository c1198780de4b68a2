#pragma once

#include "plugins/zuv/engine/BandLayout.h"

// The shape engine's gain solver. Neighbouring bells overlap, so setting each
// bell to the cut wanted at its band would cut too much where they add up.
// The solver sets each bell to the wanted cut less what its neighbours already
// do at its centre, read from a table of their measured interaction.
namespace zo::plugins::zuv::engine::bellSolver
{
// A bell reaches this many bands either side; the table holds every whole dB
// of cut from 0 to 30.
inline constexpr int reach = 4;
inline constexpr int neighbourSlots = 2 * reach + 1;
inline constexpr int gainSteps = 31;
inline constexpr int maxCut = gainSteps - 1;
// Each entry is a pair: the response and its rise to the next step.
inline constexpr int tableSize = numBands * neighbourSlots * gainSteps * 2;

// Fills table[2 * ((band * neighbourSlots + slot) * gainSteps + step)] with
// the response in dB at band's centre of a bell of quality q at
// band - reach + slot cutting by step dB (the analogue prototype, prewarped
// for the rate), and the entry after it with the rise to step + 1 (0 at the
// last step); 0 for the band's own bell and for slots beyond the ends.
void buildInteractionTable (double sampleRate, double q, float* table) noexcept;

// One sweep over the bands, updating solved (dB, <= 0) in place from the
// requested cut (dB, <= 0). Returns true while a gain still moved by more
// than 0.01 dB, so another sweep is due.
bool solve (const float* table, const float* requested, float* solved) noexcept;
} // namespace zo::plugins::zuv::engine::bellSolver
