/*
 * Turns a RenderRequest into a finished audio file by running the track, with the sidechain as
 * key, block by block through a ZUV processor. render() first checks the inputs, block size,
 * format, channel layout and settings, and opens the output only after that, so a bad request is
 * refused before anything is written. The loop then reads, processes and encodes until the track
 * runs dry, and the result takes its place at the target with the final commit. Problems travel
 * back as text, where an empty string means success, while remarks that don't stop the render go
 * into notes.
 */
#include "RenderJob.h"

#include "AudioFiles.h"

#include "core/FileSystem.h"
#include "core/TextNumbers.h"
#include "plugins/zuv/Processor.h"

#include <filesystem>
#include <optional>

namespace zuvrender
{
namespace
{
// The same file, also through links or another spelling of its path.
bool sameFile (const juce::File& a, const juce::File& b)
{
    if (a == b)
        return true;
    std::error_code error;
    // The overload with an error code returns false instead of throwing when the paths can't be
    // compared, as when the output doesn't exist yet.
    return std::filesystem::equivalent (a.getFullPathName().toStdString(), b.getFullPathName().toStdString(), error);
}

// Returns null with the full message in error, so callers can pass error on as it is. The word in
// what opens or names the file in that message.
std::unique_ptr<AudioIn> openAudio (const juce::File& file, const char* what, juce::String& error)
{
    auto in = AudioIn::open (file, error);
    if (in == nullptr && error == AudioIn::notFound)
        error = juce::String (what) + " file not found: " + file.getFullPathName();
    else if (in == nullptr)
        error = juce::String ("cannot read ") + what + " file " + file.getFullPathName() + ": " + error;
    else if (in->channels() > 2)
    {
        error = juce::String (what) + " file has " + juce::String (in->channels()) + " channels; ZUV takes mono or stereo";
        // Dropping the reader makes null the one sign of failure, also for a file that opened well
        // but has too many channels.
        in.reset();
    }
    return in;
}

// Compared without regard to case: "ON" passes, "enabled" is refused.
const juce::StringArray switchWords { "on", "off", "true", "false", "yes", "no" };

// Whether a text that is not a plain number still means a value: a switch
// word, or a finite number followed by a unit ("1.2k", "8 kHz", "12.5 ms").
// Anything else would be read as 0 without a word.
bool readsAsValue (juce::RangedAudioParameter& p, const juce::String& text)
{
    // applySetting() has already matched the text against the choices before it asks here.
    if (dynamic_cast<juce::AudioParameterChoice*> (&p) != nullptr)
        return true;
    if (dynamic_cast<juce::AudioParameterBool*> (&p) != nullptr)
        return switchWords.contains (text, true);
    return zo::core::readNumber (text).has_value();
}

juce::String whatItTakes (juce::RangedAudioParameter& p)
{
    // Choice parameters don't get this far, since readsAsValue() accepts them; what remains is a
    // switch or a numeric range.
    if (dynamic_cast<juce::AudioParameterBool*> (&p) != nullptr)
        return "on or off (or 1 or 0)";
    const auto& range = p.getNormalisableRange();
    return "a finite number from " + juce::String (range.start) + " to " + juce::String (range.end) + ", or its text (e.g. \""
        + p.getText (p.getDefaultValue(), 32) + "\")";
}

// "amount=70", "engine=Shape", "lowCut=1.2k": a plain number, or text the parameter itself parses.
juce::String applySetting (zo::core::StateManager& state, const juce::String& setting)
{
    // Splits at the first equals sign, so a later one stays in the value: "a=b=c" gives the id "a"
    // and the value "b=c". Spaces around either part are dropped.
    const auto id = setting.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto value = setting.fromFirstOccurrenceOf ("=", false, false).trim();
    if (! setting.containsChar ('=') || id.isEmpty() || value.isEmpty())
        return "settings look like id=value, not \"" + setting + "\"";
    // Has to come before getParameter(), which hands back a reference and so has no way to say
    // that the id is unknown.
    if (! state.hasParameter (id))
    {
        juce::StringArray ids;
        for (auto* p : state.getValueTreeState().processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                ids.add (ranged->paramID);
        return "no parameter \"" + id + "\" (parameters: " + ids.joinIntoString (", ") + ")";
    }

    auto& p = state.getParameter (id);
    float normalised;
    if (const auto number = zo::core::readNumber (value, true))
    {
        // The number is in the parameter's own units, while the host side works in 0 to 1: on a
        // linear range from 0 to 100, 70 becomes 0.7. For a choice it is the index counted from 0,
        // so 1 picks the second entry.
        normalised = p.convertTo0to1 ((float) *number);
    }
    else
    {
        // Case counts here: with a choice spelled "Shape", "engine=shape" is refused and the
        // message lists the accepted spellings.
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&p);
            choice != nullptr && ! choice->choices.contains (value))
            return "\"" + value + "\" is not one of " + id + "'s choices (" + choice->choices.joinIntoString (", ") + ")";
        if (! readsAsValue (p, value))
            return "\"" + value + "\" is not a value for " + id + ": it takes " + whatItTakes (p);
        normalised = p.getValueForText (value);
    }
    // A number outside the range ends at the nearest limit and is not refused. Settings are
    // applied in the order given, so the last one for an id wins.
    p.setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
    return {};
}
// "could be read only to 0.94 s (frame 45,056) of its 2.00 s (96,000 frames)"
// when a lossless file ended before its header said it would; lossy files
// only estimate their length.
std::optional<juce::String> shortRead (const AudioIn& in, juce::int64 framesRead, double rate)
{
    if (! in.format().hasBitDepth() || framesRead >= in.frames())
        return std::nullopt;
    const auto seconds = [rate] (juce::int64 frames) { return juce::String ((double) frames / rate, 2) + " s"; };
    return "could be read only to " + seconds (framesRead) + " (frame " + juce::String (framesRead) + ") of its "
        + seconds (in.frames()) + " (" + juce::String (in.frames()) + " frames)";
}
} // namespace

