/*
 * Keeps file paths in a fixed table that a signal handler can walk, each slot going from free
 * through filling to ready, and back to free on removal.
 */
#include "core/TemporaryFiles.h"

#include <array>
#include <atomic>
#include <cstring>

namespace zo::core::fs::temporaries
{
namespace
{
enum : int
{
    freeSlot,
    filling,
    ready
};

struct Slot
{
    std::atomic<int> state { freeSlot };
    char path[4096] {};
};

// A tool writes one or two files at a time; a plug-in's writers are short-lived.
std::array<Slot, 32> slots;
static_assert (std::atomic<int>::is_always_lock_free, "read from a signal handler");
} // namespace

int add (const juce::File& file) noexcept
{
    const auto* path = file.getFullPathName().toRawUTF8();
    const auto length = std::strlen (path);
    // A path of 4095 bytes still fits with its terminating NUL; a longer one is refused, not cut.
    if (length == 0 || length >= sizeof (Slot::path))
        return -1;
    for (size_t i = 0; i < slots.size(); ++i)
    {
        int expected = freeSlot;
        if (! slots[i].state.compare_exchange_strong (expected, filling))
            continue;
        std::memcpy (slots[i].path, path, length + 1);
        // Set only after the copy, so a handler that interrupts the copy skips the half-written
        // path.
        slots[i].state.store (ready);
        return (int) i;
    }
    return -1;
}

void remove (int slot) noexcept
{
    // The -1 from a failed add does nothing here.
    if (slot >= 0 && slot < (int) slots.size())
        slots[(size_t) slot].state.store (freeSlot);
}

void forEach (void (*removeFile) (const char*) noexcept) noexcept
{
    for (auto& slot : slots)
        if (slot.state.load() == ready)
            removeFile (slot.path);
}
} // namespace zo::core::fs::temporaries
