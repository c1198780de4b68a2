// zuv-render, run as a user runs it, on real files in a temporary folder.
#include "AudioAnalysis.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
class RenderTool : public ::testing::Test
{
protected:
    void SetUp() override { folder.createDirectory(); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File writeWav (const char* name, const std::vector<std::vector<float>>& channels, double rate, int bits = 24)
    {
        const auto file = folder.getChildFile (name);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::OutputStream> stream = file.createOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), rate, (unsigned) channels.size(), bits, {}, 0));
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
        const auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        return { (int) process.getExitCode(), output };
    }

    juce::File folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("zuv-render-test", "");
};

std::vector<float> tone (double hz, int n, double rate, float gain)
{
    std::vector<float> out ((size_t) n);
    for (int i = 0; i < n; ++i)
        out[(size_t) i] = gain * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate);
    return out;
}
} // namespace

TEST_F (RenderTool, RendersATrackAgainstAShorterSidechain)
{
    const int n = 2 * 48000;
    const auto pink = zuvtest::pinkNoise (n, 1.0f, 3);
    const auto track = writeWav ("track.wav", { pink, pink }, 48000.0);
    const auto side = writeWav ("kick.wav", { tone (1000.0, n / 2, 48000.0, 0.3f) }, 48000.0);
    const auto out = folder.getChildFile ("out.wav");

    const auto r = run ({ track.getFullPathName(), "--sidechain", side.getFullPathName(), "--out", out.getFullPathName(), "--set",
                          "amount=100", "--set", "engine=Shape", "--block", "300" });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    EXPECT_TRUE (r.output.contains ("padded with silence")) << r.output;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (out));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, n);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 32u);
    EXPECT_TRUE (reader->usesFloatingPointData);
    juce::AudioBuffer<float> result (2, n);
    reader->read (&result, 0, n, 0, true, true);

    const int w = 16384;
    auto cutDb = [&] (int from) {
        return 10.0
            * std::log10 (zuvtest::bandEnergy (result.getReadPointer (0) + from, w, 48000.0, 950.0, 1050.0)
                          / zuvtest::bandEnergy (pink.data() + from, w, 48000.0, 950.0, 1050.0));
    };
    EXPECT_LT (cutDb (24000 - w / 2), -6.0) << "cut while the sidechain plays";
    EXPECT_GT (cutDb (n - w), -1.0) << "released once it has stopped";
}

TEST_F (RenderTool, ClearErrorsForBadInput)
{
    const auto track = writeWav ("track.wav", { tone (200.0, 4800, 48000.0, 0.5f) }, 48000.0);
    const auto other = writeWav ("other.wav", { tone (200.0, 4800, 44100.0, 0.5f) }, 44100.0);
    const auto garbage = folder.getChildFile ("garbage.wav");
    garbage.replaceWithText ("this is not audio");
    const auto out = folder.getChildFile ("out.wav").getFullPathName();

    struct Case
    {
        juce::StringArray args;
        const char* message;
    };
    const Case cases[] = {
        { { folder.getChildFile ("missing.wav").getFullPathName(), "--out", out }, "not found" },
        { { garbage.getFullPathName(), "--out", out }, "cannot read track" },
        { { track.getFullPathName(), "--sidechain", other.getFullPathName(), "--out", out }, "44100 Hz" },
        { { track.getFullPathName(), "--out", out, "--set", "volume=3" }, "no parameter \"volume\"" },
        { { track.getFullPathName(), "--out", out, "--set", "engine=Turbo" }, "not one of engine's choices" },
        { { track.getFullPathName(), "--out", out, "--block", "0" }, "block size" },
        { { track.getFullPathName(), "--out", out, "--set", "amount=abc" },
          "\"abc\" is not a value for amount: it takes a finite number from 0 to 100" },
        { { track.getFullPathName(), "--out", out, "--set", "lowCut=nan" }, "\"nan\" is not a value for lowCut" },
        { { track.getFullPathName(), "--out", out, "--set", "pan=-inf" }, "\"-inf\" is not a value for pan" },
        { { track.getFullPathName(), "--out", out, "--set", "freeze=maybe" }, "takes on or off" },
    };
    for (const auto& c : cases)
    {
        const auto r = run (c.args);
        EXPECT_EQ (r.exitCode, 1) << c.message << "\n" << r.output;
        EXPECT_TRUE (r.output.contains (c.message)) << r.output;
        EXPECT_FALSE (juce::File (out).exists()) << "a failed render leaves no file behind";
    }
}

