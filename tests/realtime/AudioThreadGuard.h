#pragma once

namespace rtguard
{
// Marks the calling thread as the audio thread until the scope ends; every
// allocation, lock, wait or file/stream call it makes meanwhile is counted.
struct AudioScope
{
    AudioScope() noexcept;
    ~AudioScope() noexcept;
};

struct Counts
{
    int allocations = 0;
    int locks = 0;
    int io = 0;
};

Counts counts() noexcept;
void resetCounts() noexcept;
} // namespace rtguard
