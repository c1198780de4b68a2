// zuv-host: a small headless VST3 host. Loads a plug-in bundle, reports what
// a host sees, processes audio files and saves or restores state.
#include "EditorWindow.h"
#include "PluginSession.h"

#include <filesystem>
#include <optional>
#include <iostream>

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include "core/FileSystem.h"

namespace
{
// Runs one command against one plug-in bundle and answers with an exit code: 0 for success, 2 for
// a command line that can't be used, 1 when a file, the plug-in or its editor fails. main parses
// the arguments into Options, and run takes them through stages whose order matters: open the
// audio inputs, load the session at their rate, set the channel layout, restore state, apply the
// --set texts, prepare, and only then process or open the editor. Output files go through an
// AtomicFileWriter, and commit is its last step.
const char* usage = R"(usage:
  zuv-host info    BUNDLE [options]    identity, buses, parameters with their texts
  zuv-host process BUNDLE --in FILE --out FILE [--sidechain FILE] [options]
  zuv-host editor  BUNDLE [--seconds S] [options]
                         open the editor in a window for S seconds (default 2)
                         --context-menu X,Y then right-click at X,Y (editor at 100 %),
                         choose the menu's first item and print what changed
                         while audio plays, then close it with audio running
options:
  --set NAME=TEXT        type TEXT into the parameter called NAME (repeatable)
  --state-in FILE        restore a saved state before anything else is set
  --state-out FILE       save the state at the end
  --rate HZ              sample rate (default 48000, or the input file's)
  --block N              block size (default 512)
  --sidechain-channels N enable the sidechain bus with N channels (0 disables)
)";

// The command line as parse fills it and run reads it; an empty string means that the option was
// not given.
struct Options
{
    juce::String command, bundle, in, out, sidechain, stateIn, stateOut;
    juce::StringArray sets;
    // Zero leaves the choice to run, which takes the input file's rate or else 48000.
    double rate = 0.0;
    int block = 512;
    // -1 means not given, so that an explicit 0 can still switch the sidechain off.
    int sidechainChannels = -1;
    double seconds = 2.0;
    std::optional<juce::Point<int>> contextMenuAt;
};

// Returns false for a line it can't use, and main then prints the usage. Numbers are not checked
// here: text without digits reads as 0, so "--rate abc" ends up as the default rate.
bool parse (int argc, char** argv, Options& o)
{
    if (argc < 3)
        return false;
    o.command = argv[1];
    o.bundle = argv[2];
    for (int i = 3; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        // Takes the following argument as the value and moves i past it, so the loop doesn't read
        // it as an option. It fails only when nothing follows; a value that starts with dashes is
        // taken as it is.
        auto next = [&] (juce::String& target) {
            if (i + 1 >= argc)
                return false;
            target = argv[++i];
            return true;
        };
        juce::String value;
        if (arg == "--in")
        {
            if (! next (o.in))
                return false;
        }
        else if (arg == "--out")
        {
            if (! next (o.out))
                return false;
        }
        else if (arg == "--sidechain")
        {
            if (! next (o.sidechain))
                return false;
        }
        else if (arg == "--state-in")
        {
            if (! next (o.stateIn))
                return false;
        }
        else if (arg == "--state-out")
        {
            if (! next (o.stateOut))
                return false;
        }
        else if (arg == "--set")
        {
            if (! next (value))
                return false;
            // Kept whole and in order, since names can be looked up only once the plug-in is
            // loaded. Of two texts for one parameter the later is applied last.
            o.sets.add (value);
        }
        else if (arg == "--rate")
        {
            if (! next (value))
                return false;
            o.rate = value.getDoubleValue();
        }
        else if (arg == "--block")
        {
            if (! next (value))
                return false;
            o.block = value.getIntValue();
        }
        else if (arg == "--sidechain-channels")
        {
            if (! next (value))
                return false;
            o.sidechainChannels = value.getIntValue();
        }
        else if (arg == "--seconds")
        {
            if (! next (value))
                return false;
            o.seconds = value.getDoubleValue();
        }
        else if (arg == "--context-menu")
        {
            // "40,60" becomes the point 40, 60. Without the comma test a lone "40" would pass as
            // 40, 0.
            if (! next (value) || ! value.containsChar (','))
                return false;
            o.contextMenuAt = juce::Point<int> (value.upToFirstOccurrenceOf (",", false, false).getIntValue(),
                                                value.fromFirstOccurrenceOf (",", false, false).getIntValue());
        }
        else
        {
            std::cerr << "unknown option " << arg << "\n";
            return false;
        }
    }
    return o.command == "info" || o.command == "process" || o.command == "editor";
}

// 16 times 2 to the power of 20, or 16777216 bytes; a longer state file is refused and not cut
// short.
constexpr size_t maxStateBytes = 16 << 20;

// The same file, also through links or another spelling of its path.
bool sameFile (const juce::File& a, const juce::File& b)
{
    // This also settles two equal paths to a file that doesn't exist yet, which equivalent can't
    // compare.
    if (a == b)
        return true;
    // Wide on Windows: a narrow path there would be read in the ANSI code page.
    const auto native = [] (const juce::File& f) {
#if defined(_WIN32)
        return std::filesystem::path (f.getFullPathName().toWideCharPointer());
#else
        return std::filesystem::path (f.getFullPathName().toStdString());
#endif
    };
    // With an error code equivalent returns false instead of throwing, so an output that is still
    // to be created counts as a different file.
    std::error_code error;
    return std::filesystem::equivalent (native (a), native (b), error);
}

// Tries only the formats registered in the manager, so run registers them first. A null result has
// already been reported, and the caller just ends with 1.
std::unique_ptr<juce::AudioFormatReader> openReader (juce::AudioFormatManager& formats, const juce::String& path)
{
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (juce::File (path)));
    if (reader == nullptr)
        std::cerr << "cannot read audio file " << path << "\n";
    return reader;
}

