// The skewed eight-lane kernels run the filters of a cascade on different
// samples; they must still give every kernel set's result bit for bit. Long
// renders with gains that jump, ramp, barely move or rest, chunks of every
// length (the skew fills and drains at each chunk's edges, a ramp lands at
// each tick's end), chunks that run without writing, in every channel layout.
#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/engine/dsp/CpuFeatures.h"
#include "plugins/zuv/engine/dsp/TickClock.h"
#include "plugins/zuv/engine/dsp/Units.h"
#include "plugins/zuv/engine/dsp/Svf.h"
#include "plugins/zuv/engine/level/LevelCascade.h"
#include "plugins/zuv/engine/shape/BellCascade.h"
#include "support/KernelSets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace dsp = zo::plugins::zuv::engine::dsp;
using zo::plugins::zuv::engine::BellCascade;
using zo::plugins::zuv::engine::LevelCascade;
using zo::plugins::zuv::engine::numBands;

namespace
{
// A small repeatable noise source. Each render seeds its own, so the kernel sets get identical
// input and gains; a shared one would carry on from the previous render and make the comparison
// meaningless.
struct Lcg
{
    std::uint32_t state;
    float next() noexcept // in [0, 1)
    {
        // The unsigned arithmetic wraps at 2^32 by definition. Dropping the low 8 bits leaves 24,
        // which a float holds exactly, so the result never rounds up to 1. From state 17 the next
        // state is 1042201148, which gives 4071098 / 16777216, about 0.2427.
        state = state * 1664525u + 1013904223u;
        return (float) (state >> 8) / 16777216.0f;
    }
};

// Chunk lengths cycled through, each split at tick edges as the banks do.
struct ChunkPattern
{
    const char* name;
    std::vector<int> lengths;
};

// The odd lengths add up to 91, so each pass through them meets the 32-sample ticks at a different
// offset. The last pattern mixes lengths of 2 to 8, where a chunk may be too short for the skew to
// fill.
const ChunkPattern chunkPatterns[] = {
    { "whole ticks", { 32 } },
    { "single samples", { 1 } },
    { "odd", { 7, 25, 3, 1, 31, 2, 5, 4, 13 } },
    { "around the skew's shortest", { 3, 4, 5, 6, 2, 8 } },
};
} // namespace

// Renders the same signal and gain history with the baseline kernels and then with the others, for
// each chunk pattern, channel layout and shortcut setting. The filter states carry over from chunk
// to chunk, so an error at one edge also disturbs the samples after it.
TEST (SkewedKernels, BellCascadeGivesEveryKernelSetsResult)
{
    struct Layout
    {
        int channels;
        bool midSide;
    };
    for (const auto& pattern : chunkPatterns)
        for (auto layout : { Layout { 1, false }, Layout { 2, false }, Layout { 2, true } })
            for (bool shortcut : { false, true })
            {
                // Everything that changes is built inside the lambda, because it runs again for
                // each kernel set and must start from the same state each time.
                auto render = [&] {
                    BellCascade cascade;
                    cascade.prepare (48000.0);
                    cascade.reset();
                    cascade.allowOpenShortcut (shortcut);
                    const int ticks = 300, length = ticks * dsp::tickLength;
                    Lcg random { 17 };
                    std::vector<float> left ((size_t) length), right ((size_t) length);
                    for (int t = 0; t < length; ++t)
                    {
                        // A spike every 509 samples excites the filters strongly. As 509 is no
                        // multiple of 32, the spikes move through the positions within a tick.
                        left[(size_t) t] = 0.5f * random.next() - 0.25f + (t % 509 == 0 ? 0.7f : 0.0f);
                        right[(size_t) t] = 0.3f * (float) std::sin (0.013 * t) + 0.2f * random.next() - 0.1f;
                    }
                    float targets[2 * numBands];
                    std::fill (std::begin (targets), std::end (targets), 1.0f);
                    dsp::TickClock clock;
                    int offset = 0, chunk = 0;
                    while (offset < length)
                    {
                        const int wanted = pattern.lengths[(size_t) chunk % pattern.lengths.size()];
                        // One chunk in six runs without writing its output, yet must leave the
                        // states as the baseline does, or the next written chunk differs. With the
                        // nine odd lengths these chunks are 2, 3 or 13 samples long.
                        const bool write = chunk % 6 != 5;
                        ++chunk;
                        float* io[2] = { left.data() + offset, right.data() + offset };
                        clock.run (
                            std::min (wanted, length - offset),
                            [&] {
                                // Open stretches, cuts that jump and ramp, gains that barely
                                // move (they land at once) and repeats (no ramp at all).
                                const int tick = offset / dsp::tickLength;
                                // In each 40-tick cycle, phases 0 to 5 open the gains, 10, 17, 24,
                                // 31 and 38 nudge them, and 15, 20, 25, 30 and 35 repeat them. In
                                // the remaining phases each gain has a 60 % chance of a new value
                                // between -30 and 0 dB. The nudge is capped at 1 so that it never
                                // turns into a boost.
                                const int phase = tick % 40;
                                for (int i = 0; i < 2 * numBands; ++i)
                                {
                                    if (phase < 6)
                                        targets[i] = 1.0f;
                                    else if (phase % 7 == 3)
                                        targets[i] = std::min (1.0f, targets[i] + 0.00002f);
                                    else if (phase % 5 != 0 && random.next() < 0.6f)
                                        targets[i] = (float) dsp::bellAmplitude (-30.0 * random.next());
                                }
                                cascade.retarget (targets);
                            },
                            [&] (int start, int n) {
                                // The io pointers already include the chunk's offset, so start
                                // counts from the chunk's beginning, not the render's.
                                cascade.process (io, layout.channels, start, n, layout.midSide, write);
                                return n;
                            });
                        // Advanced after the clock returns, since both callbacks read offset while
                        // it runs.
                        offset += std::min (wanted, length - offset);
                    }
                    // The right channel is compared in the mono layout too, so a kernel that
                    // strays into it shows up as a difference from the baseline.
                    left.insert (left.end(), right.begin(), right.end());
                    return left;
                };
                // Fused multiply-add rounds once where separate operations round twice, so the
                // comparison is given a tolerance for the fused sets.
                const auto reference = zuvtest::renderWith (dsp::KernelSet::baseline, render);
                zuvtest::expectEveryKernelSetMatches (reference, render,
                                                      std::string (pattern.name) + ", " + std::to_string (layout.channels)
                                                          + " channels, mid/side " + std::to_string (layout.midSide)
                                                          + ", shortcut " + std::to_string (shortcut),
                                                      zuvtest::fusedFloatTolerance);
            }
}

