/*
 * Renders one track through a Processor offline, block by block, with an optional sidechain. The
 * inputs are checked and the bus layout and parameters set before the output is opened, so a bad
 * request fails without touching the target. Samples then pass from the readers through one shared
 * buffer to the processor and on to the writer, and only commit() at the end puts the new file in
 * place. Each failure returns a message, while remarks that do not stop the render go into notes.
 */
#include "RenderJob.h"

#include "core/FileSystem.h"
#include "core/TextNumbers.h"
#include "plugins/zuv/Processor.h"

#include <filesystem>

namespace zuvrender
{
namespace
{
// The same file, also through links or another spelling of its path.
bool sameFile (const juce::File& a, const juce::File& b)
{
    if (a == b)
        return true;
    // The error_code overload does not throw. If the output does not exist yet, it returns false,
    // which is the right answer for a new file.
    std::error_code error;
    return std::filesystem::equivalent (a.getFullPathName().toStdString(), b.getFullPathName().toStdString(), error);
}

// Returns null exactly when it has set error, so callers can test the pointer and pass the message
// on. The name in what goes into each message.
std::unique_ptr<juce::AudioFormatReader> openAudio (juce::AudioFormatManager& formats, const juce::File& file, const char* what,
                                                    juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = juce::String (what) + " file not found: " + file.getFullPathName();
        return nullptr;
    }
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        error = juce::String ("cannot read ") + what + " file " + file.getFullPathName()
            + " (supported: " + formats.getWildcardForAllFormats() + ")";
    else if (reader->numChannels < 1 || reader->numChannels > 2)
    {
        error = juce::String (what) + " file has " + juce::String (reader->numChannels) + " channels; ZUV takes mono or stereo";
        reader.reset();
    }
    return reader;
}

const juce::StringArray switchWords { "on", "off", "true", "false", "yes", "no" };

// Whether a text that is not a plain number still means a value: a switch
// word, or a finite number followed by a unit ("1.2k", "8 kHz", "12.5 ms").
// Anything else would be read as 0 without a word.
bool readsAsValue (juce::RangedAudioParameter& p, const juce::String& text)
{
    // applySetting() has already compared the text with the list of choices before it calls this,
    // so there is nothing left to check.
    if (dynamic_cast<juce::AudioParameterChoice*> (&p) != nullptr)
        return true;
    if (dynamic_cast<juce::AudioParameterBool*> (&p) != nullptr)
        return switchWords.contains (text, true);
    return zo::core::readNumber (text).has_value();
}

// The example in the message is the parameter's own text for its default value, so it shows a
// spelling and unit that fit this parameter.
juce::String whatItTakes (juce::RangedAudioParameter& p)
{
    if (dynamic_cast<juce::AudioParameterBool*> (&p) != nullptr)
        return "on or off (or 1 or 0)";
    const auto& range = p.getNormalisableRange();
    return "a finite number from " + juce::String (range.start) + " to " + juce::String (range.end) + ", or its text (e.g. \""
        + p.getText (p.getDefaultValue(), 32) + "\")";
}

// "amount=70", "engine=Shape", "lowCut=1.2k": a plain number, or text the parameter itself parses.
juce::String applySetting (zo::core::StateManager& state, const juce::String& setting)
{
    // Splits at the first equals sign, so the value may contain more of them: "a=b=c" gives the id
    // "a" and the value "b=c".
    const auto id = setting.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto value = setting.fromFirstOccurrenceOf ("=", false, false).trim();
    if (! setting.containsChar ('=') || id.isEmpty() || value.isEmpty())
        return "settings look like id=value, not \"" + setting + "\"";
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
    // A plain number is in the parameter's own units, not 0 to 1. For a choice it is the index
    // counted from 0, so "engine=1" selects the second entry.
    if (const auto number = zo::core::readNumber (value, true))
    {
        normalised = p.convertTo0to1 ((float) *number);
    }
    else
    {
        // The comparison is exact, including upper and lower case: with a choice called "Shape",
        // the text "shape" is refused and the message lists the valid words.
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&p);
            choice != nullptr && ! choice->choices.contains (value))
            return "\"" + value + "\" is not one of " + id + "'s choices (" + choice->choices.joinIntoString (", ") + ")";
        if (! readsAsValue (p, value))
            return "\"" + value + "\" is not a value for " + id + ": it takes " + whatItTakes (p);
        normalised = p.getValueForText (value);
    }
    // The limit means that a number beyond the parameter's range ends at the nearest end of it and
    // is not refused.
    p.setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
    return {};
}
} // namespace

