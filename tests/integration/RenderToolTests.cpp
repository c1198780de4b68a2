// zuv-render, run as a user runs it, on real files in a temporary folder.
#include "AudioAnalysis.h"
#include "RenderToolFixture.h"

using zuvtest::readSound;
using zuvtest::RenderTool;
using zuvtest::tone;
using zuvtest::writeSound;

// The track is two seconds of noise and the key a 1 kHz tone of one second, so a single render
// shows both the cut and its release, along with the padding of a sidechain that ends early.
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
    // The output keeps the track's length, not the sidechain's 48000 samples, and with no --bits
    // given it keeps the 24 bits writeWav uses by default.
    EXPECT_EQ (reader->lengthInSamples, n);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 24u) << "the track's bit depth";
    EXPECT_FALSE (reader->usesFloatingPointData);
    juce::AudioBuffer<float> result (2, n);
    reader->read (&result, 0, n, 0, true, true);

    // Windows of 16384 samples, about a third of a second: the first covers samples 15808 to
    // 32191, well inside the tone, and the last starts at 79616, some 0.66 s after the tone ends
    // at 48000, which leaves time for the release.
    const int w = 16384;
    // Energy from 950 to 1050 Hz in the output against the same stretch of the input, so the
    // noise's own ups and downs cancel out. It is a ratio of energies, hence 10 and not 20 before
    // the logarithm: a quarter of the energy reads as about -6 dB.
    auto cutDb = [&] (int from) {
        return 10.0
            * std::log10 (zuvtest::bandEnergy (result.getReadPointer (0) + from, w, 48000.0, 950.0, 1050.0)
                          / zuvtest::bandEnergy (pink.data() + from, w, 48000.0, 950.0, 1050.0));
    };
    EXPECT_LT (cutDb (24000 - w / 2), -6.0) << "cut while the sidechain plays";
    EXPECT_GT (cutDb (n - w), -1.0) << "released once it has stopped";
}

// Each case spoils one thing in an otherwise valid command and expects exit code 1, a message that
// names the problem and no output file.
TEST_F (RenderTool, ClearErrorsForBadInput)
{
    const auto track = writeWav ("track.wav", { tone (200.0, 4800, 48000.0, 0.5f) }, 48000.0);
    const auto other = writeWav ("other.wav", { tone (200.0, 4800, 44100.0, 0.5f) }, 44100.0);
    const auto garbage = folder.getChildFile ("garbage.wav");
    // The name says WAV and the content does not, so the file is found and has to fail when it is
    // read.
    garbage.replaceWithText ("this is not audio");
    // The cases share this path. No case may create it, which lets the check after each run stand
    // without deleting anything in between.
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
        { { track.getFullPathName(), "--out", out, "--format", "aac" }, "--format takes wav, aiff, flac, ogg, opus, mp3" },
        { { track.getFullPathName(), "--out", out, "--bits", "12" }, "--bits takes 16, 24, 32 or float" },
        { { track.getFullPathName(), "--out", out, "--format", "ogg", "--bits", "24" }, "Ogg Vorbis has no bit depth" },
        { { track.getFullPathName(), "--out", out, "--format", "flac", "--bits", "float" },
          "FLAC, 32-bit float cannot be written" },
        { { folder.getFullPathName(), "--out", out }, "not a regular file" },
    };
    for (const auto& c : cases)
    {
        const auto r = run (c.args);
        EXPECT_EQ (r.exitCode, 1) << c.message << "\n" << r.output;
        EXPECT_TRUE (r.output.contains (c.message)) << r.output;
        EXPECT_FALSE (juce::File (out).exists()) << "a failed render leaves no file behind";
    }
}

