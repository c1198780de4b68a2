// gtest entry point for ZUV's test programs: starts JUCE's message manager and
// points APPDATA at a fresh temporary folder, so no test touches real user files.
#include "support/TemporaryAppData.h"

int main (int argc, char** argv)
{
    return zuvtest::runTestsWithTemporaryAppData (argc, argv, "zuv-test-appdata");
}

namespace juce
{
// JUCE's own single-step dispatcher (the plug-in build has no modal loops).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace zuvtest
{
void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}
} // namespace zuvtest
