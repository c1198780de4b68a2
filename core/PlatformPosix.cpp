#if ! defined(_WIN32)

#include "core/Platform.h"

#include <cstdlib>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

namespace zo::core::platform
{
juce::File appDataFolder()
{
    if (const char* env = std::getenv ("APPDATA"); env != nullptr && *env != 0)
        return juce::File (juce::String::fromUTF8 (env));

    if (const char* xdg = std::getenv ("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/')
        return juce::File (juce::String::fromUTF8 (xdg));

    if (const char* home = std::getenv ("HOME"); home != nullptr && *home == '/')
        return juce::File (juce::String::fromUTF8 (home)).getChildFile (".config");

    return {};
}

std::uint64_t tickCountMs() noexcept
{
    timespec ts {};
   #if defined(CLOCK_BOOTTIME)
    clock_gettime (CLOCK_BOOTTIME, &ts);
   #else
    clock_gettime (CLOCK_MONOTONIC, &ts);
   #endif
    return (std::uint64_t) ts.tv_sec * 1000u + (std::uint64_t) ts.tv_nsec / 1000000u;
}

unsigned long processId() noexcept { return (unsigned long) getpid(); }

unsigned long threadId() noexcept
{
   #if defined(SYS_gettid)
    return (unsigned long) syscall (SYS_gettid);
   #else
    return (unsigned long) pthread_self();
   #endif
}

juce::String userLanguageCode()
{
    // GNU order: LANGUAGE (a colon-separated list, first entry wins), then
    // the locale variables.
    for (const char* name : { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        if (const char* value = std::getenv (name); value != nullptr && *value != 0 && *value != ':')
        {
            const auto code = juce::String (value).substring (0, 2).toLowerCase();
            if (code == "c" || code == "po" || ! code.containsOnly ("abcdefghijklmnopqrstuvwxyz") || code.length() != 2)
                return "en";
            return code;
        }
    }
    return "en";
}
} // namespace zo::core::platform

#endif
