#include "support/Wine.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace zuvtest
{
bool runningUnderWine()
{
#if defined(_WIN32)
    // Wine's ntdll exports its version; Windows' does not.
    if (const HMODULE ntdll = GetModuleHandleA ("ntdll.dll"))
        return GetProcAddress (ntdll, "wine_get_version") != nullptr;
#endif
    return false;
}
} // namespace zuvtest
