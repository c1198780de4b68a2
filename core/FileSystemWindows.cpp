/*
 * Does the file work on Windows through the native calls: bounded reads, folder listings,
 * appending, and the steps of writing a file or device. A Handle keeps the system handle as an
 * integer; it is filled by createNew or openDevice, used by writeAll and seek, and given up in
 * syncAndClose, closeDevice or closeQuietly, which first store the closed value so that a second
 * close does nothing. When a new file replaces an old one, syncAndClose has to succeed before
 * renameOver. Paths go out as UTF-16, and found names come back through toUtf8, which drops those
 * that are no valid Unicode. Leftover temporaries go by age, or through the temporaries list when
 * a console event stops the process.
 */
#if defined(_WIN32)

#ifndef NOMINMAX
#define NOMINMAX
#endif

#include "core/FileSystemNative.h"
#include "core/TemporaryFiles.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include <windows.h>
#include <fcntl.h>
#include <io.h>

namespace zo::core::fs
{
// Only a cast: the Handle keeps ownership, so the result must not be closed.
HANDLE fileOf (const AtomicFileWriter::Handle& handle) noexcept
{
    return reinterpret_cast<HANDLE> (handle.value);
}

constexpr std::intptr_t closed = -1; // INVALID_HANDLE_VALUE

namespace
{
juce::String describe (DWORD error)
{
    // Windows has two codes for a full disk and both get the same words. Others are shown by
    // number, so a refused access reads "system error 5".
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
        return "the disk is full";
    return "system error " + juce::String ((juce::uint64) error);
}

std::wstring widePath (const juce::File& file)
{
    return file.getFullPathName().toWideCharPointer();
}

// UTF-16 to UTF-8, refusing unpaired surrogates (a name Windows allows but
// that is no Unicode text).
bool toUtf8 (const wchar_t* name, std::string& out)
{
    // The first call only measures. With -1 as the length the count includes the closing zero:
    // "ab" gives 3, and the resize at the end cuts it back to 2.
    const int size = WideCharToMultiByte (CP_UTF8, WC_ERR_INVALID_CHARS, name, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return false;
    out.assign ((size_t) size, '\0');
    if (WideCharToMultiByte (CP_UTF8, WC_ERR_INVALID_CHARS, name, -1, out.data(), size, nullptr, nullptr) != size)
        return false;
    out.resize ((size_t) size - 1);
    return true;
}
} // namespace

// Shares reading, writing and deleting, so a read does not stop another program from changing or
// replacing the file meanwhile. The lambda gives readAll a byte count, 0 at the end of the file
// and -1 on an error.
ReadResult native::readAtMost (const juce::File& file, size_t limit, juce::MemoryBlock& out)
{
    const HANDLE h = CreateFileW (widePath (file).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
    {
        const auto error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME)
            return ReadResult::missing;
        // CreateFileW refuses a folder unless asked for backup semantics, and the error looks like
        // a plain denial. Hence the extra question, which tells a folder from a file that cannot
        // be read.
        return file.isDirectory() ? ReadResult::notRegular : ReadResult::failed;
    }

    BY_HANDLE_FILE_INFORMATION info {};
    // Device names and pipes can open like files, so the handle itself is asked. A failed query
    // also counts as not regular.
    if (GetFileType (h) != FILE_TYPE_DISK || ! GetFileInformationByHandle (h, &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    {
        CloseHandle (h);
        return ReadResult::notRegular;
    }

    const auto result = readAll (limit, out, [h] (void* into, size_t n) -> std::int64_t {
        DWORD got = 0;
        // ReadFile counts in 32 bits, so a size_t could be cut off in the cast. Capped at 1 MiB, a
        // request for 3 MiB gets at most 1 MiB per call.
        const auto room = (DWORD) std::min<size_t> (n, 1 << 20);
        return ReadFile (h, into, room, &got, nullptr) ? (std::int64_t) got : -1;
    });
    CloseHandle (h);
    return result;
}

// Returns bare names without the folder, in the order the system finds them. A folder that cannot
// be searched gives an empty list, the same as one with no match.
std::vector<juce::String> native::listNames (const juce::File& folder, const juce::String& suffix)
{
    std::vector<juce::String> names;
    if (folder == juce::File())
        return names;
    WIN32_FIND_DATAW found {};
    // Asks for everything and tests the suffix below, because a system wildcard can also match a
    // file's short 8.3 name and so let in longer extensions.
    const auto pattern = widePath (folder) + L"\\*";
    const HANDLE search = FindFirstFileW (pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
    {
        // In a do-while loop, continue jumps to the condition, so the search still moves on to the
        // next entry.
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
            continue;
        std::string utf8;
        if (! toUtf8 (found.cFileName, utf8))
            continue;
        const auto name = juce::String::fromUTF8 (utf8.c_str(), (int) utf8.size());
        // The name has to be longer than the suffix: for ".txt", "a.txt" is listed and ".txt" is
        // not.
        if (name.length() > suffix.length() && name.endsWithIgnoreCase (suffix))
            names.push_back (name);
    } while (FindNextFileW (search, &found));
    FindClose (search);
    return names;
}

// Returns null on failure, otherwise a stream the caller has to fclose. Asking for
// FILE_APPEND_DATA without general write access makes the system put each write at the end of the
// file, also when several processes have it open.
std::FILE* openForAppend (const juce::File& file)
{
    if (file == juce::File())
        return nullptr;
    // A reparse point in the file's place is opened as itself, not followed.
    const HANDLE h =
        CreateFileW (widePath (file).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    BY_HANDLE_FILE_INFORMATION info {};
    // Since a link was opened as itself, its reparse attribute shows here and it is refused.
    if (GetFileType (h) != FILE_TYPE_DISK || ! GetFileInformationByHandle (h, &info)
        || (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
    {
        CloseHandle (h);
        return nullptr;
    }
    // Ownership moves from the handle to the descriptor and then to the stream. Each failure
    // closes just the current owner; closing h after this call has succeeded would close it twice.
    const int fd = _open_osfhandle (reinterpret_cast<intptr_t> (h), _O_APPEND | _O_WRONLY | _O_BINARY);
    if (fd < 0)
    {
        CloseHandle (h);
        return nullptr;
    }
    std::FILE* stream = _fdopen (fd, "ab");
    if (stream == nullptr)
        _close (fd);
    return stream;
}

namespace native
{
// CREATE_NEW fails when the name is taken, so an existing file is not overwritten. Other programs
// cannot open the file for reading or writing until it is closed.
std::unique_ptr<AtomicFileWriter::Handle> createNew (const juce::File& file, juce::String& error)
{
    // Shared for deleting only: a stopped tool's console handler marks it for
    // deletion while it is still open.
    const HANDLE h = CreateFileW (widePath (file).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
    {
        error = "cannot create " + file.getFullPathName() + ": " + describe (GetLastError());
        return nullptr;
    }
    auto handle = std::make_unique<AtomicFileWriter::Handle>();
    handle->value = reinterpret_cast<std::intptr_t> (h);
    return handle;
}

NodeKind kindOf (const juce::File& file)
{
    const auto attributes = GetFileAttributesW (widePath (file).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
    {
        // Kept at once, since the name check could make system calls that change the last error.
        const auto code = GetLastError();
        // "NUL", "CON" and the like have no attributes in some folders.
        if (isReservedFileName (file.getFileName()))
            return NodeKind::characterDevice;
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? NodeKind::missing : NodeKind::other;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return NodeKind::folder;
    if (isReservedFileName (file.getFileName()))
        return NodeKind::characterDevice;
    // Access 0 asks for no reading or writing, just enough to query the type. If even that fails
    // the attributes have already shown that something is there, and it counts as a regular file.
    const HANDLE h = CreateFileW (widePath (file).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return NodeKind::regular;
    const auto type = GetFileType (h);
    CloseHandle (h);
    return type == FILE_TYPE_CHAR ? NodeKind::characterDevice : type == FILE_TYPE_PIPE ? NodeKind::pipe : NodeKind::regular;
}

// OPEN_EXISTING neither creates nor empties what it opens. Seeking is allowed only where the
// handle is of disk type; consoles and pipes take their data in order.
std::unique_ptr<AtomicFileWriter::Handle> openDevice (const juce::File& file, bool& seekable, juce::String& error)
{
    const HANDLE h = CreateFileW (widePath (file).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
    {
        error = "cannot write to " + file.getFullPathName() + ": " + describe (GetLastError());
        return nullptr;
    }
    seekable = GetFileType (h) == FILE_TYPE_DISK;
    auto handle = std::make_unique<AtomicFileWriter::Handle>();
    handle->value = reinterpret_cast<std::intptr_t> (h);
    return handle;
}

// Does not flush, unlike syncAndClose, as a console or pipe has no disk copy to wait for. A handle
// already closed counts as success.
bool closeDevice (AtomicFileWriter::Handle& handle, juce::String& error)
{
    const auto h = reinterpret_cast<HANDLE> (std::exchange (handle.value, closed));
    if (h != INVALID_HANDLE_VALUE && ! CloseHandle (h))
    {
        error = "writing failed: " + describe (GetLastError());
        return false;
    }
    return true;
}

// WriteFile counts in 32 bits, so the data goes in pieces of at most 1 MiB: 2.5 MiB takes at least
// three calls. On failure the pieces already written stay.
bool writeAll (AtomicFileWriter::Handle& handle, const void* data, size_t size, juce::String& error)
{
    auto* p = static_cast<const char*> (data);
    while (size > 0)
    {
        DWORD written = 0;
        const auto chunk = (DWORD) std::min<size_t> (size, 1 << 20);
        if (! WriteFile (fileOf (handle), p, chunk, &written, nullptr))
        {
            error = "writing failed: " + describe (GetLastError());
            return false;
        }
        // Success with nothing written would repeat the loop without end, so it is reported as a
        // full disk.
        if (written == 0)
        {
            error = "writing failed: " + describe (ERROR_DISK_FULL);
            return false;
        }
        p += written;
        size -= written;
    }
    return true;
}

// The position counts from the start of the file, and the next writeAll goes on from there.
bool seek (AtomicFileWriter::Handle& handle, juce::int64 position, juce::String& error)
{
    LARGE_INTEGER distance {};
    distance.QuadPart = position;
    if (! SetFilePointerEx (fileOf (handle), distance, nullptr, FILE_BEGIN))
    {
        error = "writing failed: " + describe (GetLastError());
        return false;
    }
    return true;
}

bool syncAndClose (AtomicFileWriter::Handle& handle, juce::String& error)
{
    const auto h = reinterpret_cast<HANDLE> (std::exchange (handle.value, closed));
    if (h == INVALID_HANDLE_VALUE)
        return true;
    // Flushing makes the system write its cached data out before the file can be renamed over the
    // old one. The error is read before CloseHandle, which could replace it.
    if (! FlushFileBuffers (h))
    {
        error = "writing failed: " + describe (GetLastError());
        CloseHandle (h);
        return false;
    }
    if (! CloseHandle (h))
    {
        error = "writing failed: " + describe (GetLastError());
        return false;
    }
    return true;
}

// For paths where the result no longer matters: nothing is flushed and no error is reported.
void closeQuietly (AtomicFileWriter::Handle& handle) noexcept
{
    if (handle.value != closed)
        CloseHandle (reinterpret_cast<HANDLE> (std::exchange (handle.value, closed)));
}

bool renameOver (const juce::File& from, const juce::File& to, juce::String& error)
{
    // A virus scanner or a file indexer may hold either file for a moment.
    for (int attempt = 0;; ++attempt)
    {
        if (MoveFileExW (widePath (from).c_str(), widePath (to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const auto code = GetLastError();
        // Tries six times with five pauses of 50 ms, so the caller can be held for about 250 ms.
        // Only the three codes a passing lock can cause are retried; a lasting denial, such as a
        // read-only target, gives one of them too and fails after the full wait.
        if (attempt == 5 || (code != ERROR_SHARING_VIOLATION && code != ERROR_ACCESS_DENIED && code != ERROR_LOCK_VIOLATION))
        {
            error = "cannot replace " + to.getFullPathName() + ": " + describe (code);
            return false;
        }
        Sleep (50);
    }
}

void removeQuietly (const juce::File& file) noexcept
{
    DeleteFileW (widePath (file).c_str());
}

// Changes file in place, so that a later rename replaces the target and not the link. This one
// always returns true and sets no error: whatever cannot be resolved keeps the path it came with.
bool resolveLinks (juce::File& file, juce::String& error)
{
    juce::ignoreUnused (error);
    const auto attributes = GetFileAttributesW (widePath (file).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return true;
    // The system follows the whole chain; a link to nothing is written as itself.
    const HANDLE h = CreateFileW (widePath (file).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return true;
    wchar_t path[32768];
    const auto length = GetFinalPathNameByHandleW (h, path, 32768, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle (h);
    // Zero means failure, and a length of the buffer size or more means the path did not fit. On
    // success the length leaves out the closing zero.
    if (length == 0 || length >= 32768)
        return true;
    std::wstring resolved (path, length);
    if (resolved.rfind (L"\\\\?\\UNC\\", 0) == 0)
        resolved = L"\\\\" + resolved.substr (8);
    else if (resolved.rfind (L"\\\\?\\", 0) == 0)
        resolved = resolved.substr (4);
    file = juce::File (juce::String (resolved.c_str()));
    return true;
}

void copyPermissions (AtomicFileWriter::Handle&, const juce::File&) noexcept
{
    // The folder's inherited permissions apply to a file moved into it, as to the one it replaces.
}

void removeStaleTemporaries (const juce::File& folder, std::int64_t ageSeconds) noexcept
{
    WIN32_FIND_DATAW found {};
    const auto pattern = widePath (folder) + L"\\.zo-*.tmp";
    const HANDLE search = FindFirstFileW (pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    FILETIME nowFileTime {};
    GetSystemTimeAsFileTime (&nowFileTime);
    const auto ticks = [] (const FILETIME& t) { return ((std::int64_t) t.dwHighDateTime << 32) | t.dwLowDateTime; };
    // An age of 3600 seconds is 36000000000 steps. A file changed exactly that long ago is still
    // removed only once it is older, as the test below keeps times equal to the limit.
    const auto oldest = ticks (nowFileTime) - ageSeconds * 10000000; // 100 ns steps
    do
    {
        std::string utf8;
        // The search pattern only narrows the list; isTemporaryFileName decides. Files from
        // createNew can be deleted while open, so the age test is what spares one that another
        // process is still writing.
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT)) != 0
            || ! toUtf8 (found.cFileName, utf8) || ! isTemporaryFileName (juce::String::fromUTF8 (utf8.c_str()))
            || ticks (found.ftLastWriteTime) >= oldest)
            continue;
        DeleteFileW ((widePath (folder) + L"\\" + found.cFileName).c_str());
    } while (FindNextFileW (search, &found));
    FindClose (search);
}

// Uses a fixed buffer on the stack, because the interrupted threads may hold the heap's lock. A
// path that does not fit converts to 0 and is left alone.
void removeFromHandler (const char* utf8Path) noexcept
{
    wchar_t wide[4096];
    if (MultiByteToWideChar (CP_UTF8, 0, utf8Path, -1, wide, 4096) > 0)
        DeleteFileW (wide); // marked now, gone when the process closes the file
}

namespace
{
// The system calls this on a thread of its own while the others go on running, so a temporary may
// still be open when it is marked.
BOOL WINAPI removeTemporariesAndStop (DWORD)
{
    temporaries::forEach (removeFromHandler);
    return FALSE; // the default handler ends the process
}
} // namespace

// TRUE adds the handler to the process's list. The one added last is asked first, and its FALSE
// passes the event on to those added before.
void installInterruptHandlers()
{
    SetConsoleCtrlHandler (removeTemporariesAndStop, TRUE);
}
} // namespace native
} // namespace zo::core::fs

#endif
