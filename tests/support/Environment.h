#pragma once

// setenv/unsetenv for the tests on Windows, where the C runtime only has
// _putenv_s (which also updates the process environment that
// GetEnvironmentVariable reads, so JUCE sees the change too).
#include <cstdlib>

#if defined(_WIN32)
inline int setenv (const char* name, const char* value, int overwrite)
{
    if (overwrite == 0 && std::getenv (name) != nullptr)
        return 0;
    return _putenv_s (name, value);
}

inline int unsetenv (const char* name)
{
    return _putenv_s (name, "");
}
#endif