TEST_F (RenderTool, RefusesToWriteOverItsOwnInputs)
{
    const auto track = writeWav ("track.wav", { tone (200.0, 4800, 48000.0, 0.5f) }, 48000.0);
    const auto side = writeWav ("side.wav", { tone (1000.0, 4800, 48000.0, 0.5f) }, 48000.0);
    const auto link = folder.getChildFile ("link.wav");
    ASSERT_TRUE (track.createSymbolicLink (link, true));
    const auto trackBytes = track.loadFileAsString(), sideBytes = side.loadFileAsString();

    struct Case
    {
        juce::String out;
        const char* message;
    };
    const Case cases[] = {
        { track.getFullPathName(), "would overwrite the track file" },
        { side.getFullPathName(), "would overwrite the sidechain file" },
        { link.getFullPathName(), "would overwrite the track file" },
        { folder.getFullPathName() + "/./track.wav", "would overwrite the track file" },
    };
    for (const auto& c : cases)
    {
        const auto r = run ({ track.getFullPathName(), "--sidechain", side.getFullPathName(), "--out", c.out });
        EXPECT_EQ (r.exitCode, 1) << r.output;
        EXPECT_TRUE (r.output.contains (c.message)) << r.output;
    }
    EXPECT_EQ (track.loadFileAsString(), trackBytes) << "the user's track is untouched";
    EXPECT_EQ (side.loadFileAsString(), sideBytes) << "the user's sidechain is untouched";
}

// The tools' outputs on a full disk (a file-size limit, which needs no
// privileges): a clear error, a non-zero exit, and the file from before
// still whole.
TEST_F (RenderTool, AFullDiskFailsLoudlyAndKeepsThePreviousOutput)
{
    const auto track = writeWav ("track.wav", { tone (200.0, 48000, 48000.0, 0.5f) }, 48000.0, 16);
    const auto out = folder.getChildFile ("out.wav");
    const auto demo = folder.getChildFile ("demo");
    ASSERT_TRUE (demo.createDirectory());

    struct Case
    {
        const char* what;
        juce::StringArray args;
        juce::File previous;
    };
    const Case cases[] = {
        { "zuv-render", { ZUV_RENDER, track.getFullPathName(), "--out", out.getFullPathName() }, out },
        { "zuv-render --demo", { ZUV_RENDER, "--demo", demo.getFullPathName() }, demo.getChildFile ("demo-track.wav") },
        { "zuv-host process",
          { ZUV_HOST, "process", ZUV_VST3_BUNDLE, "--in", track.getFullPathName(), "--out", out.getFullPathName() },
          out },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (c.previous.replaceWithText ("the take from before"));
        juce::StringArray args { "/bin/sh", "-c", "ulimit -f 16; trap '' XFSZ; exec \"$@\"", "sh" };
        args.addArray (c.args);
        juce::ChildProcess process;
        ASSERT_TRUE (process.start (args)) << c.what;
        const auto output = process.readAllProcessOutput();
        ASSERT_TRUE (process.waitForProcessToFinish (120000)) << c.what;
        EXPECT_NE (process.getExitCode(), 0u) << c.what << "\n" << output;
        EXPECT_TRUE (output.contains ("disk is full")) << c.what << "\n" << output;
        EXPECT_FALSE (output.contains ("wrote ")) << c.what << "\n" << output;
        EXPECT_EQ (c.previous.loadFileAsString(), "the take from before") << c.what;
        EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, true, "*.tmp").size(), 0) << c.what;
    }
}

