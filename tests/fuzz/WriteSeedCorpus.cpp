// Writes the fuzz targets' starting corpus from the real thing: states saved
// by the processor (defaults, factory presets, a frozen cut) and a damaged
// one, preset files saved by the preset manager, the texts parameters show,
// and the files and feed the update check and the settings read.
// Usage: zuv-fuzz-seeds OUTDIR
#include <iostream>
#include <limits>
#include <stdexcept>

#include "plugins/zuv/FreezeCurveText.h"
#include "plugins/zuv/Processor.h"
#include "plugins/zuv/update/UpdateState.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/TestAppData.h"
#include "tests/support/ZuvRig.h"

namespace
{
// Makes the target's folder on demand and replaces a file of the same name, so a rerun into the
// same OUTDIR refreshes seeds instead of adding to them.
void write (const juce::File& folder, const juce::String& name, const void* data, size_t size)
{
    folder.createDirectory();
    folder.getChildFile (name).replaceWithData (data, size);
}

void write (const juce::File& folder, const juce::String& name, const juce::String& text)
{
    // The byte count leaves out the terminating zero, so a seed holds just the text.
    write (folder, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void setPlain (zo::plugins::zuv::Processor& p, const char* id, float value)
{
    zuvtest::setPlainValue (p.getStateManager(), id, value);
}

// Plays a 1 kHz sidechain into the shape engine, then freezes the cut.
void freezeACut (zo::plugins::zuv::Processor& p)
{
    // The sidechain bus has to be there before prepareToPlay, since the buffers below carry four
    // channels: 0 and 1 are the main input, 2 and 3 the sidechain.
    zuvtest::connectSidechain (p);
    setPlain (p, "engine", 0);
    setPlain (p, "amount", 100);
    p.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (4, 512);
    juce::MidiBuffer midi;
    // Sixty blocks of 512 samples are 0.64 s at 48 kHz. The freeze comes on at block 50, after
    // 25600 samples or about 0.53 s of sidechain, and the last ten blocks run with it on.
    for (int block = 0; block < 60; ++block)
    {
        if (block == 50)
            setPlain (p, "freeze", 1);
        // Filled anew for each block because processBlock works in place. The phase counts from
        // block * 512 + i, so the sine runs on across block borders without a jump.
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (
                    c, i,
                    c < 2 ? 0.01f
                          : 0.3f
                            * std::sin (2.0f * juce::MathConstants<float>::pi * 1000.0f * (float) (block * 512 + i) / 48000.0f));
        p.processBlock (buffer, midi);
    }
    // The frozen cut reaches the state through the message thread's timer.
    zuvtest::pumpMessages (200);
}

// A damaged state whose parameter id is a double that is not a number (JUCE
// cannot turn one into text), also as the round trip's host state (an odd
// first byte).
void writeStateWithNanId (const juce::File& out)
{
    juce::ValueTree tree ("PARAMS");
    tree.setProperty ("stateVersion", 2, nullptr);
    tree.setProperty ("editorScale", 1.0, nullptr);
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", std::numeric_limits<double>::quiet_NaN() }, { "value", 1.0 } }),
                      nullptr);
    // A sound entry after the damaged one: a reader has to get past the first to reach this value.
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "amount" }, { "value", 37.0 } }), nullptr);
    juce::MemoryOutputStream state;
    tree.writeToStream (state);
    write (out.getChildFile ("host-state"), "nan-parameter-id", state.getData(), state.getDataSize());

    juce::MemoryOutputStream roundTrip;
    // The round-trip target takes the lowest bit of the first byte as its switch. With 1 it hands
    // the remaining bytes to setStateInformation; an even byte would make it load them as a preset
    // file.
    roundTrip.writeByte (1);
    roundTrip.write (state.getData(), state.getDataSize());
    write (out.getChildFile ("round-trip"), "state-nan-parameter-id", roundTrip.getData(), roundTrip.getDataSize());
}

void writeStates (const juce::File& out)
{
    const auto folder = out.getChildFile ("host-state");
    zo::plugins::zuv::Processor p;
    juce::MemoryBlock state;
    p.getStateInformation (state);
    write (folder, "default", state.getData(), state.getSize());

    auto& presets = p.getPresetManager();
    for (const auto& name : presets.factoryPresetNames())
    {
        presets.loadPreset (name);
        p.getStateInformation (state);
        // Preset names are free text, so characters a file name cannot hold are removed first.
        write (folder, "factory-" + juce::File::createLegalFileName (name), state.getData(), state.getSize());
    }

    // A second processor, so the values of the last factory preset do not carry over into the
    // frozen state.
    zo::plugins::zuv::Processor frozen;
    freezeACut (frozen);
    frozen.getStateInformation (state);
    write (folder, "frozen", state.getData(), state.getSize());

    const juce::String curve =
        frozen.getStateManager().getValueTreeState().state.getChildWithName ("ZUVFREEZE").getProperty ("curve").toString();
    // Without this check a freeze that never reached the state would leave an empty seed
    // unnoticed. Nothing in main catches the exception, so the run ends here.
    if (curve.isEmpty())
        throw std::runtime_error ("no frozen cut reached the state");
    write (out.getChildFile ("freeze-curve"), "frozen", curve);
    write (out.getChildFile ("freeze-curve"), "flat", zo::plugins::zuv::formatFreezeCurve ({}));
    // Five entries where a curve has 32, two of them not finite. The freeze-curve target still
    // expects 32 values from -132 to 0 out of it.
    write (out.getChildFile ("freeze-curve"), "short", juce::String ("-3.5,-12,nan,inf,-0.25"));
}

