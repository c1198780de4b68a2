/*
 * Builds a self-contained demonstration of ZUV in a folder: two synthetic signals, the track
 * rendered against the sidechain by each engine, a spectrogram picture and a table of band levels.
 * renderDemo drives it all in order, since render() takes its input from the WAV files written
 * first and the picture and table need the rendered results read back. spectrogram() feeds both
 * the panels and, with longer frames, bandLevels(). The signals, the frequency axis and the band
 * analysis share one sample rate, so the constants below belong together. The first error ends the
 * run and comes back as text; an empty string means success.
 */
#include "Demo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "RenderJob.h"
#include "core/FileSystem.h"
#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/engine/Fft.h"
#include "tools/demo/DemoAudio.h"

namespace zuvrender
{
namespace
{
// Bin numbers are turned into frequencies with this rate, so the rendered files have to come back
// at it too.
constexpr double rate = 48000.0;
constexpr double seconds = 6.0;
constexpr int fftOrder = 11; // 2048 points
constexpr int pictureFftSize = 1 << fftOrder;
// A quarter of a frame, so neighbouring frames overlap by 75 %. Six seconds are 288000 samples and
// give 559 frames.
constexpr int hop = 512;

using Signal = std::vector<float>;

// Each file is written whole beside its target and replaces it only then.
juce::String writeWav (const juce::File& file, const Signal& left, const Signal& right)
{
    zo::core::fs::AtomicFileWriter out (file);
    if (! out.open())
        return "cannot write " + file.getFullPathName() + ": " + out.getError();
    {
        // This block ends before commit() because the WAV writer completes its header when it is
        // destroyed, and that has to reach the temporary file first.
        auto stream = out.createStream();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, 24, {}, 0));
        // On failure the stream still belongs to the unique_ptr, which is why it is released only
        // after this check.
        if (writer == nullptr)
            return "cannot write " + file.getFullPathName();
        stream.release(); // the writer owns it now
        const float* channels[] = { left.data(), right.data() };
        // The length comes from left alone, so right must hold at least as many samples.
        writer->writeFromFloatArrays (channels, 2, (int) left.size());
    }
    if (! out.commit())
        return "cannot write " + file.getFullPathName() + ": " + out.getError();
    return {};
}

// Averages the channels rather than adding them. The demo track carries the same signal on both
// sides, so the average stays comparable with the mono pad, where a sum would read 6 dB higher.
bool readMono (const juce::File& file, Signal& out)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return false;
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    out.assign ((size_t) buffer.getNumSamples(), 0.0f);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            out[(size_t) n] += buffer.getSample (c, n) / (float) buffer.getNumChannels();
    return true;
}

// Power spectra (dB) of Hann-windowed frames, hop by hop.
std::vector<std::vector<float>> spectrogram (const Signal& x, int order = fftOrder, int step = hop)
{
    // x needs at least one full frame for any result; a tail too short to fill a frame is left
    // out.
    const int fftSize = 1 << order;
    const zo::plugins::zuv::engine::Fft fft (order);
    std::vector<float> window ((size_t) fftSize);
    for (int n = 0; n < fftSize; ++n)
        window[(size_t) n] = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) n / (float) fftSize);
    std::vector<std::vector<float>> frames;
    std::vector<float> re ((size_t) fftSize), im ((size_t) fftSize);
    for (size_t start = 0; start + (size_t) fftSize <= x.size(); start += (size_t) step)
    {
        for (int n = 0; n < fftSize; ++n)
            re[(size_t) n] = x[start + (size_t) n] * window[(size_t) n];
        // The transform works in place and leaves its imaginary output here, so the input has to
        // be cleared for each frame.
        std::fill (im.begin(), im.end(), 0.0f);
        fft.forward (re.data(), im.data());
        std::vector<float> db ((size_t) fftSize / 2);
        // A full-scale sine centred on a bin reaches a quarter of the frame size through a Hann
        // window, so the factor 4 / fftSize puts it at 0 dB. The floor of 1e-7 keeps silence at
        // -140 dB instead of minus infinity.
        for (size_t k = 0; k < db.size(); ++k)
            db[k] = 20.0f * std::log10 (std::max (std::hypot (re[k], im[k]) * 4.0f / (float) fftSize, 1.0e-7f));
        frames.push_back (std::move (db));
    }
    return frames;
}

