/*
 * Does the file work on POSIX systems: bounded reads, folder listings, appending, and the steps of
 * writing a file or device. A Handle gets its descriptor from createNew or openDevice, takes
 * writeAll and seek, and ends in syncAndClose, closeDevice or closeQuietly, which leave -1 in it
 * so that a second close does nothing. When a new file replaces an old one, syncAndClose has to
 * succeed before renameOver. readAtMost, openForAppend and openDevice check the type on the open
 * descriptor, because a path can come to name something else between two calls. Leftover
 * temporaries go by age in removeStaleTemporaries, or through the temporaries list when a signal
 * stops the process.
 */
#if ! defined(_WIN32)

#include "core/FileSystemNative.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "core/TemporaryFiles.h"
#include "core/TextBytes.h"

namespace zo::core::fs
{
namespace
{
juce::String describe (int error)
{
    // A file-size limit (EFBIG) and a used-up quota (EDQUOT) are worded like a full volume.
    if (error == ENOSPC || error == EFBIG || error == EDQUOT)
        return "the disk is full";
    return std::strerror (error);
}

bool endsWithIgnoringCase (const char* name, const juce::String& suffix)
{
    // Byte by byte: the name is not yet known to be valid UTF-8.
    const auto bytes = suffix.toStdString();
    const size_t length = std::strlen (name);
    // A name equal to the suffix is refused too: for ".txt", "a.txt" passes and ".txt" does not.
    // The test also keeps the tail pointer below from starting before the name.
    if (length <= bytes.size())
        return false;
    const char* tail = name + length - bytes.size();
    for (size_t i = 0; i < bytes.size(); ++i)
        if (std::tolower ((unsigned char) tail[i]) != std::tolower ((unsigned char) bytes[i]))
            return false;
    return true;
}
} // namespace

// The type is checked by path before opening, since opening a device can have effects of its own,
// and again on the descriptor. The lambda gives readAll a byte count, 0 at the end of the file and
// -1 on an error; a read broken off by a signal is repeated, not reported.
ReadResult native::readAtMost (const juce::File& file, size_t limit, juce::MemoryBlock& out)
{
    const auto path = file.getFullPathName();
    struct stat info
    {
    };
    if (::stat (path.toRawUTF8(), &info) != 0)
        return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::missing : ReadResult::failed;
    if (! S_ISREG (info.st_mode))
        return ReadResult::notRegular; // a device or pipe is never even opened

    // Non-blocking, so a pipe swapped in since the check cannot hold the caller.
    const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::missing : ReadResult::failed;
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        ::close (fd);
        return ReadResult::notRegular;
    }
    // A regular file after all: reads may wait for the disk as usual (some
    // network file systems answer EAGAIN to a non-blocking read).
    ::fcntl (fd, F_SETFL, ::fcntl (fd, F_GETFL) & ~O_NONBLOCK);

    const auto result = readAll (limit, out, [fd] (void* into, size_t n) -> std::int64_t {
        for (;;)
        {
            const auto got = ::read (fd, into, n);
            if (got >= 0 || errno != EINTR)
                return got < 0 ? -1 : (std::int64_t) got;
        }
    });
    ::close (fd);
    return result;
}

// Returns bare names without the folder, in the order the system hands them out, so a caller that
// needs an order has to sort. A folder that cannot be opened gives an empty list, the same as one
// with no match.
std::vector<juce::String> native::listNames (const juce::File& folder, const juce::String& suffix)
{
    std::vector<juce::String> names;
    if (folder == juce::File())
        return names;
    DIR* dir = ::opendir (folder.getFullPathName().toRawUTF8());
    if (dir == nullptr)
        return names;
    const int dirFd = ::dirfd (dir);
    while (const dirent* entry = ::readdir (dir))
    {
        const char* name = entry->d_name;
        // The UTF-8 check has to come before the name is made into a juce::String further down.
        if (! endsWithIgnoringCase (name, suffix) || ! isStrictUtf8 (name, std::strlen (name)))
            continue;
        struct stat info
        {
        };
        // Looked up relative to the open folder, so it holds even if the folder is renamed
        // meanwhile. Flag 0 follows links: a link to a regular file is listed, a dangling one is
        // skipped. dirFd belongs to dir and is closed by closedir.
        if (::fstatat (dirFd, name, &info, 0) != 0 || ! S_ISREG (info.st_mode))
            continue;
        names.push_back (juce::String::fromUTF8 (name));
    }
    ::closedir (dir);
    return names;
}

