#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>
#include <juce_core/juce_core.h>

// File access for everything the plug-in reads from and writes to the user's disk.
// JUCE's own calls are not enough here: its directory listing decodes names
// as UTF-8 without checking them (a Latin-1 name corrupts the heap), its size
// checks trust what a device or a pipe claims, and its replaceWith* calls
// rename a half-written temporary file over the target when the disk is full.
namespace zo::core::fs
{
enum class ReadResult
{
    ok,
    missing,    // nothing there, or no valid path
    notRegular, // a folder, a pipe, a device or a socket (after links are followed)
    tooLarge,   // more bytes than allowed (only when the caller refuses to truncate)
    failed      // opened, but reading failed
};

enum class Oversize
{
    refuse,  // a file larger than the cap is not read at all
    truncate // the first cap bytes are read
};

// Reads a regular file, at most maxBytes of it, whatever its size claims.
// Never blocks on a pipe and never reads from a device.
ReadResult readRegularFile (const juce::File& file, size_t maxBytes, Oversize oversize, juce::MemoryBlock& out);

// The names (with extension) of the regular files in a folder whose names end
// in suffix (compared case-insensitively). Names that are not valid Unicode
// are left out, never decoded; so are links to anything but a regular file.
// Sorted by byte order. Empty when the folder cannot be listed.
std::vector<juce::String> listRegularFiles (const juce::File& folder, const juce::String& suffix);

// The file called name inside folder. Unlike juce::File::getChildFile, a name
// starting with '~' (or a drive letter on Windows) stays a plain name in the
// folder and is never read as a path of its own. name must not hold a
// separator; an empty File when it does or when folder is empty.
juce::File childFile (const juce::File& folder, const juce::String& name);

// Opens a file to append to, creating it if needed; never through a link in
// its place (the file must be a regular file of its own). The path goes to
// the system as Unicode on Windows as well. Null when that fails.
std::FILE* openForAppend (const juce::File& file);

// True when this system will not create a file of this name: on Windows the
// device names (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an
// extension) and names ending in a dot or a blank. False elsewhere.
bool isReservedFileName (const juce::String& name);

// The longest file name this system allows, in UTF-8 bytes (POSIX) or
// UTF-16 units (Windows).
size_t maxFileNameLength() noexcept;

// What a path names once links are followed.
enum class NodeKind
{
    missing,
    regular,
    folder,
    pipe,            // a FIFO
    characterDevice, // /dev/null, a terminal; a device name on Windows
    blockDevice,
    socket,
    other
};
NodeKind kindOf (const juce::File& file);
// "a folder", "a pipe", "a device"... for messages.
juce::String describe (NodeKind kind);

// A file written whole or not at all: the bytes go to a temporary file with a
// short name beside the target, which replaces the target only when every
// byte was written, flushed to disk and closed without an error. Until then
// (and whenever anything fails) the target is untouched; the temporary file
// is removed when the writer is destroyed without a successful commit.
//
// A target that is a link is written where the link points (the link stays
// a link), and a replaced file keeps its permissions. A temporary file a
// killed writer left behind (our own name, older than staleTemporaryMinutes)
// is removed the next time anything is written into its folder.
//
// Only a regular file (or a link to one) is ever replaced. Anything else in
// the target's place is left as it is and the writer fails, except that a
// command-line tool may ask to write through a pipe or a character device
// (`--out /dev/null`, a FIFO another program reads): the bytes then go
// straight to it, without a temporary file and without a rename. A device
// that cannot seek gets the whole file at commit, so headers written last
// (audio formats go back to fill in their sizes) arrive in order.
class AtomicFileWriter
{
public:
    struct Options
    {
        bool writeThroughDevices = false; // pipes and character devices are written to, not refused
        bool createFolder = true;         // a missing folder is made (else the writer fails)
    };

    explicit AtomicFileWriter (juce::File file) : AtomicFileWriter (std::move (file), Options {}) { }
    AtomicFileWriter (juce::File file, Options how);
    ~AtomicFileWriter();

    // Creates the target's folder if needed and the temporary file.
    bool open();
    bool write (const void* data, size_t size);
    // Where the next write goes (JUCE's WAV writer goes back for its header).
    bool setPosition (juce::int64 position);
    // A stream over write() for JUCE's writers (WAV, PNG). The stream does not
    // own the file: delete it before commit().
    std::unique_ptr<juce::OutputStream> createStream();
    bool commit();

    bool failed() const noexcept { return error.isNotEmpty(); }
    // True when the target is a pipe or a device written through.
    bool writesThrough() const noexcept { return through; }
    // What went wrong, for a message ("" while all is well).
    const juce::String& getError() const noexcept { return error; }

    struct Handle;

private:
    bool fail (const juce::String& what);

    bool openThrough();

    juce::File target, temporary;
    Options options;
    std::unique_ptr<Handle> handle;
    // Writing through a device that cannot seek: the file so far, and where the next write goes.
    bool through = false, spooling = false;
    juce::MemoryBlock spool;
    size_t spoolSize = 0, spoolPosition = 0;
    int interruptSlot = -1;
    juce::String error;
    bool committed = false;

    JUCE_DECLARE_NON_COPYABLE (AtomicFileWriter)
};

// How a command-line tool writes its output: through a pipe or a device
// (`--out /dev/null`), into a folder that exists.
inline constexpr AtomicFileWriter::Options commandLineOutput { true, false };

// The file a command-line tool's output argument names, read from cwd. An
// empty File, with the reason, when it cannot name a file: a trailing
// separator names a folder.
juce::File commandLineOutputFile (const juce::File& cwd, const juce::String& typed, juce::String& error);

// Our temporary files' names: ".zo-" and up to ten hexadecimal digits, ".tmp".
bool isTemporaryFileName (const juce::String& name);
inline constexpr int staleTemporaryMinutes = 10;

// For command-line tools: when the process is told to stop (SIGINT and
// SIGTERM; Ctrl-C or a closed console on Windows), the temporary files of
// writers still open are removed first, then the process ends as the signal
// asks. A plug-in never calls this: the host owns its signals.
void removeTemporariesOnInterrupt();

// The whole of data written through an AtomicFileWriter. On failure the
// reason goes to *error when given.
bool replaceFile (const juce::File& target, const void* data, size_t size, juce::String* error = nullptr);
} // namespace zo::core::fs
