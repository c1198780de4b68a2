#pragma once

#include <atomic>
#include <cstdint>

#include "plugins/zuv/engine/BandLayout.h"

namespace zo::plugins::zuv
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
    };

    float bandLevels[numBands] {};
    float cut[numBands] {};
    float lowCut = 20.0f;
    float highCut = 20000.0f;
    float sampleRate = 48000.0f;
    int counter = 0;
    std::uint8_t flags = 0;
};

// Lock-free hand-over of the newest frame from one writer to one reader:
// three slots and one atomic word (slot number, bit 2 = unread frame).
// Neither side ever waits; a slow reader simply skips frames.
class DisplayTripleBuffer
{
public:
    // Audio thread.
    void publish (const DisplayFrame& frame) noexcept
    {
        slots[writerSlot] = frame;
        writerSlot = shared.exchange (writerSlot | 4) & 3;
    }

    // Reader thread: copies the newest frame; compare its counter to know whether it is new.
    void read (DisplayFrame& destination) noexcept
    {
        if ((shared.load() & 4) != 0)
            readerSlot = shared.exchange (readerSlot) & 3;
        destination = slots[readerSlot];
    }

private:
    DisplayFrame slots[3];
    std::atomic<int> shared { 1 };
    int writerSlot = 0;
    int readerSlot = 2;
};
} // namespace zo::plugins::zuv
