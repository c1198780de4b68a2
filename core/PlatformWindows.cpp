#if defined(_WIN32)

#include "core/Platform.h"

#include <windows.h>
#include <shlobj.h>

namespace zo::core::platform
{
juce::File appDataFolder()
{
    wchar_t path[MAX_PATH + 1] = {};
    if (SHGetSpecialFolderPathW (nullptr, path, CSIDL_APPDATA, FALSE))
        return juce::File (juce::String (path));

    if (const wchar_t* env = _wgetenv (L"APPDATA"); env != nullptr && *env != 0)
        return juce::File (juce::String (env));

    return {};
}

std::uint64_t tickCountMs() noexcept { return (std::uint64_t) GetTickCount64(); }

unsigned long processId() noexcept { return (unsigned long) GetCurrentProcessId(); }

unsigned long threadId() noexcept { return (unsigned long) GetCurrentThreadId(); }

juce::String userLanguageCode()
{
    wchar_t buffer[16] = {};
    if (GetLocaleInfoW (LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, buffer, 16) > 0)
        return juce::String (buffer).toLowerCase();
    return "en";
}
} // namespace zo::core::platform

#endif
