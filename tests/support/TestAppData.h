#pragma once

#include <cstdlib>
#include <functional>
#include <juce_core/juce_core.h>

namespace zuvtest
{
// The temporary application-data folder the test main set up.
inline juce::File appDataFolder()
{
    return juce::File (juce::String (std::getenv ("APPDATA")));
}

// Pumps the message loop so that asynchronous updates and broadcasts land.
void pumpMessages (int milliseconds = 50);

// Pumps the message loop until done() says so; false when the time ran out.
bool pumpUntil (const std::function<bool()>& done, int timeoutMs);
} // namespace zuvtest
