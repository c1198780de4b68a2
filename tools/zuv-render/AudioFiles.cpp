/*
 * Reads and writes audio files through libsndfile and settles which format an output gets. AudioIn
 * opens a regular file and hands out its samples as one float buffer per channel;
 * chooseOutputFormat combines that file's format word with the user's choices; AudioOut takes
 * floats back and sends the encoded bytes through its Sink into an AtomicFileWriter. The
 * containers and depths tables drive both the choice and the descriptions in error texts. Integer
 * samples pass through 32-bit words in both directions, so 16- and 24-bit audio survives a round
 * trip. Close an AudioOut before committing its writer, as closing can still rewrite the header.
 */
#include "AudioFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuvrender
{
namespace
{
// The class declarations keep the handle as void*, so code that includes the header needs no
// sndfile.h. This cast is the way back.
SNDFILE* sndfileOf (void* handle)
{
    return static_cast<SNDFILE*> (handle);
}

struct Container
{
    const char* name;
    const char* extensions; // space-separated, with the dot
    int format;             // major format, with the encoding for the lossy ones
    const char* description;
};

// containerOf refers to WAV and MP3 by index (0 and 5), so these two rows must keep their places.
// Lossless rows leave the encoding bits clear, because chooseOutputFormat ORs a depth into them.
const Container containers[] = {
    { "wav", ".wav .wave", SF_FORMAT_WAV, "WAV" },
    { "aiff", ".aiff .aif", SF_FORMAT_AIFF, "AIFF" },
    { "flac", ".flac", SF_FORMAT_FLAC, "FLAC" },
    { "ogg", ".ogg .oga", SF_FORMAT_OGG | SF_FORMAT_VORBIS, "Ogg Vorbis" },
    { "opus", ".opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, "Opus" },
    { "mp3", ".mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, "MP3" },
};

struct Depth
{
    const char* name;
    int subtype;
    const char* description;
};

// Entries without a name cannot be asked for with --bits; they let depthOf recognise and describe
// an input's depth. Code that compares names has to check for null first.
const Depth depths[] = {
    { "16", SF_FORMAT_PCM_16, "16-bit" },          { "24", SF_FORMAT_PCM_24, "24-bit" }, { "32", SF_FORMAT_PCM_32, "32-bit" },
    { "float", SF_FORMAT_FLOAT, "32-bit float" },  { "8", SF_FORMAT_PCM_S8, "8-bit" },   { nullptr, SF_FORMAT_PCM_U8, "8-bit" },
    { nullptr, SF_FORMAT_DOUBLE, "64-bit float" },
};

// Goes by the major format alone, so whatever sits in an Ogg or MPEG container counts as lossy.
bool isLossy (int format)
{
    const int major = format & SF_FORMAT_TYPEMASK;
    return major == SF_FORMAT_OGG || major == SF_FORMAT_MPEG;
}

const Container* containerOf (int format)
{
    // Lossy rows are compared with their encoding, since Ogg Vorbis and Opus share one major
    // format. Lossless rows match at any depth: 16-bit and 24-bit FLAC find the same row.
    for (const auto& c : containers)
        if (isLossy (c.format) ? c.format == (format & (SF_FORMAT_TYPEMASK | SF_FORMAT_SUBMASK))
                               : c.format == (format & SF_FORMAT_TYPEMASK))
            return &c;
    // WAV with the extensible format header (sox and most DAWs write 24-bit
    // and multichannel WAV that way) is WAV.
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAVEX)
        return &containers[0];
    // MP3's older layers read fine; they are written as layer III.
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG)
        return &containers[5];
    return nullptr;
}

const Depth* depthOf (int format)
{
    for (const auto& d : depths)
        if (d.subtype == (format & SF_FORMAT_SUBMASK))
            return &d;
    // An encoding such as mu-law ends up here; describe() then names the container alone.
    return nullptr;
}

bool isInteger (int format)
{
    if (isLossy (format))
        return false;
    switch (format & SF_FORMAT_SUBMASK)
    {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_PCM_16:
        case SF_FORMAT_PCM_24:
        case SF_FORMAT_PCM_32: return true;
        // Float samples and encodings such as mu-law or ADPCM go through libsndfile's float calls
        // instead.
        default: return false;
    }
}

// The bits of an integer format's samples; 0 for float and lossy formats.
int integerBitsOf (int format)
{
    if (! isInteger (format))
        return 0;
    switch (format & SF_FORMAT_SUBMASK)
    {
        case SF_FORMAT_PCM_16: return 16;
        case SF_FORMAT_PCM_24: return 24;
        case SF_FORMAT_PCM_32: return 32;
        // isInteger lets only signed and unsigned 8-bit get this far.
        default: return 8;
    }
}

bool canWrite (int format, int channels)
{
    // Asks whether container and encoding go together; the rate is a placeholder and callers pass
    // a nominal channel count. The real rate and channels are put to libsndfile in AudioOut::open,
    // which can still refuse them.
    SF_INFO info {};
    info.format = format;
    info.channels = channels;
    info.samplerate = 48000;
    return sf_format_check (&info) != 0;
}
} // namespace

juce::String AudioFormat::describe() const
{
    const auto* container = containerOf (value);
    juce::String text = container != nullptr ? container->description : "audio";
    if (const auto* depth = depthOf (value); depth != nullptr && hasBitDepth())
        text << ", " << depth->description;
    return text;
}

bool AudioFormat::hasBitDepth() const
{
    return ! isLossy (value);
}

AudioIn::~AudioIn()
{
    if (handle != nullptr)
        sf_close (sndfileOf (handle));
}

std::unique_ptr<AudioIn> AudioIn::open (const juce::File& file, juce::String& error)
{
    const auto path = file.getFullPathName();
    struct stat status
    {
    };
    if (::stat (path.toRawUTF8(), &status) != 0)
    {
        error = notFound;
        return nullptr;
    }
    // stat follows symbolic links, so a link to a regular file passes, while a directory or a pipe
    // is refused before anything opens it.
    if (! S_ISREG (status.st_mode))
    {
        error = "it is not a regular file";
        return nullptr;
    }
    // Non-blocking, so a pipe swapped in since the check cannot hold us.
    const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // The path may lead elsewhere since the stat, so the type is checked again on the descriptor,
    // which stays bound to what was opened.
    if (fd < 0 || ::fstat (fd, &status) != 0 || ! S_ISREG (status.st_mode))
    {
        if (fd >= 0)
            ::close (fd);
        error = "it cannot be opened";
        return nullptr;
    }
    ::fcntl (fd, F_SETFL, ::fcntl (fd, F_GETFL) & ~O_NONBLOCK);

    SF_INFO info {};
    // SF_TRUE hands the descriptor over to libsndfile: sf_close closes it too, so there is no
    // separate close for it.
    SNDFILE* opened = sf_open_fd (fd, SFM_READ, &info, SF_TRUE);
    if (opened == nullptr)
    {
        error = juce::String (sf_strerror (nullptr)) + " (WAV, AIFF, FLAC, Ogg Vorbis, Opus and MP3 are read)";
        return nullptr;
    }
    std::unique_ptr<AudioIn> in (new AudioIn());
    // Stored before the check below, so that its early return closes the file through the
    // destructor.
    in->handle = opened;
    in->info = { info.channels, info.samplerate, info.format, (juce::int64) info.frames };
    if (info.channels < 1 || info.samplerate < 1)
    {
        error = "it holds no audio";
        return nullptr;
    }
    return in;
}

int AudioIn::read (float* const* into, int n)
{
    const int channelCount = info.channels;
    const auto count = (size_t) n * (size_t) channelCount;
    int got = 0;
    if (isInteger (info.format))
    {
        // Integer samples come as full-scale 32-bit words whatever the
        // container, so a 24-bit FLAC and a 24-bit WAV read as the same
        // floats (libsndfile's own float reading scales the two differently).
        integers.resize (count);
        got = std::max (0, (int) sf_readf_int (sndfileOf (handle), integers.data(), n));
        // Sorts interleaved words into channels: in stereo, frame 3 of channel 1 is word 7. A
        // 16-bit sample of 16384 arrives as 1073741824 and becomes 0.5. A float has 24 significant
        // bits, so 16- and 24-bit samples convert exactly while 32-bit ones may be rounded.
        for (int c = 0; c < channelCount; ++c)
            for (int i = 0; i < got; ++i)
                into[c][i] = (float) integers[(size_t) i * (size_t) channelCount + (size_t) c] * (1.0f / 2147483648.0f);
        return got;
    }
    interleaved.resize (count);
    got = std::max (0, (int) sf_readf_float (sndfileOf (handle), interleaved.data(), n));
    for (int c = 0; c < channelCount; ++c)
        for (int i = 0; i < got; ++i)
            into[c][i] = interleaved[(size_t) i * (size_t) channelCount + (size_t) c];
    return got;
}

bool chooseOutputFormat (AudioFormat input, const juce::String& formatName, const juce::String& bits, const juce::File& output,
                         AudioFormat& chosen, juce::String& error)
{
    const Container* container = nullptr;
    if (formatName.isNotEmpty())
    {
        for (const auto& c : containers)
            if (formatName.equalsIgnoreCase (c.name))
                container = &c;
        if (container == nullptr)
        {
            error = "--format takes " + juce::String (formatNames) + ", not \"" + formatName + "\"";
            return false;
        }
    }
    else
    {
        // An extension that no row lists, such as ".out", is not an error: the input's container
        // is used instead.
        const auto extension = output.getFileExtension().toLowerCase();
        for (const auto& c : containers)
            if (extension.isNotEmpty() && juce::StringArray::fromTokens (c.extensions, false).contains (extension))
                container = &c;
        if (container == nullptr)
            container = containerOf (input.value);
        if (container == nullptr)
        {
            error = "the track's format cannot be written: choose one with --format (" + juce::String (formatNames) + ")";
            return false;
        }
    }

    int format = container->format;
    if (isLossy (format))
    {
        // Refused rather than ignored, even when the lossy container came from the extension or
        // the input and not from --format.
        if (bits.isNotEmpty())
        {
            error = juce::String (container->description) + " has no bit depth: --bits is for wav, aiff and flac";
            return false;
        }
    }
    else if (bits.isNotEmpty())
    {
        const Depth* depth = nullptr;
        for (const auto& d : depths)
            if (d.name != nullptr && bits.equalsIgnoreCase (d.name))
                depth = &d;
        if (depth == nullptr)
        {
            error = "--bits takes 16, 24, 32 or float, not \"" + bits + "\"";
            return false;
        }
        format |= depth->subtype;
    }
    else
    {
        // The input's depth where the container holds it; after a lossy
        // input (or a depth FLAC does not hold) the most the container keeps.
        const int kept = format | (input.value & SF_FORMAT_SUBMASK);
        const int fallback = format | ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC ? SF_FORMAT_PCM_24 : SF_FORMAT_FLOAT);
        // A float WAV going to FLAC would keep float, which FLAC cannot hold, so it becomes
        // 24-bit. An MP3 going to WAV becomes 32-bit float, and a 16-bit WAV going to AIFF stays
        // 16-bit.
        format = (! isLossy (input.value) && canWrite (kept, 2)) ? kept : fallback;
    }
    // Catches impossible pairs asked for by name, such as FLAC with --bits float. chosen stays
    // untouched on every failure.
    if (! canWrite (format, 1))
    {
        error = AudioFormat { format }.describe() + " cannot be written: choose other --bits or --format";
        return false;
    }
    chosen = { format };
    return true;
}

