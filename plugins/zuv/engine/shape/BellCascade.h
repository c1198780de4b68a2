#pragma once

#include <array>
#include <cstdint>

#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/engine/dsp/TickClock.h"
#include "plugins/zuv/engine/shape/BellLanes.h"

namespace zo::plugins::zuv::engine
{
// The shape engine's filters: per channel a cascade of 32 bells, one per band
// (set 0 runs left or mid, set 1 right or side), in single precision on the
// lanes of bellLanes. A new gain does not jump: the bell's coefficients ramp
// linearly across the next tick and land exactly on their target at its end.
class BellCascade
{
public:
    static constexpr float bellQ = 4.62f;

    BellCascade() noexcept { reset(); }

    void prepare (double sampleRate) noexcept;
    // Every bell open, at rest, no ramp running.
    void reset() noexcept;
    // Lands running ramps and clears the filter states (before a mode switch).
    void clearStates() noexcept;

    // Hands over the wanted linear gains A = 10^(dB/40), index set * 32 + band.
    // A changed gain ramps across the next tick (a tiny change lands at once).
    // Returns true when every bell is open and none is ramping.
    bool retarget (const float* targets) noexcept;

    // Runs samples [offset, offset + n) of a chunk that stays within one tick.
    // A mono track runs set 0 only; midSide runs the sets on mid and side.
    // When write is false the bells still run but the channels are left as they are.
    void process (float* const* channels, int numChannels, int offset, int n, bool midSide, bool write) noexcept;

    // With false, open bells run through the full cascade like any other
    // (the result is the same; tests and benchmarks compare the two ways).
    void allowOpenShortcut (bool allowed) noexcept { openShortcut = allowed; }

    // Linear gain of one bell's current setting (the old one until its ramp lands).
    float filterGain (int set, int band) const noexcept
    {
        const int r = bellLanes::rowOf (band), lane = bellLanes::laneOf (set, band);
        return rampRunning() && rampLanes[r][lane] != 0 ? gainBefore[r][lane] : gain[r][lane];
    }

private:
    static constexpr int tickLength = dsp::tickLength;

    bool rampRunning() const noexcept { return ramping && position < tickLength; }
    // Puts every bell on its target coefficients, no ramp running.
    void landAll() noexcept;
    void clearFilterStates() noexcept;
    // Hands every bell its wanted gain (lanes' layout) after `before`; back
    // is where a running ramp stands (tick position - 32), 0 for none.
    bellLanes::Handover handOver (const float* wanted, const float* before, bool wasRamping, float back) noexcept;
    void processChunk (float* left, float* right, int n, bool midSide, bool write) noexcept;

    bellLanes::Bells bells {};
    // Per bell, in the lanes' layout: the gain it goes to (or has), the one
    // it ramps from, and whether it ramps in this tick (-1) or not (0).
    alignas (32) float gain[bellLanes::rows][bellLanes::width] {}, gainBefore[bellLanes::rows][bellLanes::width] {};
    alignas (32) std::int32_t rampLanes[bellLanes::rows][bellLanes::width] {};
    // The gains last handed over and whether all were 1: as retarget takes
    // them, for its check of a repeat on every tick, and in the lanes' layout,
    // so a change need not lay them out again.
    std::array<float, 2 * numBands> handed {};
    alignas (32) float handedLanes[bellLanes::rows][bellLanes::width] {};
    bool handedAllOpen = true;
    // Samples run since the last retarget, up to a tick.
    int position = tickLength;
    bool ramping = false;
    // Every bell at gain 1 with no ramp running: the cascade passes the
    // signal unchanged and only the filter states need to move.
    bool open = true, openShortcut = true;
};
} // namespace zo::plugins::zuv::engine
