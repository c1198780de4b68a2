/*
 * Reads and writes user files around traps such as devices, links, oversized input and full disks,
 * leaving system calls to the native namespace. A read asks native for one byte more than the cap
 * and judges the size by what arrives. A write goes open, write and setPosition, then commit, with
 * the target resolved through links first. From there it takes one of two routes: a temporary file
 * renamed over the target, or a pipe or device written directly. The first error sticks in the
 * writer, so a later commit refuses, and the destructor clears up whatever was not committed.
 */
#include "core/FileSystem.h"

#include "core/FileSystemNative.h"
#include "core/TemporaryFiles.h"

#include <algorithm>
#include <cstring>

namespace zo::core::fs
{
namespace
{
// A stream that hands its bytes to an AtomicFileWriter, so JUCE's audio and
// image writers can write through it without owning the file.
class WriterStream final : public juce::OutputStream
{
public:
    // Holds a reference only, so the writer must outlive the stream. A failed write is also
    // recorded in the writer, so commit refuses even if the code using the stream ignored the
    // result.
    explicit WriterStream (AtomicFileWriter& w) : writer (w) { }

    // Nothing is buffered here; the flush to disk belongs to commit.
    void flush() override { }
    bool setPosition (juce::int64 newPosition) override
    {
        if (! writer.setPosition (newPosition))
            return false;
        position = newPosition;
        return true;
    }
    juce::int64 getPosition() override { return position; }

    bool write (const void* data, size_t size) override
    {
        if (! writer.write (data, size))
            return false;
        // Moves only after a successful write, so getPosition never counts bytes the writer
        // refused.
        position += (juce::int64) size;
        return true;
    }

private:
    AtomicFileWriter& writer;
    juce::int64 position = 0;
};

// Expects the name without its extension. "com1" becomes "COM1" and matches; "COM0" fails the
// digit test and "COM10" the length test.
bool isWindowsDeviceName (const juce::String& stem)
{
    const auto upper = stem.toUpperCase();
    for (const char* device : { "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$" })
        if (upper == device)
            return true;
    // COM1-9 and LPT1-9, and the superscript digits Windows also reserves.
    if (upper.length() == 4 && (upper.startsWith ("COM") || upper.startsWith ("LPT")))
    {
        const auto digit = upper[3];
        return (digit >= '1' && digit <= '9') || digit == 0xb9 || digit == 0xb2 || digit == 0xb3;
    }
    return false;
}
} // namespace

juce::File childFile (const juce::File& folder, const juce::String& name)
{
    // ".." would leave the folder and "." would name the folder itself. Both kinds of slash are
    // refused on every system, although POSIX allows a backslash in a name.
    if (folder == juce::File() || name.isEmpty() || name == "." || name == ".." || name.containsAnyOf ("/\\"))
        return {};
    // The folder's full path is absolute, so the joined path is taken as is.
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + name);
}

ReadResult readRegularFile (const juce::File& file, size_t maxBytes, Oversize oversize, juce::MemoryBlock& out)
{
    out.reset();
    if (file == juce::File())
        return ReadResult::missing;
    // One byte more than allowed tells an oversized file, whatever its size claims.
    auto result = native::readAtMost (file, maxBytes + 1, out);
    if (result == ReadResult::ok && out.getSize() > maxBytes)
    {
        if (oversize == Oversize::refuse)
            result = ReadResult::tooLarge;
        // With a cap of 4 and a file of 9 bytes, 5 bytes arrive: truncate keeps 4 and still
        // answers ok, refuse empties the block and answers tooLarge.
        out.setSize (oversize == Oversize::refuse ? 0 : maxBytes);
    }
    return result;
}

ReadResult native::readAll (size_t limit, juce::MemoryBlock& out, const std::function<std::int64_t (void*, size_t)>& readSome)
{
    // The buffer starts at 64 KiB at most and doubles as data arrives, so a large limit costs no
    // memory for a small file. A limit of 100000 gives 65536 bytes first, then 100000.
    out.setSize (std::min<size_t> (limit, 65536));
    size_t got = 0;
    auto result = ReadResult::ok;
    while (got < limit)
    {
        // Growing before the read keeps the requested length above zero, so an answer of 0 can
        // only mean the end of the file.
        if (got == out.getSize())
            out.setSize (std::min (limit, out.getSize() * 2));
        const auto n = readSome (static_cast<char*> (out.getData()) + got, out.getSize() - got);
        if (n < 0)
        {
            result = ReadResult::failed;
            break;
        }
        if (n == 0)
            break;
        got += (size_t) n;
    }
    // Cuts the spare room off the end; after an error the bytes already read are dropped, so a
    // caller never sees half a file as data.
    out.setSize (result == ReadResult::ok ? got : 0);
    return result;
}

