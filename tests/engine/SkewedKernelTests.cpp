// The skewed eight-lane kernels run each filter of a cascade on a different
// sample; they must still give every kernel set's result bit for bit. Long
// renders with gains that jump, ramp, barely move or rest, chunks of every
// length (the skew fills and drains at each chunk's edges, a ramp lands at
// each tick's end), chunks that run without writing, in every channel layout.
#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/engine/dsp/CpuFeatures.h"
#include "plugins/zuv/engine/dsp/TickClock.h"
#include "plugins/zuv/engine/dsp/Units.h"
#include "plugins/zuv/engine/shape/BellCascade.h"
#include "support/KernelSets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace dsp = zo::plugins::zuv::dsp;
using zo::plugins::zuv::BellCascade;
using zo::plugins::zuv::numBands;

namespace
{
struct Lcg
{
    std::uint32_t state;
    float next() noexcept // in [0, 1)
    {
        state = state * 1664525u + 1013904223u;
        return (float) (state >> 8) / 16777216.0f;
    }
};

// Chunk lengths cycled through, each split at tick edges as the banks do.
struct ChunkPattern { const char* name; std::vector<int> lengths; };

const ChunkPattern chunkPatterns[] = {
    { "whole ticks", { 32 } },
    { "single samples", { 1 } },
    { "odd", { 7, 25, 3, 1, 31, 2, 5, 4, 13 } },
    { "around the skew's shortest", { 3, 4, 5, 6, 2, 8 } },
};
} // namespace

TEST (SkewedKernels, BellCascadeGivesEveryKernelSetsResult)
{
    struct Layout { int channels; bool midSide; };
    for (const auto& pattern : chunkPatterns)
        for (auto layout : { Layout { 1, false }, Layout { 2, false }, Layout { 2, true } })
            for (bool shortcut : { false, true })
            {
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
                        const bool write = chunk % 6 != 5;
                        ++chunk;
                        float* io[2] = { left.data() + offset, right.data() + offset };
                        clock.run (
                            std::min (wanted, length - offset),
                            [&] {
                                // Open stretches, cuts that jump and ramp, gains that barely
                                // move (they land at once) and repeats (no ramp at all).
                                const int tick = offset / dsp::tickLength;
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
                                cascade.process (io, layout.channels, start, n, layout.midSide, write);
                                return n;
                            });
                        offset += std::min (wanted, length - offset);
                    }
                    left.insert (left.end(), right.begin(), right.end());
                    return left;
                };
                const auto reference = zuvtest::renderWith (dsp::KernelSet::baseline, render);
                zuvtest::expectEveryKernelSetMatches (reference, render,
                                                      std::string (pattern.name) + ", " + std::to_string (layout.channels)
                                                          + " channels, mid/side " + std::to_string (layout.midSide)
                                                          + ", shortcut " + std::to_string (shortcut));
            }
}
