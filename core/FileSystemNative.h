#pragma once

#include "core/FileSystem.h"

#include <cstdint>
#include <functional>

// The operating system's side of core/FileSystem: one implementation for
// Windows, one for POSIX systems.
namespace zo::core::fs
{
// A file descriptor (POSIX) or a HANDLE (Windows).
struct AtomicFileWriter::Handle
{
    std::intptr_t value = -1;
};
} // namespace zo::core::fs

namespace zo::core::fs::native
{
// Up to `limit` bytes of a regular file, never blocking on anything else
// (the file is a valid File; `out` arrives empty).
ReadResult readAtMost (const juce::File& file, size_t limit, juce::MemoryBlock& out);
// The read loop both halves share: readSome fills up to n bytes at a place
// and answers how many it read, 0 at the end, or -1 on an error.
ReadResult readAll (size_t limit, juce::MemoryBlock& out, const std::function<std::int64_t (void*, size_t)>& readSome);
// The names ending in suffix of a folder's regular files that are valid Unicode, in no order.
std::vector<juce::String> listNames (const juce::File& folder, const juce::String& suffix);

// Creates a new file that must not exist yet (a link in its place is not
// followed). Null, with the reason in error, when that fails.
std::unique_ptr<AtomicFileWriter::Handle> createNew (const juce::File& file, juce::String& error);
bool writeAll (AtomicFileWriter::Handle& handle, const void* data, size_t size, juce::String& error);
bool seek (AtomicFileWriter::Handle& handle, juce::int64 position, juce::String& error);
// Opens an existing pipe or character device to write to: never creates
// or truncates anything, and fails when the path no longer names such a
// node. seekable tells whether the device takes seeks (/dev/null does, a
// pipe or a terminal does not).
std::unique_ptr<AtomicFileWriter::Handle> openDevice (const juce::File& file, bool& seekable, juce::String& error);
// Closes a device opened by openDevice; false when closing reported an error.
bool closeDevice (AtomicFileWriter::Handle& handle, juce::String& error);
NodeKind kindOf (const juce::File& file);
// Flushes to disk and closes; false when any of it failed.
bool syncAndClose (AtomicFileWriter::Handle& handle, juce::String& error);
// Closes without checking (after a failure).
void closeQuietly (AtomicFileWriter::Handle& handle) noexcept;
// Moves from over to, replacing to in one step.
bool renameOver (const juce::File& from, const juce::File& to, juce::String& error);
void removeQuietly (const juce::File& file) noexcept;

// Where writing to file really goes: the file a link (or a chain of links)
// points to, even when that does not exist yet; file itself otherwise. False
// (with the reason) for a loop of links.
bool resolveLinks (juce::File& file, juce::String& error);
// Gives a new file the permissions of the file it is about to replace (when
// there is one).
void copyPermissions (AtomicFileWriter::Handle& handle, const juce::File& from) noexcept;
// Removes the regular files in folder with our temporary names that were
// last written more than ageSeconds ago. Links and anything else stay.
void removeStaleTemporaries (const juce::File& folder, std::int64_t ageSeconds) noexcept;
// Removes a file by its UTF-8 path from a signal handler.
void removeFromHandler (const char* utf8Path) noexcept;
// Installs the handlers of removeTemporariesOnInterrupt (once).
void installInterruptHandlers();
} // namespace zo::core::fs::native
