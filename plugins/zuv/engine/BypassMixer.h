#pragma once

#include <array>
#include <vector>

#include "plugins/zuv/engine/dsp/LinearRamp.h"

namespace zo::plugins::zuv::engine
{
// Click-free bypass: keeps a dry copy of the block and fades between it and
// the processed signal over 30 ms. The engine keeps running while bypassed.
class BypassMixer
{
public:
    void prepare (double sampleRate, int blockSize, bool bypassed);

    // Before the engine runs: copy up to two channels of the block.
    void takeDry (const float* const* main, int numChannels, int numSamples) noexcept;
    // After it: blend with the dry copy as the bypass state asks.
    void blend (float* const* main, int numChannels, int numSamples, bool bypassed) noexcept;

    float wetLevel() const noexcept { return wet.getCurrent(); }

private:
    dsp::LinearRamp wet;
    std::array<std::vector<float>, 2> dry;
    int capacity = 0;
};
} // namespace zo::plugins::zuv::engine
