/*
 * Gives each test a folder of its own, ways to put sound files in it and a way to start a tool and
 * collect its output. A test writes its inputs with writeWav, or with writeSound for formats
 * beyond WAV, passes their paths to run, then checks the exit code, the text and the files left
 * behind. readSound decodes a result through libsndfile for comparison. The sound helpers at the
 * end are free functions without state; the folder is all the fixture keeps.
 */
#pragma once

// zuv-render and zuv-host run as a user runs them, on real files in a
// temporary folder: the fixture and the sound files the tests make and read.
#include <cstdlib>
#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <sndfile.h>

namespace zuvtest
{
class RenderTool : public ::testing::Test
{
protected:
    void SetUp() override { folder.createDirectory(); }
    void TearDown() override { folder.deleteRecursively(); }

    // Needs at least one channel; the first one's length sets the length of the file, so the
    // others must not be shorter.
    juce::File writeWav (const char* name, const std::vector<std::vector<float>>& channels, double rate, int bits = 24)
    {
        const auto file = folder.getChildFile (name);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::OutputStream> stream = file.createOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), rate, (unsigned) channels.size(), bits, {}, 0));
        // The writer now owns the stream and deletes it, so the unique_ptr has to let go or it
        // would be deleted twice.
        stream.release();
        juce::AudioBuffer<float> b ((int) channels.size(), (int) channels[0].size());
        for (int c = 0; c < b.getNumChannels(); ++c)
            b.copyFrom (c, 0, channels[(size_t) c].data(), b.getNumSamples());
        writer->writeFromAudioSampleBuffer (b, 0, b.getNumSamples());
        return file;
    }

    struct Result
    {
        int exitCode;
        juce::String output;
    };

    Result run (juce::StringArray args, const char* tool = ZUV_RENDER)
    {
        args.insert (0, juce::String (tool));
        juce::ChildProcess process;
        if (! process.start (args))
            return { -1, "could not start" };
        // Reading comes before waiting: it drains the pipe until the tool closes it, so a tool
        // with much to say cannot block on a full pipe.
        const auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        return { (int) process.getExitCode(), output };
    }

    juce::File folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("zuv-render-test", "");
};

// A file written and read through libsndfile, as other programs write a
// producer's FLAC, Ogg and MP3 files.
inline bool writeSound (const juce::File& file, int format, double rate, const std::vector<std::vector<float>>& channels)
{
    SF_INFO info {};
    info.format = format;
    info.channels = (int) channels.size();
    info.samplerate = (int) rate;
    SNDFILE* f = sf_open (file.getFullPathName().toRawUTF8(), SFM_WRITE, &info);
    if (f == nullptr)
        return false;
    std::vector<float> interleaved;
    for (size_t i = 0; i < channels[0].size(); ++i)
        for (const auto& c : channels)
            interleaved.push_back (c[i]);
    // libsndfile's writef calls count frames, not samples: 100 stereo frames are 200 floats here.
    const auto frames = (sf_count_t) channels[0].size();
    const bool ok = sf_writef_float (f, interleaved.data(), frames) == frames;
    return sf_close (f) == 0 && ok;
}

struct Sound
{
    SF_INFO info {};
    std::vector<int> samples; // interleaved, as 32-bit integers (exact for 16 and 24 bits)
    std::vector<float> floats;
};

inline Sound readSound (const juce::File& file)
{
    Sound s;
    SNDFILE* f = sf_open (file.getFullPathName().toRawUTF8(), SFM_READ, &s.info);
    // A file that cannot be opened comes back with empty sample vectors.
    if (f == nullptr)
        return s;
    s.samples.resize ((size_t) (s.info.frames * s.info.channels));
    sf_readf_int (f, s.samples.data(), s.info.frames);
    // The first read left the position at the end; the second pass needs the start again.
    sf_seek (f, 0, SEEK_SET);
    s.floats.resize (s.samples.size());
    sf_readf_float (f, s.floats.data(), s.info.frames);
    sf_close (f);
    return s;
}

inline std::vector<float> tone (double hz, int n, double rate, float gain)
{
    std::vector<float> out ((size_t) n);
    for (int i = 0; i < n; ++i)
        out[(size_t) i] = gain * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate);
    return out;
}
} // namespace zuvtest