juce::String render (const RenderRequest& request, juce::StringArray& notes, const std::function<void (double)>& progress)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    juce::String error;

    // Writing over an input would lose the user's original.
    for (const auto& [input, what] : { std::pair { request.track, "track" }, std::pair { request.sidechain, "sidechain" } })
        if (input != juce::File() && sameFile (input, request.output))
            return juce::String ("the output would overwrite the ") + what + " file " + input.getFullPathName()
                + "; choose another --out";

    auto track = openAudio (formats, request.track, "track", error);
    if (track == nullptr)
        return error;
    std::unique_ptr<juce::AudioFormatReader> side;
    // An empty File means that no sidechain was given; side then stays null and its bus is
    // disabled below.
    if (request.sidechain != juce::File())
    {
        side = openAudio (formats, request.sidechain, "sidechain", error);
        if (side == nullptr)
            return error;
        // Both files are read at the same sample position and nothing here resamples, so different
        // rates would make them drift apart.
        if (side->sampleRate != track->sampleRate)
            return "the sidechain is at " + juce::String (side->sampleRate) + " Hz and the track at "
                + juce::String (track->sampleRate) + " Hz: convert one of them first";
        if (side->lengthInSamples < track->lengthInSamples)
            notes.add ("the sidechain is shorter than the track: it is padded with silence");
        else if (side->lengthInSamples > track->lengthInSamples)
            notes.add ("the sidechain is longer than the track: the rest of it is not used");
    }
    if (request.blockSize < 1 || request.blockSize > 65536)
        return "the block size must be between 1 and 65536";

    zo::plugins::zuv::Processor processor;
    const int channels = (int) track->numChannels;
    const int sideChannels = side != nullptr ? (int) side->numChannels : 0;
    // Starts from the processor's current layout and replaces the main input, the main output and
    // input bus 1, the sidechain. This comes before prepareToPlay() so that the processor is
    // prepared for the final channel counts.
    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::canonicalChannelSet (channels);
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::canonicalChannelSet (channels);
    layout.inputBuses.getReference (1) =
        sideChannels > 0 ? juce::AudioChannelSet::canonicalChannelSet (sideChannels) : juce::AudioChannelSet::disabled();
    if (! processor.setBusesLayout (layout))
        return "the plug-in refused this channel layout";

    // Stops at the first bad setting. A parameter given twice keeps the later value.
    for (const auto& setting : request.settings)
        if (auto problem = applySetting (processor.getStateManager(), setting); problem.isNotEmpty())
            return problem;

    // Written beside the target, which it replaces only when every byte got to disk.
    zo::core::fs::AtomicFileWriter file (request.output);
    if (! file.open())
        return "cannot write " + request.output.getFullPathName() + ": " + file.getError();
    std::unique_ptr<juce::AudioFormatWriter> writer;
    {
        auto stream = file.createStream();
        juce::WavAudioFormat wav;
        // JUCE writes 32-bit WAV as floating point, so samples above full scale are not clipped.
        writer.reset (wav.createWriterFor (stream.get(), track->sampleRate, (unsigned) channels, 32, {}, 0));
        if (writer == nullptr)
            return "cannot write a WAV file at " + juce::String (track->sampleRate) + " Hz";
        stream.release(); // owned by the writer now
    }

    const int block = request.blockSize;
    processor.setRateAndBufferSizeDetails (track->sampleRate, block);
    processor.prepareToPlay (track->sampleRate, block);
    // Holds the main channels first and the sidechain after them: a stereo track with a mono
    // sidechain makes three channels, the sidechain at index 2.
    juce::AudioBuffer<float> buffer (channels + sideChannels, block);
    juce::MidiBuffer midi;
    const auto total = track->lengthInSamples;
    for (juce::int64 pos = 0; pos < total; pos += block)
    {
        // The last block may be shorter: 1200 samples in blocks of 512 are processed as 512, 512
        // and 176.
        const int n = (int) juce::jmin ((juce::int64) block, total - pos);
        // Once the sidechain has ended, its channels are no longer read; without this they would
        // still hold samples from the block before, not silence.
        buffer.clear();
        // Built on the buffer's own channel pointers, so reading into it fills the shared buffer
        // without a copy. The sidechain part and the view below work the same way.
        juce::AudioBuffer<float> mainPart (buffer.getArrayOfWritePointers(), channels, n);
        track->read (&mainPart, 0, n, pos, true, channels > 1);
        if (side != nullptr && pos < side->lengthInSamples)
        {
            juce::AudioBuffer<float> sidePart (buffer.getArrayOfWritePointers() + channels, sideChannels, n);
            side->read (&sidePart, 0, n, pos, true, sideChannels > 1);
        }
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), channels + sideChannels, n);
        processor.processBlock (view, midi);
        // The processor has worked in place, so the main channels now hold the result. The writer
        // was created for just those channels and leaves out the sidechain behind them.
        if (! writer->writeFromAudioSampleBuffer (view, 0, n) || file.failed())
            return "writing " + request.output.getFullPathName() + " failed: " + file.getError()
                + " (the file there before is unchanged)";
        // On the last block pos + n equals total, so the caller is given exactly 1.
        if (progress)
            progress ((double) (pos + n) / (double) total);
    }
    processor.releaseResources();
    writer.reset(); // writes the header's sizes

    // Comes after the writer is destroyed, because the writer owns the stream into this file. The
    // error returns above leave without reaching it.
    if (! file.commit())
        return "writing " + request.output.getFullPathName() + " failed: " + file.getError()
            + " (the file there before is unchanged)";
    return {};
}
} // namespace zuvrender