// Mean power of each of ZUV's 32 bands over the whole signal, in dB, from
// long frames so that even the narrow lowest band holds a few bins.
std::array<double, zo::plugins::zuv::engine::numBands> bandLevels (const Signal& x)
{
    // 16384 points make bins about 2.9 Hz wide, against 23.4 Hz in the picture, with the same 75 %
    // overlap.
    constexpr int order = 14;
    const auto frames = spectrogram (x, order, 1 << (order - 2));
    std::array<double, zo::plugins::zuv::engine::numBands> power {}, count {};
    // Starts at bin 1 to leave out DC. Bins that belong to no band come back negative and are
    // skipped.
    for (const auto& frame : frames)
        for (size_t k = 1; k < frame.size(); ++k)
        {
            const int band = zo::plugins::zuv::engine::bandOfFrequency ((float) ((double) k * rate / (double) (1 << order)));
            if (band >= 0)
            {
                // Averaged as power, not as dB: bins at -10 and -30 dB give 0.0505, or about -13
                // dB, where averaging the dB values would say -20.
                power[(size_t) band] += std::pow (10.0, frame[k] / 10.0);
                count[(size_t) band] += 1.0;
            }
        }
    std::array<double, zo::plugins::zuv::engine::numBands> db {};
    // Dividing by the bin count keeps wide bands from reading louder just for being wide. A band
    // without bins divides by 1 and lands on the -140 dB floor, the same floor as in
    // spectrogram().
    for (size_t b = 0; b < db.size(); ++b)
        db[b] = 10.0 * std::log10 (std::max (power[b] / std::max (count[b], 1.0), 1.0e-14));
    return db;
}

juce::Colour heat (float db)
{
    const float v = juce::jlimit (0.0f, 1.0f, (db + 90.0f) / 80.0f);
    // Black through deep blue and orange to pale yellow.
    const juce::Colour stops[] = { juce::Colour (0xff000000u), juce::Colour (0xff1a1446u), juce::Colour (0xffc0392bu),
                                   juce::Colour (0xffff9a3du), juce::Colour (0xfffff3c4u) };
    const float at = v * 4.0f;
    // Capped at 3 so that the top value, where at is 4, blends fully into the last stop instead of
    // reading past the array.
    const int i = std::min (3, (int) at);
    return stops[i].interpolatedWith (stops[i + 1], at - (float) i);
}

// One panel: time across, frequency up on a log axis from 20 Hz to 20 kHz.
void drawPanel (juce::Graphics& g, juce::Rectangle<int> area, const std::vector<std::vector<float>>& frames,
                const juce::String& title)
{
    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    {
        // The pixel access ends with this block, before the image is drawn.
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int x = 0; x < area.getWidth(); ++x)
        {
            // Spreads the frames over the width, so with 559 frames and 1120 columns each frame
            // covers about two. There must be at least one frame.
            const auto& frame = frames[std::min (frames.size() - 1, (size_t) x * frames.size() / (size_t) area.getWidth())];
            for (int y = 0; y < area.getHeight(); ++y)
            {
                // Each row stands for the frequency at its middle. With 220 rows the top one is
                // about 19.7 kHz and the bottom one about 20.3 Hz. Bins are 23.4 Hz apart, so
                // several low rows show the same bin.
                const double hz = 20.0 * std::pow (1000.0, 1.0 - (y + 0.5) / area.getHeight());
                const auto bin = std::min (frame.size() - 1, (size_t) std::lround (hz * pictureFftSize / rate));
                pixels.setPixelColour (x, y, heat (frame[bin]));
            }
        }
    }
    g.drawImageAt (image, area.getX(), area.getY());
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    for (double hz : { 100.0, 1000.0, 10000.0 })
    {
        // The inverse of the row formula above, so both must change together: 1 kHz lies 95 rows
        // below the top of a 220-row panel. The labels need 44 pixels free to the left of the
        // area.
        const int y = area.getY() + (int) std::lround ((1.0 - std::log (hz / 20.0) / std::log (1000.0)) * area.getHeight());
        g.drawHorizontalLine (y, (float) area.getX(), (float) area.getRight());
        g.drawText (hz >= 1000.0 ? juce::String ((int) (hz / 1000.0)) + "k" : juce::String ((int) hz), area.getX() - 44, y - 8,
                    38, 16, juce::Justification::centredRight);
    }
    g.setColour (juce::Colours::white);
    g.setFont (15.0f);
    g.drawText (title, area.getX(), area.getY() - 22, area.getWidth(), 20, juce::Justification::centredLeft);
}
} // namespace