std::vector<juce::String> listRegularFiles (const juce::File& folder, const juce::String& suffix)
{
    auto names = native::listNames (folder, suffix);
    // Byte order does not depend on the locale, and puts "B" before "a".
    std::sort (names.begin(), names.end(),
               [] (const juce::String& a, const juce::String& b) { return std::strcmp (a.toRawUTF8(), b.toRawUTF8()) < 0; });
    return names;
}

bool isReservedFileName (const juce::String& name)
{
#if defined(_WIN32)
    if (name.isEmpty() || name.endsWithChar ('.') || name.endsWithChar (' '))
        return true;
    // "NUL.zopreset" and "nul .txt" name the device as well.
    const auto dot = name.indexOfChar ('.');
    return isWindowsDeviceName ((dot < 0 ? name : name.substring (0, dot)).trimEnd());
#else
    // Naming the helper here avoids an unused function warning on systems that have no device
    // names.
    juce::ignoreUnused (name, isWindowsDeviceName);
    return false;
#endif
}

size_t maxFileNameLength() noexcept
{
    return 255;
}

NodeKind kindOf (const juce::File& file)
{
    return file == juce::File() ? NodeKind::missing : native::kindOf (file);
}

juce::String describe (NodeKind kind)
{
    switch (kind)
    {
        case NodeKind::missing: return "nothing";
        case NodeKind::regular: return "a regular file";
        case NodeKind::folder: return "a folder";
        case NodeKind::pipe: return "a pipe";
        case NodeKind::characterDevice: return "a device";
        case NodeKind::blockDevice: return "a block device";
        case NodeKind::socket: return "a socket";
        case NodeKind::other: break;
    }
    return "not a regular file";
}

AtomicFileWriter::AtomicFileWriter (juce::File file, Options o) : target (std::move (file)), options (o) { }

AtomicFileWriter::~AtomicFileWriter()
{
    // Closed before it is removed, since Windows may refuse to delete a file that is still open.
    if (handle != nullptr)
        native::closeQuietly (*handle);
    // After a commit the temporary name is gone, and when writing through a device it was never
    // set, so neither case removes anything.
    if (! committed && temporary != juce::File())
        native::removeQuietly (temporary);
    temporaries::remove (interruptSlot);
}

bool isTemporaryFileName (const juce::String& name)
{
    if (! name.startsWith (".zo-") || ! name.endsWith (".tmp"))
        return false;
    // Cuts off the four characters at each end: ".zo-1a2b.tmp" leaves "1a2b". Must accept every
    // name open() makes, or leftovers would not be recognised.
    const auto digits = name.substring (4, name.length() - 4);
    return digits.isNotEmpty() && digits.length() <= 10 && digits.containsOnly ("0123456789abcdef");
}

void removeTemporariesOnInterrupt()
{
    native::installInterruptHandlers();
}

bool AtomicFileWriter::fail (const juce::String& what)
{
    // Keeps the first reason: later calls fail with "the file is not open", which would hide the
    // real cause.
    if (error.isEmpty())
        error = what;
    return false;
}

bool AtomicFileWriter::open()
{
    if (target == juce::File())
        return fail ("no file to write");
    // Rewrites target to where the link leads. The temporary file then lands beside the real file,
    // and the rename replaces that file rather than the link.
    if (juce::String reason; ! native::resolveLinks (target, reason))
        return fail (reason);
    switch (const auto kind = kindOf (target))
    {
        case NodeKind::missing:
        case NodeKind::regular: break;
        case NodeKind::pipe:
        case NodeKind::characterDevice:
            if (options.writeThroughDevices)
                return openThrough();
            [[fallthrough]];
        case NodeKind::folder:
        case NodeKind::blockDevice:
        case NodeKind::socket:
        case NodeKind::other:
            // Replacing it would take a device or a pipe off the system (a
            // link to /dev/null silences a file, and root's /dev/null is
            // everyone's).
            return fail (target.getFullPathName() + " is " + describe (kind) + ", not a regular file: it is left as it is");
    }
    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory() && ! options.createFolder)
        return fail ("the folder " + folder.getFullPathName() + " does not exist");
    if (! folder.isDirectory() && ! folder.createDirectory())
        return fail ("cannot create the folder " + folder.getFullPathName());
    native::removeStaleTemporaries (folder, (std::int64_t) staleTemporaryMinutes * 60);

    // A short name: the target's own name may already be as long as the file
    // system allows. Hidden, and never one the product lists.
    juce::Random random;
    // A new random name each time, as createNew refuses one that exists. Only the eighth failure
    // is reported.
    for (int attempt = 0; attempt < 8 && handle == nullptr; ++attempt)
    {
        temporary = folder.getChildFile (".zo-" + juce::String::toHexString (random.nextInt64()).substring (0, 10) + ".tmp");
        juce::String reason;
        handle = native::createNew (temporary, reason);
        if (handle == nullptr)
        {
            // Cleared so the destructor cannot delete a file this writer did not create.
            temporary = juce::File();
            if (attempt == 7)
                return fail (reason);
        }
    }
    interruptSlot = temporaries::add (temporary);
    native::copyPermissions (*handle, target);
    return handle != nullptr;
}