// libsndfile writes through these calls into the atomic writer's temporary
// file; it never reads back what it wrote.
struct AudioOut::Sink
{
    // Not owned. It has to outlive the AudioOut, whose destructor can still write through it.
    zo::core::fs::AtomicFileWriter& writer;
    // length is the furthest byte reached, not the last one written: after 1044 bytes, going back
    // to rewrite a 44-byte header leaves position at 44 and length at 1044.
    sf_count_t position = 0, length = 0;

    static Sink& of (void* user) { return *static_cast<Sink*> (user); }
    static sf_count_t getLength (void* user) { return of (user).length; }
    static sf_count_t tell (void* user) { return of (user).position; }
    static sf_count_t read (void*, sf_count_t, void*) { return 0; }
    static sf_count_t seek (sf_count_t offset, int whence, void* user)
    {
        auto& sink = of (user);
        const sf_count_t base = whence == SEEK_CUR ? sink.position : whence == SEEK_END ? sink.length : 0;
        const sf_count_t target = base + offset;
        if (target < 0 || ! sink.writer.setPosition (target))
            return -1;
        return sink.position = target;
    }
    static sf_count_t write (const void* data, sf_count_t count, void* user)
    {
        auto& sink = of (user);
        // Reporting 0 bytes tells libsndfile that the write failed; position and length stay as
        // they were.
        if (count <= 0 || ! sink.writer.write (data, (size_t) count))
            return 0;
        sink.position += count;
        sink.length = std::max (sink.length, sink.position);
        return count;
    }
};