juce::String renderDemo (const juce::File& folder, std::ostream& report)
{
    if (! folder.createDirectory())
        return "cannot create " + folder.getFullPathName();

    const int samples = (int) (rate * seconds);
    const auto pad = zuvdemo::chordPad (rate, samples, 0.25f);
    const auto key = zuvdemo::kickAndVoice (rate, samples, 0.5f);
    const auto track = folder.getChildFile ("demo-track.wav");
    const auto sidechain = folder.getChildFile ("demo-sidechain.wav");
    // Each mono signal goes to both channels of its file.
    for (const auto& [file, signal] : { std::pair { track, &pad }, std::pair { sidechain, &key } })
        if (auto error = writeWav (file, *signal, *signal); error.isNotEmpty())
            return error;

    struct Result
    {
        const char* engine;
        juce::File file;
        Signal signal;
        std::vector<std::vector<float>> frames;
    };
    // Filled in the order of the loop below. The panels, the table and the closing report rely on
    // Shape being at 0 and Level at 1.
    std::vector<Result> results;
    for (const char* engine : { "Shape", "Level" })
    {
        RenderRequest request;
        request.track = track;
        request.sidechain = sidechain;
        request.output = folder.getChildFile ("demo-" + juce::String (engine).toLowerCase() + ".wav");
        request.settings = { "engine=" + juce::String (engine), "amount=70" };
        juce::StringArray notes;
        if (auto error = render (request, notes, {}); error.isNotEmpty())
            return error;
        Signal rendered;
        if (! readMono (request.output, rendered))
            return "cannot read back " + request.output.getFullPathName();
        // Has to come before the next statement, which moves rendered away.
        auto frames = spectrogram (rendered);
        results.push_back ({ engine, request.output, std::move (rendered), std::move (frames) });
    }

    // What each engine takes out of the pad, to listen to on its own.
    juce::StringArray deltaFiles;
    // The same renders as above with delta=on added, under names of their own. They are only
    // listed in the report, not read back, drawn or measured.
    for (const char* engine : { "Shape", "Level" })
    {
        RenderRequest request;
        request.track = track;
        request.sidechain = sidechain;
        request.output = folder.getChildFile ("demo-" + juce::String (engine).toLowerCase() + "-delta.wav");
        request.settings = { "engine=" + juce::String (engine), "amount=70", "delta=on" };
        juce::StringArray notes;
        if (auto error = render (request, notes, {}); error.isNotEmpty())
            return error;
        deltaFiles.add (request.output.getFileName());
    }

    const auto before = spectrogram (pad);
    const auto keyFrames = spectrogram (key);

    // The picture: sidechain, track before, and the track after each engine.
    const int width = 1200, panelHeight = 220, left = 60, top = 40, gap = 44;
    // Four panels of 220 rows with a gap of 44 after each make the picture 1096 pixels high. Each
    // title sits 22 pixels above its panel, inside the gap or the top margin.
    juce::Image picture (juce::Image::RGB, width, top + 4 * (panelHeight + gap), true);
    {
        // The drawing context is gone at the end of this block, before the picture is encoded.
        juce::Graphics g (picture);
        g.fillAll (juce::Colour (0xff0b0c0eu));
        const auto panel = [&] (int i) {
            return juce::Rectangle<int> (left, top + i * (panelHeight + gap), width - left - 20, panelHeight);
        };
        drawPanel (g, panel (0), keyFrames, "sidechain: kick and voice");
        drawPanel (g, panel (1), before, "track before: chord pad");
        drawPanel (g, panel (2), results[0].frames, "track after ZUV, shape engine, amount 70 %");
        drawPanel (g, panel (3), results[1].frames, "track after ZUV, level engine, amount 70 %");
    }
    const auto pictureFile = folder.getChildFile ("demo-spectrogram.png");
    {
        zo::core::fs::AtomicFileWriter out (pictureFile);
        juce::PNGImageFormat png;
        // Opening and encoding share one flag, so commit() is reached only when both worked. The
        // stream goes out of scope before that.
        bool written = out.open();
        if (written)
        {
            const auto stream = out.createStream();
            written = png.writeImageToStream (picture, *stream);
        }
        if (! written || ! out.commit())
            return "cannot write " + pictureFile.getFullPathName() + ": " + out.getError();
    }

    const auto levelsBefore = bandLevels (pad);
    const auto levelsKey = bandLevels (key);
    const auto levelsShape = bandLevels (results[0].signal);
    const auto levelsLevel = bandLevels (results[1].signal);
    // A cut means something only where the track has something to cut: bands
    // within 40 dB of its loudest (elsewhere the ducking's own sidebands show).
    const double loudest = *std::max_element (levelsBefore.begin(), levelsBefore.end());
    // The change in dB, negative where the engine took level away: -30 before and -42.5 after
    // prints -12.5. With the loudest band at -20, bands below -60 print a dash.
    const auto cut = [&] (const std::array<double, zo::plugins::zuv::engine::numBands>& after, int b) {
        return levelsBefore[(size_t) b] < loudest - 40.0 ? juce::String ("-")
                                                         : juce::String (after[(size_t) b] - levelsBefore[(size_t) b], 1);
    };
    // Near the -140 dB floor a number would say nothing, so silence prints as a dash.
    const auto level = [] (double db) { return db < -120.0 ? juce::String ("-") : juce::String (db, 1); };
    report << "band   centre   sidechain   track   shape cut   level cut   (dB, averaged over " << seconds << " s)\n";
    for (int b = 0; b < zo::plugins::zuv::engine::numBands; ++b)
    {
        const double hz = zo::plugins::zuv::engine::bandCentre (b);
        // Switches unit at 1 kHz: 2500 prints as "2.5 kHz" and 440 as "440 Hz".
        const auto centre = hz >= 1000.0 ? juce::String (hz / 1000.0, 1) + " kHz" : juce::String ((int) std::lround (hz)) + " Hz";
        report << juce::String (b + 1).paddedLeft (' ', 4) << "  " << centre.paddedLeft (' ', 8)
               << level (levelsKey[(size_t) b]).paddedLeft (' ', 12) << level (levelsBefore[(size_t) b]).paddedLeft (' ', 8)
               << cut (levelsShape, b).paddedLeft (' ', 12) << cut (levelsLevel, b).paddedLeft (' ', 12) << "\n";
    }
    // The first path is given in full; the other files lie in the same folder, so their names are
    // enough.
    report << "wrote " << track.getFullPathName() << ", " << sidechain.getFileName() << ", " << results[0].file.getFileName()
           << ", " << results[1].file.getFileName() << ", " << deltaFiles.joinIntoString (", ") << " and "
           << pictureFile.getFileName() << "\n";
    return {};
}
} // namespace zuvrender