bool AtomicFileWriter::openThrough()
{
    bool seekable = false;
    juce::String reason;
    handle = native::openDevice (target, seekable, reason);
    if (handle == nullptr)
        return fail (reason);
    through = true;
    // Without seeking, a header could not be filled in later, so the bytes wait in memory until
    // commit.
    spooling = ! seekable;
    return true;
}

bool AtomicFileWriter::write (const void* data, size_t size)
{
    if (handle == nullptr || failed())
        return fail ("the file is not open");
    if (spooling)
    {
        const auto end = spoolPosition + size;
        // Doubling keeps many small writes cheap. With an 80-byte block, an end of 100 grows it to
        // 160, so spoolSize, not the block's size, tells how much is real.
        if (end > spool.getSize())
            spool.setSize (std::max (end, spool.getSize() * 2), false);
        if (size > 0)
            std::memcpy (static_cast<char*> (spool.getData()) + spoolPosition, data, size);
        spoolPosition = end;
        // Going back does not shorten the file: after 10 bytes, 2 written at position 4 end at 6
        // and the size stays 10.
        spoolSize = std::max (spoolSize, end);
        return true;
    }
    juce::String reason;
    return size == 0 || native::writeAll (*handle, data, size, reason) || fail (reason);
}

bool AtomicFileWriter::setPosition (juce::int64 position)
{
    if (handle == nullptr || failed())
        return fail ("the file is not open");
    if (spooling)
    {
        // Seeking past the end is refused because the gap would hold uninitialised bytes. No error
        // is recorded, so the writer stays usable, unlike after a failed native seek.
        if (position < 0 || (juce::uint64) position > spoolSize)
            return false;
        spoolPosition = (size_t) position;
        return true;
    }
    juce::String reason;
    return native::seek (*handle, position, reason) || fail (reason);
}

std::unique_ptr<juce::OutputStream> AtomicFileWriter::createStream()
{
    return std::make_unique<WriterStream> (*this);
}

bool AtomicFileWriter::commit()
{
    if (handle == nullptr || failed())
        return fail ("the file is not open");
    juce::String reason;
    if (through)
    {
        const bool written = ! spooling || spoolSize == 0 || native::writeAll (*handle, spool.getData(), spoolSize, reason);
        // closeDevice stands first so that the device is closed even when writing failed.
        const bool closed = native::closeDevice (*handle, reason) && written;
        handle.reset();
        spool.reset();
        if (! closed)
            return fail (reason);
        committed = true;
        return true;
    }
    // Data reaches the disk before the rename, so the target's name never points at a file whose
    // write errors are still unknown.
    const bool closed = native::syncAndClose (*handle, reason);
    handle.reset();
    if (! closed)
        return fail (reason);
    if (! native::renameOver (temporary, target, reason))
        return fail (reason);
    committed = true;
    // Released only after the rename, so an interrupt before it still finds the temporary file.
    // The -1 keeps the destructor from releasing the same slot again.
    temporaries::remove (std::exchange (interruptSlot, -1));
    return true;
}

juce::File commandLineOutputFile (const juce::File& cwd, const juce::String& typed, juce::String& error)
{
    // JUCE drops a trailing separator, which would turn "newdir/" into a file called newdir.
    const bool namesFolder = typed.endsWithChar ('/') || (juce::File::getSeparatorChar() == '\\' && typed.endsWithChar ('\\'));
    if (typed.trim().isEmpty() || namesFolder || typed == "." || typed == ".." || typed.endsWith ("/.") || typed.endsWith ("/.."))
    {
        error = "\"" + typed + "\" names a folder, not a file";
        return {};
    }
    // A relative path is taken from cwd; an absolute one stands as typed.
    return cwd.getChildFile (typed);
}

bool replaceFile (const juce::File& target, const void* data, size_t size, juce::String* error)
{
    AtomicFileWriter writer (target);
    // Stops at the first step that fails; the writer's destructor then removes the temporary file
    // and the old target stays.
    const bool ok = writer.open() && writer.write (data, size) && writer.commit();
    if (! ok && error != nullptr)
        *error = writer.getError();
    return ok;
}
} // namespace zo::core::fs
