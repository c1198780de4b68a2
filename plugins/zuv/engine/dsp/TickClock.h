#pragma once

#include <algorithm>

// The engine's control rate: parameters, envelopes and gains are updated
// once per tick of 32 samples; per sample only the filters run.
namespace zo::plugins::zuv::engine::dsp
{
inline constexpr int tickLength = 32;

class TickClock
{
public:
    void reset() noexcept { phase = 0; }
    int position() const noexcept { return phase; }
    bool atTickStart() const noexcept { return phase == 0; }

    // Walks numSamples in chunks that never cross a tick boundary. onTick()
    // runs as each tick starts; chunk (offset, available) processes up to
    // `available` samples from `offset` and returns how many it took (at least 1).
    template <typename OnTick, typename Chunk>
    void run (int numSamples, OnTick&& onTick, Chunk&& chunk) noexcept
    {
        int offset = 0;
        while (offset < numSamples)
        {
            if (phase == 0)
                onTick();
            const int n = chunk (offset, std::min (numSamples - offset, tickLength - phase));
            offset += n;
            phase = (phase + n) & (tickLength - 1);
        }
    }

    // The same without a tick callback.
    template <typename Chunk>
    void run (int numSamples, Chunk&& chunk) noexcept
    {
        run (
            numSamples, [] {}, chunk);
    }

private:
    int phase = 0;
};
} // namespace zo::plugins::zuv::engine::dsp
