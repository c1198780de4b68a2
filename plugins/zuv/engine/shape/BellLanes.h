#pragma once

#include "plugins/zuv/engine/BandLayout.h"

// The bell cascade's coefficients and states as its kernels read them, in
// single precision, eight lanes wide. Each set's 32 bells (set 0 runs left or
// mid, set 1 right or side) form four segments of eight bands; lane
// 2 * segment + set holds one segment of one set, and row r holds bell r of
// every segment (band 8 * segment + r). Segment j works on sample t - j, so
// the eight lanes of one row never wait for each other, and a sample passes
// a segment per step.
namespace zo::plugins::zuv::engine::bellLanes
{
inline constexpr int segments = 4;
inline constexpr int rows = numBands / segments;
inline constexpr int width = 2 * segments;

constexpr int laneOf (int set, int band) noexcept
{
    return 2 * (band / rows) + set;
}
constexpr int rowOf (int band) noexcept
{
    return band % rows;
}

struct alignas (32) Bells
{
    // m1 = (A^2 - 1) k and a1 = 1 / (1 + g (g + k)) where the bell is going
    // (where it is, outside a ramp), with a2 = g a1 and c0 = 1 + m1 a2 there.
    // A ramp runs across one tick of 32 samples: at tick position p the bell
    // uses m1 + (p - 31) dm1 and a1 + (p - 31) da1, landing exactly on its
    // target at the tick's last sample.
    float m1[rows][width] {}, a1[rows][width] {}, a2[rows][width] {}, c0[rows][width] {};
    float dm1[rows][width] {}, da1[rows][width] {};
    float g[rows][width] {};
    float s1[rows][width] {}, s2[rows][width] {};
};

// What handing new gains to every bell found: whether any ramps now, and
// whether any is not open (gain 1).
struct Handover
{
    bool anyRamp, anyClosed;
};

// n samples (at most a tick), a pair per sample (set 0, set 1), through the
// cascade; in and out may be the same. position is the tick position of the
// first sample; with ramp false the slopes are taken as 0.
void runCascade (Bells& bells, const float (*in)[2], float (*out)[2], int n, int position, bool ramp) noexcept;

// While every bell is open (gain 1) they pass their input unchanged, so all
// 32 of a set see the same signal and only their states move: the same
// arithmetic as the cascade, side by side, so the states come out bit for
// bit as if the cascade had run.
void runOpen (Bells& bells, const float (*in)[2], int n) noexcept;
} // namespace zo::plugins::zuv::engine::bellLanes
