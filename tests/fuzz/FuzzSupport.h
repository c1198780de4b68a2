#pragma once

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

#include <juce_events/juce_events.h>

#include "core/TextBytes.h"

// Shared by the fuzz targets: JUCE started once, every per-user file in a
// private temporary application-data folder, and fuzz bytes turned into the
// files and texts ZUV reads.
namespace zuvfuzz
{
inline juce::File appDataFolder()
{
    static const juce::File folder = [] {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("zuv-fuzz-appdata-" + juce::String ((int) getpid()));
        f.deleteRecursively();
        f.createDirectory();
        setenv ("APPDATA", f.getFullPathName().toRawUTF8(), 1);
        // The update check never asks the maker's feed from a fuzz run.
        const auto updateState = f.getChildFile ("zorvane/ZUV/update.txt");
        updateState.getParentDirectory().createDirectory();
        updateState.replaceWithText ("lastCheck=0\r\nlastSeen=\r\ndontAsk=1\r\n");
        // Named again here: the static File is already gone when this runs.
        std::atexit ([] {
            juce::File::getSpecialLocation (juce::File::tempDirectory)
                .getChildFile ("zuv-fuzz-appdata-" + juce::String ((int) getpid()))
                .deleteRecursively();
        });
        return f;
    }();
    return folder;
}

// JUCE's message manager and the temporary folder, once per process. JUCE
// stays up until the process ends: shutting it down from a static destructor
// would run after JUCE's own statics are gone.
inline void startOnce()
{
    appDataFolder();
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juce);
}

// Bytes as text the way ZUV reads a text file (byte-order marks, UTF-16,
// otherwise UTF-8).
inline juce::String textOf (const std::uint8_t* data, size_t size)
{
    return zo::core::textFromBytes (data, size);
}

// The bytes written to a file, replacing what was there.
inline void writeFile (const juce::File& file, const std::uint8_t* data, size_t size)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (data, size);
}
} // namespace zuvfuzz
