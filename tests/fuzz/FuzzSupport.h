#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include <juce_events/juce_events.h>

#include "core/DiagnosticLog.h"
#include "core/TextBytes.h"

// Shared by the fuzz targets: JUCE started once, every per-user file in a
// private temporary application-data folder, and fuzz bytes turned into the
// files and texts ZUV reads.
namespace zuvfuzz
{
// Where the private folder goes: memory (tmpfs) where the system has it.
// The targets write and read real files for every input, and ZUV's own
// writes sync theirs; on a disk that sync is most of an input's time.
inline juce::File scratchRoot()
{
    const juce::File memory ("/dev/shm");
    if (memory.isDirectory() && memory.hasWriteAccess())
        return memory;
    return juce::File::getSpecialLocation (juce::File::tempDirectory);
}

inline juce::File appDataFolder()
{
    static const juce::File folder = [] {
        auto f = scratchRoot().getChildFile ("zuv-fuzz-appdata-" + juce::String ((int) getpid()));
        f.deleteRecursively();
        f.createDirectory();
        setenv ("APPDATA", f.getFullPathName().toRawUTF8(), 1);
        // The update check never asks the maker's feed from a fuzz run.
        const auto updateState = f.getChildFile ("zorvane/ZUV/update.txt");
        updateState.getParentDirectory().createDirectory();
        updateState.replaceWithText ("lastCheck=0\r\nlastSeen=\r\ndontAsk=1\r\n");
        // Named again here: the static File is already gone when this runs.
        std::atexit (
            [] { scratchRoot().getChildFile ("zuv-fuzz-appdata-" + juce::String ((int) getpid())).deleteRecursively(); });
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
    // A line per damaged input would grow a log file for the whole run.
    zo::core::DiagnosticLog::instance().keepOffDisk();
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juce);
}

// Bytes as text the way ZUV reads a text file (byte-order marks, UTF-16,
// otherwise UTF-8).
inline juce::String textOf (const std::uint8_t* data, size_t size)
{
    return zo::core::textFromBytes (data, size);
}

// The bytes written to a file, replacing what was there. A plain write: the
// target reads the file, and JUCE's replaceWithData would add a temporary
// file, a sync and a rename to every input.
inline void writeFile (const juce::File& file, const std::uint8_t* data, size_t size)
{
    const auto open = [&file] {
        return ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    };
    int fd = open();
    if (fd < 0 && file.getParentDirectory().createDirectory())
        fd = open();
    if (fd < 0)
        std::abort(); // an input that never reaches the file would test nothing
    for (size_t done = 0; done < size;)
    {
        const auto written = ::write (fd, data + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            std::abort();
        done += (size_t) written;
    }
    ::close (fd);
}
} // namespace zuvfuzz