// --out is aimed at an input by its plain path, through a symbolic link and through a path with an
// extra /./ in it. Comparing path strings would catch just the first kind, so the tool has to
// recognise the file a path leads to.
TEST_F (RenderTool, RefusesToWriteOverItsOwnInputs)
{
    const auto track = writeWav ("track.wav", { tone (200.0, 4800, 48000.0, 0.5f) }, 48000.0);
    const auto side = writeWav ("side.wav", { tone (1000.0, 4800, 48000.0, 0.5f) }, 48000.0);
    const auto link = folder.getChildFile ("link.wav");
    ASSERT_TRUE (track.createSymbolicLink (link, true));
    // Taken before any run and compared after the last one, so damage by any of the four cases
    // shows up.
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
    // One second in 16-bit mono is 96000 bytes of samples, far above the limit set below, so an
    // output of that size cannot be completed.
    const auto track = writeWav ("track.wav", { tone (200.0, 48000, 48000.0, 0.5f) }, 48000.0, 16);
    const auto out = folder.getChildFile ("out.wav");
    const auto demo = folder.getChildFile ("demo");
    ASSERT_TRUE (demo.createDirectory());

    struct Case
    {
        const char* what;
        juce::StringArray args;
        // The file that already stands where the tool wants to write; it must keep its old text.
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
        // ulimit -f caps the size of a file the process may write, at 8 or 16 KiB here depending
        // on the shell's unit. Going past it normally kills the process with SIGXFSZ; the empty
        // trap makes the shell ignore that signal, exec passes the ignored state on, and the write
        // fails with an error the tool can report. The last "sh" becomes $0, so "$@" is exactly
        // the tool and its arguments.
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
        // Searched through subfolders too, as the demo case writes in one.
        EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, true, "*.tmp").size(), 0) << c.what;
    }
}

// Both inputs are tried as the output. zuv-host answers with exit code 2 here, where zuv-render
// gives 1 for the same mistake.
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