void writePresets (const juce::File& out)
{
    zo::plugins::zuv::Processor p;
    auto& presets = p.getPresetManager();
    const auto names = presets.factoryPresetNames();
    // The presets arrive through copyFileTo and not through write(), so the folder has to be made
    // here before the first copy.
    out.getChildFile ("preset-file").createDirectory();
    for (int i = 0; i < juce::jmin (3, names.size()); ++i)
    {
        presets.loadPreset (names[i]);
        // Saved under the manager's own folder first, so the seed is a file exactly as savePreset
        // writes it, then copied out under a plain name.
        presets.savePreset ("Seed " + juce::String (i));
        presets.fileForPreset ("Seed " + juce::String (i))
            .copyFileTo (out.getChildFile ("preset-file").getChildFile ("saved-" + juce::String (i)));
    }
    // These edits sit on top of the last factory preset loaded in the loop, not on the defaults.
    // Values are in each parameter's own units, not 0 to 1.
    setPlain (p, "mode", 1);
    setPlain (p, "pan", -40);
    setPlain (p, "lowCut", 180);
    presets.savePreset ("Seed edited");
    presets.fileForPreset ("Seed edited").copyFileTo (out.getChildFile ("preset-file").getChildFile ("edited"));
    // Three factory presets and the edited one make four. The count takes in every file in the
    // folder, so a rerun over the same names still passes, while fewer than three factory presets
    // or any additional file there stops the run.
    if (out.getChildFile ("preset-file").getNumberOfChildFiles (juce::File::findFiles) != 4)
        throw std::runtime_error ("the preset manager saved no presets");
}

void writeParameterTexts (const juce::File& out)
{
    const auto folder = out.getChildFile ("parameter-text");
    zo::plugins::zuv::Processor p;
    const auto& all = p.getParameters();
    for (int i = 0; i < all.size(); ++i)
    {
        int n = 0;
        // Normalised values: both ends of the range and one point between. Parameter 4, for
        // example, gives the files 4-0, 4-1 and 4-2.
        for (float v : { 0.0f, 0.37f, 1.0f })
        {
            juce::MemoryOutputStream bytes;
            // The parameter-text target picks its parameter by the first byte modulo the number of
            // parameters, so writing the index i leads the text back to the parameter that
            // produced it.
            bytes.writeByte ((char) i);
            bytes << all[i]->getText (v, 64);
            write (folder, juce::String (i) + "-" + juce::String (n++), bytes.getData(), bytes.getDataSize());
        }
    }
}

void writeFiles (const juce::File& out)
{
    using namespace zo::plugins::zuv::update;
    const auto update = out.getChildFile ("update-state");
    write (update, "fresh", formatState ({}));
    write (update, "seen", formatState ({ 1760000000, "1.3.0", false }));
    write (update, "do-not-ask", formatState ({ 1760000000, "2.0.0", true }));
    // Each line is off in its own way: a word where the other seeds have a flag, a number of
    // twenty digits that no 64-bit integer can hold, and a version with a letter in it. The target
    // accepts a lastSeen only if it is empty or parses as a version.
    write (update, "odd", juce::String ("dontAsk=yes\nlastCheck=99999999999999999999\nlastSeen=1.x\n"));

    const auto feed = out.getChildFile ("version-feed");
    write (
        feed, "newer",
        juce::String (
            R"({"zuv":{"version":"1.3.0","page":"https://zorvane.com/zuv","installer":"https://zorvane.com/downloads/zuv-1.3.0.exe"}})"));
    // Two products in one feed, the other with the higher version, and spaces around the version
    // that counts.
    write (
        feed, "several",
        juce::String (
            R"({"other":{"version":"9.9.9"},"zuv":{"version":" 1.2.1 ","page":"https://www.zorvane.com/zuv","installer":"https://zorvane.com/downloads/zuv.exe"}})"));
    // An installer on a foreign site: the version-feed target aborts if a parsed release still
    // carries such an address.
    write (feed, "off-site", juce::String (R"({"zuv":{"version":"2","installer":"https://example.org/zuv.exe"}})"));

    const auto settings = out.getChildFile ("user-settings");
    // Names come from the trimmed text, so "tr\r\n" is stored as "tr" with its line ending kept in
    // the content. The target feeds each seed to the scale reader and both language readers, so
    // scales and languages share one folder.
    for (auto text : { "1.25", "0.75\r\n", "2", "de", "tr\r\n", "ru" })
        write (settings, juce::File::createLegalFileName (juce::String (text).trim()), juce::String (text));
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: zuv-fuzz-seeds OUTDIR\n";
        return 2;
    }
    // Has to run before the first Processor is made: it points APPDATA at the private folder,
    // where presets are then saved, and starts the message manager that freezeACut pumps.
    zuvfuzz::startOnce();
    // A relative OUTDIR is taken from the working directory; an absolute one is used as it is.
    const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    writeStates (out);
    writeStateWithNanId (out);
    writePresets (out);
    writeParameterTexts (out);
    writeFiles (out);
    std::cout << "wrote the seed corpus to " << out.getFullPathName() << "\n";
    return 0;
}
