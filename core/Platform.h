#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <juce_core/juce_core.h>

// The few operating-system services the plug-in needs, behind one small interface.
// Windows gets the native calls; elsewhere a POSIX equivalent.
namespace zo::core::platform
{
// Per-user application-data folder. Windows: the roaming folder. Elsewhere:
// $APPDATA when it is an absolute path, else the user's configuration folder
// ($XDG_CONFIG_HOME, ~/.config). Paths that are not valid UTF-8 count as unset.
// Returns an invalid File when none can be found.
juce::File appDataFolder();

// Hands an address to the user's default browser or mail program: on
// Windows through the shell's open verb, elsewhere by starting xdg-open with
// the address as its one argument (no command shell in between). The caller
// checks the address first. False when nothing could be started.
bool launchAddress (const juce::String& address);

// Milliseconds since system start.
std::uint64_t tickCountMs() noexcept;

unsigned long processId() noexcept;
unsigned long threadId() noexcept;
// True while a process of this id runs (it may be another program that got
// the id since; callers use it only to be careful).
bool isProcessRunning (unsigned long id) noexcept;
// The system's name for a User-Agent: "Windows", "Linux", "macOS".
const char* systemName() noexcept;

// Two-letter ISO 639 code of the user's language, lower case ("en" if unknown).
juce::String userLanguageCode();

// Freeze reports. One other thread's stack, each frame already formatted as
// "    <module (24 wide)> <symbol> +0x<offset>" or "    <module> 0x<address>".
struct ThreadStack
{
    unsigned long threadId = 0;
    std::vector<std::string> frames;
    bool answered = true; // false: the thread did not hand over its stack in time
};

// Makes stack capture possible; called when the watchdog starts, cheap after
// the first call. False when this process cannot take stacks.
bool prepareStackCapture();

// Stacks of every thread of this process except the calling one, at most
// maxFrames frames each. Threads that cannot be inspected are left out.
std::vector<ThreadStack> captureOtherThreadStacks (int maxFrames);

// A dump of the whole process for a debugger. Only Windows has a standard
// format; elsewhere canWriteMinidumps() is false and nothing is written.
bool canWriteMinidumps() noexcept;
bool writeMinidump (const juce::File& file);
} // namespace zo::core::platform