// A producer's FLAC or Ogg track comes out in its own format, rate and bit
// depth (or as asked), sample for sample what the WAV route gives.
TEST_F (RenderTool, FlacAndOggTracksComeOutAsTheWavRouteDoes)
{
    const int n = 44100;
    const auto pink = zuvtest::pinkNoise (n, 0.5f, 7);
    const auto right = zuvtest::pinkNoise (n, 0.5f, 8);
    const auto kick = writeWav ("kick.wav", { tone (1000.0, n, 44100.0, 0.3f) }, 44100.0, 16);
    const auto flac = folder.getChildFile ("track.flac");
    const auto ogg = folder.getChildFile ("track.ogg");
    const auto wav = folder.getChildFile ("track.wav");
    ASSERT_TRUE (writeSound (flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 44100.0, { pink, right }));
    ASSERT_TRUE (writeSound (ogg, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100.0, { pink, right }));
    // The WAV route: the same track converted first.
    ASSERT_TRUE (writeSound (wav, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100.0, { pink, right }));
    // The Ogg file's WAV route starts from what libsndfile decodes, not from the noise above,
    // because Vorbis is lossy. Storing it as float keeps the decoded values as they are, with no
    // rounding to 24 bits before the render.
    const auto decodedOgg = readSound (ogg);
    std::vector<float> oggLeft, oggRight;
    for (size_t i = 0; i < decodedOgg.floats.size(); i += 2)
    {
        oggLeft.push_back (decodedOgg.floats[i]);
        oggRight.push_back (decodedOgg.floats[i + 1]);
    }
    const auto oggAsWav = folder.getChildFile ("ogg-as.wav");
    ASSERT_TRUE (writeSound (oggAsWav, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100.0, { oggLeft, oggRight }));

    struct Case
    {
        const char* what;
        juce::File track;
        const char* out;
        juce::StringArray extra;
        // libsndfile's type and subtype joined, so container and bit depth are checked in one
        // comparison.
        int format;
        const char* says;
    };
    // The first two outputs are compared sample by sample after the loop, and so are the next two;
    // the last three get the checks inside the loop alone. The name ogg-route.out has no sound
    // format's extension, so there --format has to pick FLAC.
    const Case cases[] = {
        { "FLAC as it is", flac, "out.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, "FLAC, 24-bit at 44100 Hz" },
        { "the WAV route", wav, "out.wav", {}, SF_FORMAT_WAV | SF_FORMAT_PCM_24, "WAV, 24-bit" },
        { "Ogg asked for as FLAC", ogg, "ogg.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, "FLAC, 24-bit" },
        { "its WAV route", oggAsWav, "ogg-route.out", { "--format", "flac" }, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, "FLAC, 24-bit" },
        { "Ogg as it is", ogg, "out.ogg", {}, SF_FORMAT_OGG | SF_FORMAT_VORBIS, "Ogg Vorbis" },
        { "16 bits asked for", flac, "out16.wav", { "--bits", "16" }, SF_FORMAT_WAV | SF_FORMAT_PCM_16, "WAV, 16-bit" },
        { "MP3 by its extension", ogg, "out.mp3", {}, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, "MP3" },
    };
    for (const auto& c : cases)
    {
        juce::StringArray args { c.track.getFullPathName(),
                                 "--sidechain",
                                 kick.getFullPathName(),
                                 "--out",
                                 folder.getChildFile (c.out).getFullPathName(),
                                 "--set",
                                 "amount=100" };
        args.addArray (c.extra);
        const auto r = run (args);
        ASSERT_EQ (r.exitCode, 0) << c.what << "\n" << r.output;
        EXPECT_TRUE (r.output.contains (c.says)) << c.what << "\n" << r.output;
        const auto sound = readSound (folder.getChildFile (c.out));
        EXPECT_EQ (sound.info.format, c.format) << c.what;
        EXPECT_EQ (sound.info.samplerate, 44100) << c.what;
        EXPECT_EQ (sound.info.channels, 2) << c.what;
        // Lossy codecs pad their frames.
        if ((c.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_OGG && (c.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG)
        {
            // The other outputs must match the track's 44100 frames exactly, with nothing added or
            // dropped at the end.
            EXPECT_EQ (sound.info.frames, n) << c.what;
        }
    }
    // Read as 32-bit integers, which hold 24-bit samples exactly, so equality means the same bits
    // and not just close values.
    EXPECT_EQ (readSound (folder.getChildFile ("out.flac")).samples, readSound (folder.getChildFile ("out.wav")).samples)
        << "FLAC in, FLAC out: the samples of the WAV route";
    EXPECT_EQ (readSound (folder.getChildFile ("ogg.flac")).samples, readSound (folder.getChildFile ("ogg-route.out")).samples)
        << "Ogg in: the samples of its WAV route";
}

// The option names may stand anywhere in the help text, but the parameter lines are matched with
// their indent and column spacing, so a change to that layout or to one of these defaults, ranges
// or choices breaks them.
TEST_F (RenderTool, HelpNamesEveryOptionAndVersionPrintsTheVersion)
{
    const auto help = run ({ "--help" });
    EXPECT_EQ (help.exitCode, 0);
    for (const char* option : { "--sidechain", "--out", "--set", "--block", "--format", "--bits", "--demo", "--version" })
        EXPECT_TRUE (help.output.contains (option)) << option;
    // Every parameter --set takes, as the processor has them (a new one needs no new help text).
    for (const char* line :
         { "    amount        0 % to 100 % (default 15 %)", "    engine        Shape, Level, Focus (default Level)",
           "    delta         on or off (default Off)", "    lowCut        20 Hz to 20.0 kHz (default 20 Hz)" })
        EXPECT_TRUE (help.output.contains (line)) << line << "\n" << help.output;
    const auto version = run ({ "--version" });
    EXPECT_EQ (version.exitCode, 0);
    EXPECT_EQ (version.output.trim(), "zuv-render " + juce::String (ZUV_EXPECTED_VERSION));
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
    // A block of one sample splits the 30-second track into 1,440,000 blocks, which keeps the tool
    // busy until the signal.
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
        // After -c, sh takes the folder as $0 and the tool with its arguments as "$@". The script
        // looks for a name starting with .zo- up to 600 times, 0.05 s apart, so it waits about 30
        // s before it sends the signal regardless. A shell without job control starts background
        // commands with SIGINT ignored, so the INT case can end as expected only if the tool sets
        // its own response to that signal.
        juce::StringArray args { "/bin/sh", "-c", script, folder.getFullPathName() };
        args.addArray (c.args);
        juce::ChildProcess process;
        ASSERT_TRUE (process.start (args)) << c.what;
        const auto output = process.readAllProcessOutput();
        ASSERT_TRUE (process.waitForProcessToFinish (120000)) << c.what;
        // A shell reports a process killed by a signal as 128 plus the signal's number: 130 for
        // SIGINT (2), 143 for SIGTERM (15). A tool that caught the signal and exited with an
        // ordinary code like 1 would fail here.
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
    // An empty folder stands in for the user's application data, so any log found later came from
    // these runs.
    const auto appData = folder.getChildFile ("appdata");
    ASSERT_TRUE (appData.createDirectory());
    // env sets APPDATA for the tool it starts and leaves the test process's own environment alone.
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