// Called at the end of run, so the values show the restored state and the --set texts, while the
// defaults come from the parameters themselves.
void printInfo (zuvhost::PluginSession& s)
{
    auto& p = s.plugin();
    const auto& d = s.description();
    std::cout << "name: " << d.name << "\n"
              << "vendor: " << d.manufacturerName << "\n"
              << "version: " << d.version << "\n"
              << "category: " << d.category << "\n"
              << "latency: " << p.getLatencySamples() << "\n"
              << "programs: " << p.getNumPrograms() << " \"" << p.getProgramName (0) << "\"\n";
    for (bool input : { true, false })
        for (int b = 0; b < p.getBusCount (input); ++b)
            if (auto* bus = p.getBus (input, b))
                std::cout << (input ? "bus in " : "bus out ") << b << ": " << bus->getName() << " (" << bus->getNumberOfChannels()
                          << " ch, " << (bus->isEnabled() ? "enabled" : "disabled") << ", default "
                          << (bus->isEnabledByDefault() ? "on" : "off") << ")\n";
    const auto params = p.getParameters();
    for (int i = 0; i < params.size(); ++i)
    {
        auto* param = params[i];
        // The default is a normalised number from 0 to 1, and getText turns it into text that can
        // be compared with the current one.
        std::cout << "param " << i << ": " << param->getName (256) << " = " << param->getCurrentValueAsText() << " (default "
                  << param->getText (param->getDefaultValue(), 256) << ")\n";
    }
}

