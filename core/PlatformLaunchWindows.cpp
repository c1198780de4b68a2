#if defined(_WIN32)

#ifndef NOMINMAX
#define NOMINMAX
#endif

#include "core/Platform.h"

#include <windows.h>
#include <shellapi.h>

namespace zo::core::platform
{
bool launchAddress (const juce::String& address)
{
    // The shell's open verb reads the address as one item: no command line is built.
    const auto result = ShellExecuteW (nullptr, L"open", address.toWideCharPointer(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR> (result) > 32;
}
} // namespace zo::core::platform

#endif
