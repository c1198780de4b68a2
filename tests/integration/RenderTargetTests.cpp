// Where zuv-render and zuv-host write, and what they do with inputs that end
// early: a careless --out never replaces a device, a pipe, a folder or a
// good file with nothing, and a short input is said out loud.
#include "RenderToolFixture.h"

#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using zuvtest::readSound;
using zuvtest::RenderTool;
using zuvtest::tone;
using zuvtest::writeSound;

namespace
{
int kindOf (const juce::File& f)
{
    struct stat info
    {
    };
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & S_IFMT) : -1;
}

// The command line of either tool, rendering track into out.
juce::StringArray renderArgs (const char* tool, const juce::File& track, const juce::String& out)
{
    if (juce::String (tool) == ZUV_HOST)
        return { "process", ZUV_VST3_BUNDLE, "--in", track.getFullPathName(), "--out", out };
    return { track.getFullPathName(), "--out", out, "--format", "wav" };
}

// Everything a pipe's writer sends, read on a thread of its own.
struct PipeReader
{
    explicit PipeReader (const juce::File& fifo)
        : thread ([this, path = fifo.getFullPathName().toStdString()] {
              const int fd = ::open (path.c_str(), O_RDONLY);
              char chunk[65536];
              for (ssize_t n; fd >= 0 && (n = ::read (fd, chunk, sizeof (chunk))) > 0;)
                  bytes.append (chunk, (size_t) n);
              if (fd >= 0)
                  ::close (fd);
          })
    {
    }
    std::string finish()
    {
        thread.join();
        return bytes;
    }
    std::string bytes;
    std::thread thread;
};

// Where the frames of a FLAC file begin: after its last metadata block.
size_t flacAudioStart (const juce::MemoryBlock& file)
{
    const auto* b = static_cast<const std::uint8_t*> (file.getData());
    size_t at = 4;
    for (bool last = false; ! last && at + 4 <= file.getSize();)
    {
        last = (b[at] & 0x80) != 0;
        at += 4 + (((size_t) b[at + 1] << 16) | ((size_t) b[at + 2] << 8) | b[at + 3]);
    }
    return at;
}
} // namespace