int run (const Options& o)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    // Both stay null for info and editor; the rate, the channel counts and the processing below
    // depend on that.
    std::unique_ptr<juce::AudioFormatReader> in, side;
    if (o.command == "process")
    {
        if (o.in.isEmpty() || o.out.isEmpty())
        {
            std::cerr << "process needs --in and --out\n";
            return 2;
        }
        const auto cwd = juce::File::getCurrentWorkingDirectory();
        // Done before anything is opened. Both names are resolved against the working directory
        // first, so a relative and an absolute spelling of one path compare alike.
        for (const auto& input : { o.in, o.sidechain })
            if (input.isNotEmpty() && sameFile (cwd.getChildFile (input), cwd.getChildFile (o.out)))
            {
                std::cerr << "--out must not be one of the inputs (" << input << ")\n";
                return 2;
            }
        if ((in = openReader (formats, o.in)) == nullptr)
            return 1;
        if (o.sidechain.isNotEmpty() && (side = openReader (formats, o.sidechain)) == nullptr)
            return 1;
    }

    // An explicit --rate wins over the file's. Nothing is resampled: a 44100 Hz file run with
    // --rate 48000 keeps its sample count and gets 48000 in the new header.
    const double rate = o.rate > 0 ? o.rate : (in != nullptr ? in->sampleRate : 48000.0);
    // A block of 0 or less would keep the processing loop from ever moving forward.
    const int block = juce::jmax (1, o.block);
    juce::String error;
    auto session =
        zuvhost::PluginSession::load (juce::File::getCurrentWorkingDirectory().getChildFile (o.bundle), rate, block, error);
    if (session == nullptr)
    {
        std::cerr << error << "\n";
        return 1;
    }

    const int mainCh = in != nullptr ? juce::jlimit (1, 2, (int) in->numChannels) : 2;
    // An explicit count wins, even 0. The editor gets 2 because its audio thread feeds a stereo
    // sidechain. Otherwise the sidechain file decides: 6 channels are limited to 2, mono stays 1,
    // and no file gives 0.
    const int sideCh = o.sidechainChannels >= 0 ? o.sidechainChannels
        : o.command == "editor"                 ? 2
                                                : (side != nullptr ? juce::jlimit (1, 2, (int) side->numChannels) : 0);
    if (! session->setLayout (mainCh, sideCh))
    {
        std::cerr << "the plug-in refused " << mainCh << " main and " << sideCh << " sidechain channels\n";
        return 1;
    }

    if (o.stateIn.isNotEmpty())
    {
        juce::MemoryBlock state;
        if (zo::core::fs::readRegularFile (juce::File::getCurrentWorkingDirectory().getChildFile (o.stateIn), maxStateBytes,
                                           zo::core::fs::Oversize::refuse, state)
            != zo::core::fs::ReadResult::ok)
        {
            std::cerr << "cannot read state file " << o.stateIn << "\n";
            return 1;
        }
        session->loadState (state);
    }

    for (const auto& set : o.sets)
    {
        const auto name = set.upToFirstOccurrenceOf ("=", false, false);
        // Splits at the first '=' only, so "A=b=c" gives A the text "b=c". Without any '=' the
        // whole entry is reported as the unknown name.
        if (! set.containsChar ('=') || ! session->setParameterText (name, set.fromFirstOccurrenceOf ("=", false, false)))
        {
            std::cerr << "no parameter called \"" << name << "\"\n";
            return 2;
        }
    }

    // Follows the layout, the state and the texts, so the first block already runs with all of
    // them.
    session->prepare();

    if (o.command == "editor")
        return zuvhost::showEditor (*session, o.seconds, o.contextMenuAt);

    if (in != nullptr)
    {
        const auto total = in->lengthInSamples;
        // An empty result would replace a good file with one nothing can open.
        if (total <= 0)
        {
            std::cerr << "cannot write " << o.out << ": " << o.in << " holds no audio (nothing was written)\n";
            return 1;
        }
        // Both files are read at the same sample positions. A 44100 Hz sidechain beside a 48000 Hz
        // track therefore plays its first second in about 0.92 s.
        if (side != nullptr && side->sampleRate != in->sampleRate)
            std::cerr << "warning: sidechain rate " << side->sampleRate << " Hz differs from the track's\n";

        // Written beside the target, which it replaces only when every byte
        // got to disk; a pipe or a device is written to as it is.
        juce::String outError;
        const auto outPath = zo::core::fs::commandLineOutputFile (juce::File::getCurrentWorkingDirectory(), o.out, outError);
        zo::core::fs::AtomicFileWriter outFile (outPath, zo::core::fs::commandLineOutput);
        std::unique_ptr<juce::AudioFormatWriter> writer;
        if (outPath == juce::File())
        {
            std::cerr << "cannot write " << o.out << ": " << outError << "\n";
            return 1;
        }
        if (outFile.open())
        {
            auto stream = outFile.createStream();
            juce::WavAudioFormat wav;
            // JUCE writes 32-bit WAV as floating point, so peaks above full scale are kept. The
            // writer owns the stream only if it was created; until then the unique_ptr still has
            // to delete it.
            writer.reset (wav.createWriterFor (stream.get(), rate, (unsigned) mainCh, 32, {}, 0));
            if (writer != nullptr)
                stream.release(); // the writer owns it now
        }
        if (writer == nullptr)
        {
            std::cerr << "cannot write " << o.out << ": " << outFile.getError() << "\n";
            return 1;
        }

        juce::AudioBuffer<float> main (mainCh, block), sc (juce::jmax (1, sideCh), block);
        // The last step is shorter: 1000 samples in blocks of 512 run as 512 and 488. A failed
        // write ends the loop early.
        for (juce::int64 pos = 0; pos < total && ! outFile.failed(); pos += block)
        {
            const int n = (int) juce::jmin ((juce::int64) block, total - pos);
            // A view of n samples on main's memory, without a new allocation, so the short last
            // block is processed and written at its true length.
            juce::AudioBuffer<float> mainView (main.getArrayOfWritePointers(), mainCh, n);
            mainView.clear();
            in->read (&mainView, 0, n, pos, true, mainCh > 1);
            juce::AudioBuffer<float> scView (sc.getArrayOfWritePointers(), sc.getNumChannels(), n);
            scView.clear();
            // Beyond the sidechain's end the cleared view stays silent, and the track runs on to
            // its own end.
            if (side != nullptr && pos < side->lengthInSamples)
                side->read (&scView, 0, n, pos, true, sc.getNumChannels() > 1);
            // Without a sidechain file the session gets null and not a silent buffer, even if
            // --sidechain-channels enabled the bus.
            session->process (mainView, side != nullptr ? &scView : nullptr);
            writer->writeFromAudioSampleBuffer (mainView, 0, n);
        }
        writer.reset(); // writes the header's sizes
        // Must follow the reset above, or the file would take its place with an unfinished header.
        if (! outFile.commit())
        {
            std::cerr << "writing " << o.out << " failed: " << outFile.getError() << " (the file there before is unchanged)\n";
            return 1;
        }
        std::cout << "processed " << total << " samples at " << rate << " Hz\n";
    }

    if (o.stateOut.isNotEmpty())
    {
        const auto state = session->saveState();
        juce::String reason;
        const auto target = zo::core::fs::commandLineOutputFile (juce::File::getCurrentWorkingDirectory(), o.stateOut, reason);
        zo::core::fs::AtomicFileWriter stateFile (target, zo::core::fs::commandLineOutput);
        // Stops at the first step that fails. An empty target has its explanation in reason; the
        // later steps leave theirs in the writer, which the message falls back to.
        if (target == juce::File() || ! stateFile.open() || ! stateFile.write (state.getData(), state.getSize())
            || ! stateFile.commit())
        {
            std::cerr << "cannot write state file " << o.stateOut << ": " << (reason.isNotEmpty() ? reason : stateFile.getError())
                      << "\n";
            return 1;
        }
    }

    if (o.command == "info")
        printInfo (*session);
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    Options options;
    if (! parse (argc, argv, options))
    {
        std::cerr << usage;
        return 2;
    }
    // Ctrl-C or a kill during a long run leaves no hidden temporary file behind.
    zo::core::fs::removeTemporariesOnInterrupt();
    // Lives until run has returned, because the session and the editor need JUCE's message manager
    // up to their destruction.
    juce::ScopedJuceInitialiser_GUI juce;
    return run (options);
}
