#pragma once

#include <cstdint>
#include <juce_core/juce_core.h>

// The few operating-system services ZUV needs, behind one small interface.
// Windows gets the native calls; elsewhere a POSIX equivalent.
namespace zo::core::platform
{
// Per-user application-data folder. Windows: the roaming folder. Elsewhere:
// $APPDATA when set and not empty, else the user's configuration folder.
// Returns an invalid File when none can be found.
juce::File appDataFolder();

// Milliseconds since system start.
std::uint64_t tickCountMs() noexcept;

unsigned long processId() noexcept;
unsigned long threadId() noexcept;

// Two-letter ISO 639 code of the user's language, lower case ("en" if unknown).
juce::String userLanguageCode();
} // namespace zo::core::platform
