// zuv-render: renders a track (and an optional sidechain) through ZUV into an
// audio file of the track's format, the way batch-processing stems works.
#include "Demo.h"
#include "RenderJob.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

#include <juce_events/juce_events.h>

#include "core/DiagnosticLog.h"
#include "core/FileSystem.h"

namespace
{
// Shown alone when the arguments don't add up. For --help, describeParameters() continues it with
// the parameter list, so the ids and ranges need no upkeep here.
const char* usage = R"(usage: zuv-render TRACK [--sidechain FILE] --out FILE [--set id=value]... [--block N]
                  [--format NAME] [--bits DEPTH]
       zuv-render --demo OUTDIR
       zuv-render --help | --version

  TRACK, FILE      WAV, AIFF, FLAC, Ogg Vorbis, Opus or MP3, mono or stereo;
                   the sidechain must have the track's sample rate
  --out FILE       where the result goes (never one of the inputs); it has
                   the track's length, channels and sample rate
  --set id=value   any parameter by its id, as a number or as its text:
                   --set amount=70 --set engine=Shape --set lowCut=1.2k --set mode=M/S
  --block N        block size handed to the processor (default 512)
  --format NAME    wav, aiff, flac, ogg, opus or mp3 (default: the one the
                   output's extension names, else the track's)
  --bits DEPTH     16, 24, 32 or float, for wav, aiff and flac (default: the
                   track's, where the format holds it)

  --demo OUTDIR    renders a built-in demo (a chord pad keyed by a kick and a
                   voice) through both engines into OUTDIR, with a before/after
                   spectrogram picture, and prints the cut per band
  --version        prints the version
)";

// Redraws one line in place on stderr. render() calls this after each block, so the last
// percentage is kept in a static and a call that would draw the same number returns at once. The
// same test ends the line once only, although 100 can be reported several times.
void showProgress (double fraction)
{
    static int shown = -1;
    const int percent = (int) (fraction * 100.0);
    if (percent == shown)
        return;
    shown = percent;
    const int filled = percent / 4;
    // The bar has 25 cells of 4 percent: the first precision cuts the row of hashes to the filled
    // part, the second pads with spaces to a constant width. At 0.5, percent is 50 and filled is
    // 12, giving 12 hashes and 13 spaces.
    std::fprintf (stderr, "\r[%.*s%*s] %3d%%", filled, "#########################", 25 - filled, "", percent);
    if (percent >= 100)
        std::fprintf (stderr, "\n");
    std::fflush (stderr);
}
} // namespace

int main (int argc, char** argv)
{
    // A batch of renders would leave a diagnostics log per run: errors go to
    // stderr instead. Ctrl-C or a kill leaves no hidden temporary file.
    zo::core::DiagnosticLog::instance().keepOffDisk();
    zo::core::fs::removeTemporariesOnInterrupt();
    zuvrender::RenderRequest request;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        // An option that needs a value but comes last matches none of the branches below, so
        // "zuv-render a.wav --out" ends in the unexpected-argument message with exit code 2.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h")
        {
            std::cout << usage << "\n";
            // describeParameters() builds a real processor, so JUCE has to be running first.
            juce::ScopedJuceInitialiser_GUI juce;
            std::cout << zuvrender::describeParameters();
            return 0;
        }
        if (arg == "--version")
        {
            std::cout << "zuv-render " << ZUV_VERSION_TEXT << "\n";
            return 0;
        }
        // The demo takes no other options: with argc at 3, --demo and its folder are the whole
        // command line. Any other combination falls through to the usage error.
        if (arg == "--demo" && hasValue && argc == 3)
        {
            juce::ScopedJuceInitialiser_GUI juce;
            const auto error = zuvrender::renderDemo (cwd.getChildFile (argv[++i]), std::cout);
            if (error.isNotEmpty())
            {
                std::cerr << "zuv-render: " << error << "\n";
                return 1;
            }
            return 0;
        }
        if (arg == "--sidechain" && hasValue)
            request.sidechain = cwd.getChildFile (argv[++i]);
        else if (arg == "--out" && hasValue)
        {
            juce::String error;
            request.output = zo::core::fs::commandLineOutputFile (cwd, juce::String::fromUTF8 (argv[++i]), error);
            // The ++i above has already moved on to the path, so argv[i] names the refused file
            // here and not "--out".
            if (request.output == juce::File())
            {
                std::cerr << "zuv-render: cannot write " << argv[i] << ": " << error << "\n";
                return 1;
            }
        }
        else if (arg == "--set" && hasValue)
            request.settings.add (argv[++i]);
        else if (arg == "--block" && hasValue)
            request.blockSize = juce::String (argv[++i]).getIntValue();
        else if (arg == "--format" && hasValue)
            request.format = argv[++i];
        else if (arg == "--bits" && hasValue)
            request.bits = argv[++i];
        else if (! arg.startsWith ("--") && request.track == juce::File())
            request.track = cwd.getChildFile (arg);
        else
        {
            std::cerr << "zuv-render: unexpected argument " << arg << "\n" << usage;
            return 2;
        }
    }
    // Exit code 2 stands for a command line that can't be used, 1 for a render that failed.
    if (request.track == juce::File() || request.output == juce::File())
    {
        std::cerr << usage;
        return 2;
    }

    // Declared in main's scope so that JUCE outlives the processor that render() creates and
    // destroys.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray notes;
    // In a redirected stderr the carriage returns would pile up as text, so render() then gets an
    // empty function, which it tests before calling.
    const bool terminal = isatty (fileno (stderr)) != 0;
    const auto error = zuvrender::render (request, notes, terminal ? showProgress : std::function<void (double)>());
    // Printed before the error is looked at: remarks gathered before a failure, such as a padded
    // sidechain, still reach the user.
    for (const auto& note : notes)
        std::cerr << "zuv-render: note: " << note << "\n";
    if (error.isNotEmpty())
    {
        std::cerr << "zuv-render: " << error << "\n";
        return 1;
    }
    std::cout << "wrote " << request.output.getFullPathName() << "\n";
    return 0;
}