juce::String describeParameters()
{
    // A throwaway processor, built just to be asked; JUCE must be initialised by the caller.
    zo::plugins::zuv::Processor processor;
    juce::String text ("  parameters for --set (a number, or the text shown here):\n");
    for (auto* parameter : processor.getParameters())
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (p == nullptr)
            continue;
        juce::String takes;
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (p))
            takes = choice->choices.joinIntoString (", ");
        else if (dynamic_cast<juce::AudioParameterBool*> (p) != nullptr)
            takes = "on or off";
        else
            takes = p->getText (0.0f, 32) + " to " + p->getText (1.0f, 32);
        // getText() takes normalised values, so 0 and 1 in the range above are the two ends of the
        // range, and the default is passed without conversion.
        text << "    " << p->paramID.paddedRight (' ', 14) << takes << " (default " << p->getText (p->getDefaultValue(), 32)
             << ")\n";
    }
    return text;
}

juce::String render (const RenderRequest& request, juce::StringArray& notes, const std::function<void (double)>& progress)
{
    juce::String error;

    // Writing over an input would lose the user's original.
    for (const auto& [input, what] : { std::pair { request.track, "track" }, std::pair { request.sidechain, "sidechain" } })
        if (input != juce::File() && sameFile (input, request.output))
            return juce::String ("the output would overwrite the ") + what + " file " + input.getFullPathName()
                + "; choose another --out";

    auto track = openAudio (request.track, "track", error);
    if (track == nullptr)
        return error;
    std::unique_ptr<AudioIn> side;
    if (request.sidechain != juce::File())
    {
        side = openAudio (request.sidechain, "sidechain", error);
        if (side == nullptr)
            return error;
        // Nothing here resamples, and the loop reads both files frame for frame, so unequal rates
        // would let the key drift against the track.
        if (side->sampleRate() != track->sampleRate())
            return "the sidechain is at " + juce::String (side->sampleRate()) + " Hz and the track at "
                + juce::String (track->sampleRate()) + " Hz: convert one of them first";
        if (side->frames() < track->frames())
            notes.add ("the sidechain is shorter than the track: it is padded with silence");
        else if (side->frames() > track->frames())
            notes.add ("the sidechain is longer than the track: the rest of it is not used");
    }
    // Also catches a --block value that isn't a number, which arrives as 0.
    if (request.blockSize < 1 || request.blockSize > 65536)
        return "the block size must be between 1 and 65536";
    AudioFormat format;
    if (! chooseOutputFormat (track->format(), request.format, request.bits, request.output, format, error))
        return error;

    zo::plugins::zuv::Processor processor;
    const int channels = track->channels();
    const int sideChannels = side != nullptr ? side->channels() : 0;
    // Input bus 0 is the track and input bus 1 the key, which is switched off without a sidechain.
    // The output mirrors the track's channels. The layout is settled before prepareToPlay(), which
    // prepares for the channels in force.
    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::canonicalChannelSet (channels);
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::canonicalChannelSet (channels);
    layout.inputBuses.getReference (1) =
        sideChannels > 0 ? juce::AudioChannelSet::canonicalChannelSet (sideChannels) : juce::AudioChannelSet::disabled();
    if (! processor.setBusesLayout (layout))
        return "the plug-in refused this channel layout";

    for (const auto& setting : request.settings)
        if (auto problem = applySetting (processor.getStateManager(), setting); problem.isNotEmpty())
            return problem;

    // Written beside the target, which it replaces only when every byte got
    // to disk; a pipe or a device is written to as it is.
    zo::core::fs::AtomicFileWriter file (request.output, zo::core::fs::commandLineOutput);
    if (! file.open())
        return "cannot write " + request.output.getFullPathName() + ": " + file.getError();
    auto out = AudioOut::open (file, format, channels, track->sampleRate(), error);
    if (out == nullptr)
        return "cannot write " + request.output.getFullPathName() + ": " + error;
    // An error of the file itself takes precedence over the encoder's reason, because a full disk,
    // for example, shows up in the encoder merely as a refused write.
    const auto failed = [&] (const juce::String& why) {
        return "writing " + request.output.getFullPathName() + " failed: " + (file.failed() ? file.getError() : why)
            + " (the file there before is unchanged)";
    };

    const int block = request.blockSize;
    // prepareToPlay() doesn't store these values in JUCE's base class, so a direct caller has to
    // set them first.
    processor.setRateAndBufferSizeDetails (track->sampleRate(), block);
    processor.prepareToPlay (track->sampleRate(), block);
    // One buffer holds the track's channels followed by the key's, the order processBlock()
    // expects. A stereo track with a mono sidechain takes three: 0 and 1 for the track, 2 for the
    // key. The result comes back in the track's channels.
    juce::AudioBuffer<float> buffer (channels + sideChannels, block);
    juce::MidiBuffer midi;
    // Lossy files may only estimate their length: the track is read to its end.
    const auto expected = std::max<juce::int64> (1, track->frames());
    // Turns false at the first short read and stays so; from then on the sidechain isn't read
    // again.
    bool sidePlaying = side != nullptr;
    juce::int64 pos = 0, sideRead = 0;
    for (;;)
    {
        // This is what pads a short sidechain: channels or frames that no read fills stay silent
        // instead of repeating the previous block.
        buffer.clear();
        const int n = track->read (buffer.getArrayOfWritePointers(), block);
        if (n == 0)
            break;
        if (sidePlaying)
        {
            // Asks for n frames, not a full block, to stay in step with the track; whatever the
            // sidechain holds beyond the track's end is left unread.
            const int got = side->read (buffer.getArrayOfWritePointers() + channels, n);
            sideRead += got;
            sidePlaying = got == n;
        }
        // Refers to the same memory without copying, cut to the frames really read. With full
        // reads, 1200 frames at a block size of 512 are processed as 512, 512 and 176, so the
        // output gets no padding at its end.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), channels + sideChannels, n);
        processor.processBlock (view, midi);
        // The encoder was opened for the track's channel count, so the key channels behind them
        // don't reach the file.
        if (! out->write (view.getArrayOfReadPointers(), n) || file.failed())
            return failed ("the encoder refused the audio");
        pos += n;
        if (progress)
            progress (std::min (1.0, (double) pos / (double) expected));
    }
    processor.releaseResources();
    // A track that ends before its estimated length would otherwise leave the progress short of
    // the end.
    if (progress)
        progress (1.0);

    // An empty result would replace a good file with one nothing can open.
    if (pos == 0)
        return "the track " + request.track.getFullPathName()
            + " holds no audio that can be read (empty, or cut off after its header): nothing was written";
    const double rate = track->sampleRate();
    if (const auto cut = shortRead (*track, pos, rate))
        notes.add ("the track " + request.track.getFullPathName() + " " + *cut + ": the output ends there");
    // If the key kept up with the track, sideRead equals pos and there is nothing to report.
    // Without this test, a sidechain longer than the track would look cut off, since reading
    // stopped early on purpose.
    if (side != nullptr && sideRead < pos)
        if (const auto cut = shortRead (*side, sideRead, rate))
            notes.add ("the sidechain " + request.sidechain.getFullPathName() + " " + *cut + ": the key is silent from there");

    // The encoder has to finish before the commit, as closing may still write to the file. A
    // failure here returns without committing.
    if (! out->close (error))
        return failed (error);
    if (! file.commit())
        return failed ({});
    notes.add ("written as " + format.describe() + " at " + juce::String ((int) track->sampleRate()) + " Hz");
    return {};
}
} // namespace zuvrender