TEST_F (RenderTool, TheHostRefusesToProcessAFileOntoItself)
{
    const auto track = writeWav ("take.wav", { tone (200.0, 4800, 48000.0, 0.5f) }, 48000.0);
    const auto side = writeWav ("side.wav", { tone (900.0, 4800, 48000.0, 0.5f) }, 48000.0);
    const auto trackBytes = track.loadFileAsString();
    for (const auto& target : { track, side })
    {
        const auto r = run ({ "process", ZUV_VST3_BUNDLE, "--in", track.getFullPathName(), "--sidechain", side.getFullPathName(),
                              "--out", target.getFullPathName() },
                            ZUV_HOST);
        EXPECT_EQ (r.exitCode, 2) << r.output;
        EXPECT_TRUE (r.output.contains ("--out must not be one of the inputs")) << r.output;
    }
    EXPECT_EQ (track.loadFileAsString(), trackBytes) << "the take is untouched";
}

#if ! defined(_WIN32)
// Ctrl-C in the terminal, or a kill, in the middle of a long render: the
// hidden temporary file beside the output goes with the process, and the
// file from before stays as it was.
TEST_F (RenderTool, AnInterruptedRenderLeavesNoTemporaryFileBehind)
{
    // Long enough that the tools are still rendering when the signal comes.
    const auto track = writeWav ("long.wav", { tone (200.0, 48000 * 30, 48000.0, 0.5f) }, 48000.0, 16);
    const auto out = folder.getChildFile ("out.wav");
    struct Case
    {
        const char* what;
        const char* signal;
        juce::StringArray args;
    };
    const Case cases[] = {
        { "zuv-render, Ctrl-C", "INT", { ZUV_RENDER, track.getFullPathName(), "--out", out.getFullPathName(), "--block", "1" } },
        { "zuv-host process, killed",
          "TERM",
          { ZUV_HOST, "process", ZUV_VST3_BUNDLE, "--in", track.getFullPathName(), "--out", out.getFullPathName(), "--block",
            "1" } },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (out.replaceWithText ("the take from before"));
        // The signal comes once the temporary file is there; the shell then
        // says how the tool ended.
        const juce::String script = "\"$@\" >/dev/null 2>&1 & tool=$!\n"
                                    "for i in $(seq 600); do ls -A \"$0\" | grep -q '^\\.zo-' && break; sleep 0.05; done\n"
                                    "sleep 0.2; kill -"
            + juce::String (c.signal) + " $tool; wait $tool; echo \"status=$?\"";
        juce::StringArray args { "/bin/sh", "-c", script, folder.getFullPathName() };
        args.addArray (c.args);
        juce::ChildProcess process;
        ASSERT_TRUE (process.start (args)) << c.what;
        const auto output = process.readAllProcessOutput();
        ASSERT_TRUE (process.waitForProcessToFinish (120000)) << c.what;
        const int expected = 128 + (juce::String (c.signal) == "INT" ? 2 : 15);
        EXPECT_TRUE (output.contains ("status=" + juce::String (expected))) << c.what << ": ended by the signal\n" << output;
        EXPECT_EQ (out.loadFileAsString(), "the take from before") << c.what;
        EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, ".zo-*").size(), 0) << c.what;
    }
}

// A batch of renders leaves no diagnostics log per run in the maker's folder.
TEST_F (RenderTool, ACommandLineRenderLeavesNoDiagnosticsLog)
{
    const auto track = writeWav ("track.wav", { tone (200.0, 4800, 48000.0, 0.5f) }, 48000.0);
    const auto appData = folder.getChildFile ("appdata");
    ASSERT_TRUE (appData.createDirectory());
    juce::StringArray args { "/usr/bin/env", "APPDATA=" + appData.getFullPathName(),
                             ZUV_RENDER,     track.getFullPathName(),
                             "--out",        folder.getChildFile ("out.wav").getFullPathName() };
    for (int run = 0; run < 3; ++run)
    {
        juce::ChildProcess process;
        ASSERT_TRUE (process.start (args));
        const auto output = process.readAllProcessOutput();
        ASSERT_TRUE (process.waitForProcessToFinish (60000));
        ASSERT_EQ (process.getExitCode(), 0u) << output;
    }
    EXPECT_EQ (appData.findChildFiles (juce::File::findFiles, true, "*.log").size(), 0);
}
#endif