AudioOut::~AudioOut()
{
    // Closing can write through the sink, which still exists here because members are destroyed
    // after this body. Errors met here are lost; call close() to learn of them.
    if (handle != nullptr)
        sf_close (sndfileOf (handle));
}

std::unique_ptr<AudioOut> AudioOut::open (zo::core::fs::AtomicFileWriter& writer, AudioFormat format, int channels,
                                          double sampleRate, juce::String& error)
{
    std::unique_ptr<AudioOut> out (new AudioOut());
    // On the heap, so its address holds: libsndfile passes this pointer to each callback until
    // sf_close.
    out->sink.reset (new Sink { writer });
    out->channelCount = channels;
    SF_VIRTUAL_IO io { Sink::getLength, Sink::seek, Sink::read, Sink::write, Sink::tell };
    SF_INFO info {};
    info.format = format.value;
    info.channels = channels;
    info.samplerate = (int) sampleRate;
    SNDFILE* opened = sf_open_virtual (&io, SFM_WRITE, &info, out->sink.get());
    if (opened == nullptr)
    {
        error = format.describe() + " at " + juce::String ((int) sampleRate) + " Hz cannot be written: " + sf_strerror (nullptr);
        return nullptr;
    }
    out->handle = opened;
    out->integerBits = integerBitsOf (format.value);
    return out;
}

