// gtest entry point for ZUV's test programs: starts JUCE's message manager and
// points APPDATA at a fresh temporary folder, so no test touches real user files.
#include "support/TemporaryAppData.h"

int main (int argc, char** argv)
{
    return zuvtest::runTestsWithTemporaryAppData (argc, argv, "zuv-test-appdata");
}
