#pragma once

#include "support/Environment.h"

#include <cstdio>
#include <cstdlib>
#if defined(_WIN32)
#include "core/Platform.h"
#else
#include <unistd.h>
#endif
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace zuvtest
{
// Runs the tests with JUCE started and APPDATA pointing at a fresh temporary
// folder (removed afterwards), so no test touches real user files.
// On Windows ZUV asks the shell for the roaming folder before it reads
// APPDATA, so the tests use that folder and empty the companies' folders in it
// before and after: they run only in a private profile (the Wine prefix of the
// cross build, which sets ZUV_TEST_PRIVATE_PROFILE=1), never a real user's.
inline int runTestsWithTemporaryAppData (int argc, char** argv, const char* folderName)
{
#if defined(_WIN32)
    juce::ignoreUnused (folderName);
    if (std::getenv ("ZUV_TEST_PRIVATE_PROFILE") == nullptr)
    {
        std::fprintf (stderr,
                      "these tests empty zorvane/ in the roaming folder: set ZUV_TEST_PRIVATE_PROFILE=1 in a private profile\n");
        return 2;
    }
    const auto appData = zo::core::platform::appDataFolder();
    const auto clearCompanies = [appData] {
        for (const char* company : { "zorvane", "acme", "other" })
            appData.getChildFile (company).deleteRecursively();
    };
    clearCompanies();
#else
    // The process id in the name keeps test programs run in parallel apart.
    const auto appData = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile (juce::String (folderName) + "-" + juce::String ((int) getpid()), "");
#endif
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
#if defined(_WIN32)
    clearCompanies();
#else
    appData.deleteRecursively();
#endif
    return result;
}
} // namespace zuvtest
