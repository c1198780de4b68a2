#pragma once

#include <atomic>

namespace zo::core
{
// Lock-free hand-over of the newest value from one writer thread to one
// reader thread: three slots and one atomic word (slot number, bit 2 = unread
// value). Neither side ever waits or allocates; a slow reader skips values.
template <typename T>
class TripleBuffer
{
public:
    // Writer thread.
    void publish (const T& value) noexcept
    {
        slots[writerSlot] = value;
        writerSlot = shared.exchange (writerSlot | unread) & slotMask;
    }

    // Reader thread: copies the newest value, new or not.
    void read (T& destination) noexcept
    {
        if (! take (destination))
            destination = slots[readerSlot];
    }

    // Reader thread: copies the newest value only if one arrived since the
    // last take or read; says whether it did.
    bool take (T& destination) noexcept
    {
        if ((shared.load() & unread) == 0)
            return false;
        readerSlot = shared.exchange (readerSlot) & slotMask;
        destination = slots[readerSlot];
        return true;
    }

private:
    static constexpr int unread = 4;
    static constexpr int slotMask = 3;

    T slots[3] {};
    std::atomic<int> shared { 1 };
    int writerSlot = 0;
    int readerSlot = 2;
};
} // namespace zo::core
