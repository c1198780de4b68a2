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
    // Editors opened by tests never ask the real feed: ZUV is told not to ask.
    // Tests of the update check bring their own state and local server.
    const auto updateState = appData.getChildFile ("zorvane/ZUV/update.txt");
    updateState.getParentDirectory().createDirectory();
    updateState.replaceWithText ("lastCheck=0\nlastSeen=\ndontAsk=1\n", false, false, "\r\n");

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