bool AudioOut::write (const float* const* from, int n)
{
    const auto count = (size_t) n * (size_t) channelCount;
    if (integerBits > 0)
    {
        // Rounded to the format's steps and clipped here, the same way for
        // every container (libsndfile's own float writing rounds WAV and
        // FLAC differently), and the exact inverse of how AudioIn reads.
        const double scale = std::ldexp (1.0, integerBits - 1);
        // Moves a sample to the top of the 32-bit word, where libsndfile expects it. For 16 bits
        // the scale is 32768 and the shift 16: 0.5 gives step 16384 and word 1073741824, while 1.0
        // would give 32768 and is clipped to 32767.
        const int shift = 32 - integerBits;
        integers.resize (count);
        for (int c = 0; c < channelCount; ++c)
            for (int i = 0; i < n; ++i)
            {
                const double step = std::clamp (std::nearbyint ((double) from[c][i] * scale), -scale, scale - 1.0);
                integers[(size_t) i * (size_t) channelCount + (size_t) c] =
                    (int) ((std::int64_t) step * ((std::int64_t) 1 << shift));
            }
        return sf_writef_int (sndfileOf (handle), integers.data(), n) == n;
    }
    // Float and lossy formats get the samples as they are, with no rounding or clipping on this
    // side.
    interleaved.resize (count);
    for (int c = 0; c < channelCount; ++c)
        for (int i = 0; i < n; ++i)
            interleaved[(size_t) i * (size_t) channelCount + (size_t) c] = from[c][i];
    return sf_writef_float (sndfileOf (handle), interleaved.data(), n) == n;
}

bool AudioOut::close (juce::String& error)
{
    // Clearing the handle first makes a second close() a harmless success and keeps the destructor
    // from closing again.
    auto* file = sndfileOf (std::exchange (handle, nullptr));
    if (file == nullptr)
        return true;
    // Read before sf_close, which invalidates the handle. An earlier error takes precedence over
    // one from closing, as it came first.
    const int before = sf_error (file);
    const int closed = sf_close (file);
    if (before == SF_ERR_NO_ERROR && closed == SF_ERR_NO_ERROR)
        return true;
    error = sf_error_number (before != SF_ERR_NO_ERROR ? before : closed);
    return false;
}
} // namespace zuvrender
