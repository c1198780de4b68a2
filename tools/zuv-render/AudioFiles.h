#pragma once

#include <memory>
#include <vector>
#include <juce_core/juce_core.h>

#include "core/FileSystem.h"

// Audio files through libsndfile: WAV, AIFF, FLAC, Ogg Vorbis, Opus and MP3
// in, and the same out, so a producer's files go through the renderer as
// they are. Reads take regular files only; writes go through an
// AtomicFileWriter (whole or not at all).
namespace zuvrender
{
// libsndfile's format word (major format | encoding).
struct AudioFormat
{
    int value = 0;

    juce::String describe() const; // "FLAC, 24-bit", "Ogg Vorbis"
    bool hasBitDepth() const;      // false for the lossy formats
};

class AudioIn
{
public:
    ~AudioIn();
    // Null (with the reason, notFound when there is no such file) when the
    // file is missing, no regular file or not audio libsndfile reads.
    static std::unique_ptr<AudioIn> open (const juce::File& file, juce::String& error);
    static constexpr const char* notFound = "not found";

    int channels() const noexcept { return info.channels; }
    double sampleRate() const noexcept { return info.samplerate; }
    juce::int64 frames() const noexcept { return info.frames; }
    AudioFormat format() const noexcept { return { info.format }; }

    // Up to n frames into one buffer per channel; the frames it read (0 at
    // the end or on an error).
    int read (float* const* into, int n);

    struct Info
    {
        int channels = 0, samplerate = 0, format = 0;
        juce::int64 frames = 0;
    };

private:
    AudioIn() = default;
    void* handle = nullptr;
    Info info;
    std::vector<float> interleaved;
    std::vector<int> integers;
};

// The output's format: the one asked for by name (formatName: wav, aiff,
// flac, ogg, opus, mp3; else the output file's extension when it names one;
// else the input's), with the input's bit depth unless bits says otherwise
// (16, 24, 32 or float). False, with the reason, for a pair that cannot be.
bool chooseOutputFormat (AudioFormat input, const juce::String& formatName, const juce::String& bits, const juce::File& output,
                         AudioFormat& chosen, juce::String& error);

class AudioOut
{
public:
    ~AudioOut();
    // Writes into writer (opened already). Null, with the reason, when
    // libsndfile refuses the format, rate or channels.
    static std::unique_ptr<AudioOut> open (zo::core::fs::AtomicFileWriter& writer, AudioFormat format, int channels,
                                           double sampleRate, juce::String& error);

    bool write (const float* const* from, int n);
    // Finishes the file (headers, tags); the writer is committed after.
    bool close (juce::String& error);

    struct Sink;

private:
    AudioOut() = default;
    void* handle = nullptr;
    int channelCount = 0;
    int integerBits = 0; // 0: float or lossy samples
    std::unique_ptr<Sink> sink;
    std::vector<float> interleaved;
    std::vector<int> integers;
};

// The names --format takes.
inline const char* const formatNames = "wav, aiff, flac, ogg, opus, mp3";
} // namespace zuvrender
