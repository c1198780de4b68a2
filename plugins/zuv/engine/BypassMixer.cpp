/*
 * Keeps the unprocessed block and mixes it with the processed one by a ramped wet share, from 0
 * (all dry) to 1 (all wet).
 */
#include "plugins/zuv/engine/BypassMixer.h"

#include <algorithm>

namespace zo::plugins::zuv::engine
{
void BypassMixer::prepare (double sampleRate, int blockSize, bool bypassed)
{
    wet.setLength (0.03, sampleRate);
    // Starts at rest in the current state, so playback does not open with a fade.
    wet.jumpTo (bypassed ? 0.0f : 1.0f);
    capacity = std::max (1, blockSize);
    for (auto& channel : dry)
        channel.assign ((size_t) capacity, 0.0f);
}

void BypassMixer::takeDry (const float* const* main, int numChannels, int numSamples) noexcept
{
    const int count = std::min (capacity, numSamples);
    for (int c = 0; c < std::min (2, numChannels); ++c)
        std::copy (main[c], main[c] + count, dry[(size_t) c].begin());
}

void BypassMixer::blend (float* const* main, int numChannels, int numSamples, bool bypassed) noexcept
{
    wet.setTarget (bypassed ? 0.0f : 1.0f);
    // Settled at fully wet, main is already the output. Settled at fully dry, the loop still has
    // to replace the processed signal.
    if (! wet.isRamping() && wet.getTarget() == 1.0f)
        return;
    const int channels = std::min (2, numChannels);
    const int count = std::min (capacity, numSamples);
    for (int t = 0; t < count; ++t)
    {
        const float x = wet.next();
        for (int c = 0; c < channels; ++c)
            main[c][t] = (1.0f - x) * dry[(size_t) c][(size_t) t] + x * main[c][t];
    }
}
} // namespace zo::plugins::zuv::engine