// The same comparison for the level cascade, whose gains are given per sample rather than ramped
// to a target once a tick. Here the weights between channels move as well, and the number of bands
// being run changes.
TEST (SkewedKernels, LevelCascadeGivesEveryKernelSetsResult)
{
    struct Layout
    {
        int channels;
        bool midSide;
    };
    for (const auto& pattern : chunkPatterns)
        for (auto layout : { Layout { 1, false }, Layout { 2, false }, Layout { 2, true } })
        {
            auto render = [&] {
                LevelCascade cascade;
                const double rate = 48000.0, k = 1.0 / 2.5;
                // The damping of 0.4, the inverse of a Q of 2.5, is given to the cascade and also
                // used for each band's coefficients; the two must agree.
                cascade.setDamping (k);
                for (int j = 0; j < numBands; ++j)
                {
                    // Spaces the bands evenly in pitch from 30 Hz at j = 0 to 30 * 600 = 18000 Hz
                    // at j = 31, below half the sample rate, where the warp stays finite.
                    const double g = dsp::svfWarp (30.0 * std::pow (600.0, j / 31.0), rate);
                    const auto c = dsp::SvfCoefficients::make (g, k);
                    cascade.tune (j, c.a1, c.a2, g, k);
                }
                cascade.switchMode (layout.midSide);
                const int ticks = 200, length = ticks * dsp::tickLength;
                Lcg random { 23 };
                std::vector<float> left ((size_t) length), right ((size_t) length);
                for (int t = 0; t < length; ++t)
                {
                    left[(size_t) t] = 0.6f * random.next() - 0.3f + (t % 701 == 0 ? 0.8f : 0.0f);
                    right[(size_t) t] = 0.4f * (float) std::sin (0.021 * t) + 0.2f * random.next() - 0.1f;
                }
                // Holds one tick at most, which is enough because the clock splits chunks at tick
                // edges and n never exceeds tickLength.
                float gains[dsp::tickLength][numBands];
                float peak[numBands];
                int bands[numBands];
                dsp::TickClock clock;
                int offset = 0, chunk = 0;
                while (offset < length)
                {
                    const int wanted = std::min (pattern.lengths[(size_t) chunk % pattern.lengths.size()], length - offset);
                    const bool apply = chunk % 6 != 5;
                    ++chunk;
                    float* io[2] = { left.data() + offset, right.data() + offset };
                    clock.run (wanted, [&] (int start, int n) {
                        // Counted from the render's start, so the parts of a tick that is split
                        // over several chunks get the same weights and the same resting bands.
                        const int tick = (offset + start) / dsp::tickLength;
                        // Pan weights on the move; now and then a band rests, so the
                        // kernel for fewer bands takes over for a while.
                        const float from[2] = { 1.0f - 0.002f * (float) (tick % 50), 0.6f + 0.003f * (float) (tick % 40) };
                        // Each tick ends where the next begins: tick 10 moves the left weight from
                        // 0.98 to 0.978, and tick 11 starts at 0.978. Only where the cycles
                        // restart, after 50 and 40 ticks, do the weights jump.
                        const float to[2] = { from[0] - 0.002f, from[1] + 0.003f };
                        for (int t = 0; t < n; ++t)
                            for (int j = 0; j < numBands; ++j)
                                gains[t][j] = (tick % 9 == 4 && j % 5 == 0) ? 0.0f : 1.2f * random.next();
                        // The peak covers just the samples about to run. A band with a single
                        // nonzero gain among them must count as active, or its contribution would
                        // be lost.
                        for (int j = 0; j < numBands; ++j)
                        {
                            peak[j] = 0.0f;
                            for (int t = 0; t < n; ++t)
                                peak[j] = std::max (peak[j], gains[t][j]);
                        }
                        const int numActive = cascade.listActiveBands (peak, layout.channels, bands);
                        // The weights span a whole tick while n may cover only part of it, so the
                        // position within the tick is passed along. The gains must be set before
                        // run, which takes the band list made from the same values.
                        cascade.setGains (gains, from, to, clock.position(), n, layout.channels);
                        cascade.run (io, layout.channels, start, n, apply, bands, numActive);
                        return n;
                    });
                    offset += wanted;
                }
                left.insert (left.end(), right.begin(), right.end());
                return left;
            };
            // The baseline is rendered once per combination and serves as the reference for the
            // other sets. Unlike the bell test, this one passes no tolerance of its own.
            const auto reference = zuvtest::renderWith (dsp::KernelSet::baseline, render);
            zuvtest::expectEveryKernelSetMatches (reference, render,
                                                  std::string (pattern.name) + ", " + std::to_string (layout.channels)
                                                      + " channels, mid/side " + std::to_string (layout.midSide));
        }
}