// Returns null on failure, otherwise a stream the caller has to fclose. O_NOFOLLOW refuses a link
// as the last part of the path, O_NONBLOCK makes a pipe without a reader fail instead of waiting,
// and O_APPEND puts each write at the current end even when several processes write.
std::FILE* openForAppend (const juce::File& file)
{
    if (file == juce::File())
        return nullptr;
    const int fd =
        ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
        return nullptr;
    struct stat info
    {
    };
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        ::close (fd);
        return nullptr;
    }
    // From here the stream owns the descriptor; it is closed by hand only if fdopen fails.
    std::FILE* stream = ::fdopen (fd, "ab");
    if (stream == nullptr)
        ::close (fd);
    return stream;
}

namespace native
{
// O_EXCL makes this fail when the name is taken, even by a dangling link, so an existing file is
// not overwritten. The mode 0644 is narrowed by the umask; copyPermissions can change it
// afterwards.
std::unique_ptr<AtomicFileWriter::Handle> createNew (const juce::File& file, juce::String& error)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        error = "cannot create " + file.getFullPathName() + ": " + describe (errno);
        return nullptr;
    }
    auto handle = std::make_unique<AtomicFileWriter::Handle>();
    handle->value = fd;
    return handle;
}

// stat follows links, so a link counts as what it points to and a dangling one as missing. Other
// failures, such as a folder that may not be searched, give other, so that they are not taken for
// a free name.
NodeKind kindOf (const juce::File& file)
{
    struct stat info
    {
    };
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? NodeKind::missing : NodeKind::other;
    if (S_ISREG (info.st_mode))
        return NodeKind::regular;
    if (S_ISDIR (info.st_mode))
        return NodeKind::folder;
    if (S_ISFIFO (info.st_mode))
        return NodeKind::pipe;
    if (S_ISCHR (info.st_mode))
        return NodeKind::characterDevice;
    if (S_ISBLK (info.st_mode))
        return NodeKind::blockDevice;
    if (S_ISSOCK (info.st_mode))
        return NodeKind::socket;
    return NodeKind::other;
}

std::unique_ptr<AtomicFileWriter::Handle> openDevice (const juce::File& file, bool& seekable, juce::String& error)
{
    // No O_CREAT and no O_TRUNC: whatever is there is only written to. A
    // pipe's open waits for its reader, as any writer's does.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
    {
        error = "cannot write to " + file.getFullPathName() + ": " + describe (errno);
        return nullptr;
    }
    struct stat info
    {
    };
    // A regular file is refused here: opened without O_TRUNC, it would keep its old tail behind
    // shorter new data.
    if (::fstat (fd, &info) != 0 || ! (S_ISFIFO (info.st_mode) || S_ISCHR (info.st_mode)))
    {
        ::close (fd);
        error = file.getFullPathName() + " changed while it was opened";
        return nullptr;
    }
    // Moving by 0 from the current position changes nothing and only asks whether the device can
    // seek.
    seekable = ! S_ISFIFO (info.st_mode) && ::lseek (fd, 0, SEEK_CUR) >= 0;
    auto handle = std::make_unique<AtomicFileWriter::Handle>();
    handle->value = fd;
    return handle;
}

bool closeDevice (AtomicFileWriter::Handle& handle, juce::String& error)
{
    const auto fd = (int) std::exchange (handle.value, (std::intptr_t) -1);
    // No fsync, which pipes and terminals do not support. EINTR is no failure: on Linux the
    // descriptor is already released then, and a second close could hit one just opened by another
    // thread.
    if (fd >= 0 && ::close (fd) != 0 && errno != EINTR)
    {
        error = "writing failed: " + describe (errno);
        return false;
    }
    return true;
}

// write may take less than it was given: of 10000 bytes it may accept 4096, and the loop goes on
// with the other 5904. On failure the part already written stays. A result of 0 is reported as a
// full disk, since repeating it might never end.
bool writeAll (AtomicFileWriter::Handle& handle, const void* data, size_t size, juce::String& error)
{
    auto* p = static_cast<const char*> (data);
    while (size > 0)
    {
        const auto n = ::write ((int) handle.value, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            error = "writing failed: " + describe (n < 0 ? errno : ENOSPC);
            return false;
        }
        p += n;
        size -= (size_t) n;
    }
    return true;
}

bool seek (AtomicFileWriter::Handle& handle, juce::int64 position, juce::String& error)
{
    if (::lseek ((int) handle.value, (off_t) position, SEEK_SET) < 0)
    {
        error = "writing failed: " + describe (errno);
        return false;
    }
    return true;
}

bool syncAndClose (AtomicFileWriter::Handle& handle, juce::String& error)
{
    const auto fd = (int) std::exchange (handle.value, (std::intptr_t) -1);
    if (fd < 0)
        return true;
    // Some file systems cannot sync and answer EINVAL, which is let pass. Other errors mean the
    // data may not be on the disk, so the caller must not go on to rename.
    if (::fsync (fd) != 0 && errno != EINVAL)
    {
        // The text is made before close, which could overwrite errno.
        error = "writing failed: " + describe (errno);
        ::close (fd);
        return false;
    }
    if (::close (fd) != 0)
    {
        error = "writing failed: " + describe (errno);
        return false;
    }
    return true;
}