// `--out /dev/null` as root, or a FIFO another program reads: the node is
// written through and stays what it was; a folder, a block device and a
// socket are refused and stay as well.
TEST_F (RenderTool, APipeOrADeviceIsWrittenThroughAndNeverReplaced)
{
    const int frames = 9600;
    const auto track = writeWav ("take.wav", { tone (300.0, frames, 48000.0, 0.4f) }, 48000.0);
    const auto fifo = folder.getChildFile ("fifo");
    const auto device = folder.getChildFile ("null");
    const auto block = folder.getChildFile ("block");
    const auto socketFile = folder.getChildFile ("socket");
    const auto subfolder = folder.getChildFile ("already-a-folder");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (subfolder.createDirectory());
    // Our own nodes, so nothing of the machine's is at stake: the null device's
    // number, and a block device of a local number no driver holds.
    const bool haveDevices = ::mknod (device.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 3)) == 0
        && ::mknod (block.getFullPathName().toRawUTF8(), S_IFBLK | 0600, makedev (240, 77)) == 0;
    if (! haveDevices)
        std::cout << "[ note     ] device nodes cannot be made here (not root): the device cases are skipped\n";
    const int sock = ::socket (AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy (address.sun_path, socketFile.getFullPathName().toRawUTF8(), sizeof (address.sun_path) - 1);
    ASSERT_EQ (::bind (sock, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);

    for (const char* tool : { ZUV_RENDER, ZUV_HOST })
    {
        SCOPED_TRACE (tool);
        PipeReader reader (fifo);
        const auto piped = run (renderArgs (tool, track, fifo.getFullPathName()), tool);
        const auto bytes = reader.finish();
        EXPECT_EQ (piped.exitCode, 0) << piped.output;
        EXPECT_EQ (kindOf (fifo), (int) S_IFIFO) << "the pipe is still a pipe";
        // What came through the pipe is a whole file, its header filled in.
        const auto received = folder.getChildFile ("received.wav");
        ASSERT_TRUE (received.replaceWithData (bytes.data(), bytes.size()));
        const auto sound = readSound (received);
        EXPECT_EQ (sound.info.frames, frames);
        EXPECT_EQ (sound.info.channels, 1);

        if (haveDevices)
        {
            const auto nulled = run (renderArgs (tool, track, device.getFullPathName()), tool);
            EXPECT_EQ (nulled.exitCode, 0) << nulled.output;
            EXPECT_EQ (kindOf (device), (int) S_IFCHR) << "the device is still a device";
        }

        struct Refused
        {
            juce::File target;
            int kind;
            bool made;
        };
        for (const auto& r : { Refused { block, (int) S_IFBLK, haveDevices }, Refused { socketFile, (int) S_IFSOCK, true },
                               Refused { subfolder, (int) S_IFDIR, true } })
        {
            if (! r.made)
                continue;
            const auto refused = run (renderArgs (tool, track, r.target.getFullPathName()), tool);
            EXPECT_NE (refused.exitCode, 0) << r.target.getFileName() << ": " << refused.output;
            EXPECT_TRUE (refused.output.contains ("not a regular file")) << refused.output;
            EXPECT_EQ (kindOf (r.target), r.kind) << r.target.getFileName() << " stays as it was";
        }
    }
    ::close (sock);
}

// A folder where a file was meant, or folders that were never made: refused
// like any other target the tool cannot write, and nothing is created.
TEST_F (RenderTool, AnOutputNamingAFolderOrAMissingFolderIsRefused)
{
    const auto track = writeWav ("take.wav", { tone (300.0, 4800, 48000.0, 0.4f) }, 48000.0);
    for (const char* tool : { ZUV_RENDER, ZUV_HOST })
        for (const auto& [typed, says] :
             { std::pair { "newdir/", "names a folder" }, std::pair { "missing/sub/out.wav", "does not exist" } })
        {
            const auto out = folder.getFullPathName() + "/" + typed;
            const auto r = run (renderArgs (tool, track, out), tool);
            EXPECT_EQ (r.exitCode, 1) << tool << " " << typed << ": " << r.output;
            EXPECT_TRUE (r.output.contains (says)) << r.output;
            EXPECT_FALSE (folder.getChildFile ("newdir").exists()) << tool;
            EXPECT_FALSE (folder.getChildFile ("missing").exists()) << tool;
        }
}

// An input that decodes to nothing never replaces a good file; one that ends
// before its header said it would renders as far as it goes, and says so.
TEST_F (RenderTool, AnEmptyOrCutInputKeepsTheTargetOrIsNamedInANote)
{
    const int frames = 96000;
    const auto full = folder.getChildFile ("full.flac");
    ASSERT_TRUE (writeSound (full, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000.0, { tone (220.0, frames, 48000.0, 0.5f) }));
    juce::MemoryBlock flac;
    ASSERT_TRUE (full.loadFileAsData (flac));
    const auto audioStart = flacAudioStart (flac);
    ASSERT_LT (audioStart, flac.getSize());
    const auto cutAt = [&] (const char* name, size_t size) {
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (flac.getData(), size));
        return file;
    };
    const auto headerOnly = cutAt ("header-only.flac", audioStart);
    const auto half = cutAt ("half.flac", audioStart + (flac.getSize() - audioStart) / 2);
    const auto emptyWav = writeWav ("empty.wav", { {} }, 48000.0);

    const auto target = folder.getChildFile ("mix.flac");
    const auto good = tone (440.0, 20000, 48000.0, 0.3f);
    ASSERT_TRUE (writeSound (target, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000.0, { good }));
    juce::MemoryBlock before;
    ASSERT_TRUE (target.loadFileAsData (before));
    for (const auto& nothing : { headerOnly, emptyWav })
    {
        const auto r = run ({ nothing.getFullPathName(), "--out", target.getFullPathName() });
        EXPECT_EQ (r.exitCode, 1) << nothing.getFileName() << ": " << r.output;
        EXPECT_TRUE (r.output.contains ("holds no audio")) << r.output;
        juce::MemoryBlock after;
        ASSERT_TRUE (target.loadFileAsData (after));
        EXPECT_EQ (after, before) << nothing.getFileName() << ": the target is as it was";
    }

    // The host's process command too.
    const auto hosted =
        run ({ "process", ZUV_VST3_BUNDLE, "--in", emptyWav.getFullPathName(), "--out", target.getFullPathName() }, ZUV_HOST);
    EXPECT_EQ (hosted.exitCode, 1) << hosted.output;
    EXPECT_TRUE (hosted.output.contains ("holds no audio")) << hosted.output;
    juce::MemoryBlock afterHost;
    ASSERT_TRUE (target.loadFileAsData (afterHost));
    EXPECT_EQ (afterHost, before);

    const auto cut = run ({ half.getFullPathName(), "--out", target.getFullPathName() });
    EXPECT_EQ (cut.exitCode, 0) << cut.output;
    const auto rendered = readSound (target);
    EXPECT_GT (rendered.info.frames, 0);
    EXPECT_LT (rendered.info.frames, frames);
    EXPECT_TRUE (cut.output.contains ("note: the track " + half.getFullPathName() + " could be read only to")) << cut.output;
    EXPECT_TRUE (cut.output.contains ("(frame " + juce::String (rendered.info.frames) + ") of its 2.00 s (96000 frames)"))
        << cut.output;

    const auto track = writeWav ("take.wav", { tone (300.0, frames, 48000.0, 0.4f) }, 48000.0);
    const auto keyed = run ({ track.getFullPathName(), "--sidechain", headerOnly.getFullPathName(), "--out",
                              folder.getChildFile ("keyed.wav").getFullPathName() });
    EXPECT_EQ (keyed.exitCode, 0) << keyed.output;
    EXPECT_TRUE (keyed.output.contains ("note: the sidechain " + headerOnly.getFullPathName()
                                        + " could be read only to 0.00 s (frame 0) of its 2.00 s (96000 frames): the key is "
                                          "silent from there"))
        << keyed.output;
}

// sox and most DAWs write 24-bit WAV with the extensible header: it is WAV,
// and an output without an extension is written as WAV at its depth.
TEST_F (RenderTool, AnExtensibleWavTrackIsWrittenAsWavAtItsDepth)
{
    const auto track = folder.getChildFile ("from-sox.wav");
    ASSERT_TRUE (writeSound (track, SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 48000.0,
                             { tone (300.0, 4800, 48000.0, 0.4f), tone (500.0, 4800, 48000.0, 0.4f) }));
    const auto out = folder.getChildFile ("out");
    const auto r = run ({ track.getFullPathName(), "--out", out.getFullPathName() });
    EXPECT_EQ (r.exitCode, 0) << r.output;
    EXPECT_TRUE (r.output.contains ("written as WAV, 24-bit")) << r.output;
    const auto sound = readSound (out);
    EXPECT_EQ (sound.info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
    EXPECT_EQ (sound.info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_24);
    EXPECT_EQ (sound.info.frames, 4800);
}
