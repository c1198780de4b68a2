#pragma once

#include <cstdint>

#include "core/TripleBuffer.h"
#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/engine/Engine.h"

namespace zo::plugins::zuv::engine
{
// What the spectrum view draws: the sidechain levels, the cut and the state
// flags, published by the audio thread whenever something changed.
struct DisplayFrame
{
    enum Flags : std::uint8_t
    {
        frozen = 1,
        noSidechainBus = 2,
        auditionOn = 4,
        noSidechainSignal = 8,
        levelEngine = 16,
        focusEngine = 32,
    };

    float bandLevels[numBands] {};
    float cut[numBands] {};
    float lowCut = 20.0f;
    float highCut = 20000.0f;
    float sampleRate = 48000.0f;
    int counter = 0;
    std::uint8_t flags = 0;

    Engine engine() const noexcept
    {
        if ((flags & focusEngine) != 0)
            return Engine::focus;
        return (flags & levelEngine) != 0 ? Engine::level : Engine::shape;
    }
};

// The newest frame goes from the audio thread to the editor without a lock.
using DisplayTripleBuffer = core::TripleBuffer<DisplayFrame>;
} // namespace zo::plugins::zuv::engine