void closeQuietly (AtomicFileWriter::Handle& handle) noexcept
{
    if (handle.value >= 0)
        ::close ((int) std::exchange (handle.value, (std::intptr_t) -1));
}

// Replaces the target in one step, so other programs see either the old file or the new one. It
// works only within one file system, so the new file has to be created on the target's, most
// simply in its folder.
bool renameOver (const juce::File& from, const juce::File& to, juce::String& error)
{
    if (::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) != 0)
    {
        error = "cannot replace " + to.getFullPathName() + ": " + describe (errno);
        return false;
    }
    return true;
}

void removeQuietly (const juce::File& file) noexcept
{
    ::unlink (file.getFullPathName().toRawUTF8());
}

// Follows links in the last part of the path and changes file in place, so that a later rename
// replaces the target and not the link. With /a/x pointing to y, file becomes /a/y. A dangling
// link ends at the missing target and still returns true; a circle of links uses up the hops and
// fails.
bool resolveLinks (juce::File& file, juce::String& error)
{
    // The kernel's own limit on links in one path.
    for (int hop = 0; hop < 40; ++hop)
    {
        const auto path = file.getFullPathName();
        struct stat info
        {
        };
        if (::lstat (path.toRawUTF8(), &info) != 0 || ! S_ISLNK (info.st_mode))
            return true;
        char link[4096];
        const auto length = ::readlink (path.toRawUTF8(), link, sizeof (link) - 1);
        if (length <= 0)
            return true;
        link[length] = '\0';
        const auto pointsTo = juce::String::fromUTF8 (link, (int) length);
        // A relative link is read from the link's own folder.
        file = pointsTo.startsWithChar ('/') ? juce::File (pointsTo)
                                             : juce::File (file.getParentDirectory().getFullPathName() + "/" + pointsTo);
    }
    error = "too many links to follow to " + file.getFullPathName();
    return false;
}

// Needs the handle still open, so it goes before syncAndClose. The mask drops the type bits and
// keeps the permissions: 0100640 becomes 0640. A failure leaves the mode from createNew.
void copyPermissions (AtomicFileWriter::Handle& handle, const juce::File& from) noexcept
{
    struct stat info
    {
    };
    if (::stat (from.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode))
        ::fchmod ((int) handle.value, info.st_mode & 07777);
}

void removeStaleTemporaries (const juce::File& folder, std::int64_t ageSeconds) noexcept
{
    DIR* dir = ::opendir (folder.getFullPathName().toRawUTF8());
    if (dir == nullptr)
        return;
    const int dirFd = ::dirfd (dir);
    // With the clock at 1000000 and an age of 3600, files last changed before 996400 go; one at
    // exactly 996400 stays. The age is what spares a file that another process is still writing.
    const auto oldest = (std::int64_t) std::time (nullptr) - ageSeconds;
    while (const dirent* entry = ::readdir (dir))
    {
        const char* name = entry->d_name;
        // The pattern is ASCII: anything else is someone else's.
        if (std::strncmp (name, ".zo-", 4) != 0 || ! isStrictUtf8 (name, std::strlen (name))
            || ! isTemporaryFileName (juce::String::fromUTF8 (name)))
            continue;
        struct stat info
        {
        };
        if (::fstatat (dirFd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG (info.st_mode)
            && (std::int64_t) info.st_mtime < oldest)
            ::unlinkat (dirFd, name, 0);
    }
    ::closedir (dir);
}

// Runs inside a signal handler, where allocating or locking could deadlock. That is why it takes a
// plain UTF-8 path and calls nothing but unlink.
void removeFromHandler (const char* utf8Path) noexcept
{
    ::unlink (utf8Path);
}

namespace
{
// The signal is blocked while its handler runs, so the raised one waits until this returns and
// then ends the process by the default action.
extern "C" void removeTemporariesAndStop (int signalNumber)
{
    temporaries::forEach (removeFromHandler);
    // Ends the process the way the signal would have (exit status and all).
    ::signal (signalNumber, SIG_DFL);
    ::raise (signalNumber);
}
} // namespace

// Handlers are process-wide, and the ones they replace are not kept, so this suits a program that
// owns its process.
void installInterruptHandlers()
{
    struct sigaction action
    {
    };
    action.sa_handler = removeTemporariesAndStop;
    sigemptyset (&action.sa_mask);
    for (const int signalNumber : { SIGINT, SIGTERM, SIGHUP })
        ::sigaction (signalNumber, &action, nullptr);
}
} // namespace native
} // namespace zo::core::fs

#endif
