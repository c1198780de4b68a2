#pragma once

#include <cstdlib>
#include <unistd.h>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace zuvtest
{
// Runs the tests with JUCE started and APPDATA pointing at a fresh temporary
// folder (removed afterwards), so no test touches real user files.
inline int runTestsWithTemporaryAppData (int argc, char** argv, const char* folderName)
{
    // The process id in the name keeps test programs run in parallel apart.
    const auto appData = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile (juce::String (folderName) + "-" + juce::String ((int) getpid()), "");
    appData.createDirectory();
    setenv ("APPDATA", appData.getFullPathName().toRawUTF8(), 1);

    ::testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    appData.deleteRecursively();
    return result;
}
} // namespace zuvtest
