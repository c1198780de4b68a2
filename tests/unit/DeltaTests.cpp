// Delta listening: the output becomes what the cut takes out of the track,
// so that delta and the normal output add up to the input again. A monitoring
// switch: saved with the project, never set by presets, left alone by A/B.
#include "support/PlainParameters.h"
#include "support/SavedState.h"
#include "support/Signals.h"
#include "support/TestAppData.h"
#include "support/ZuvRig.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

struct Setting
{
    const char* what;
    float engine, mode, pan, freeze;
};

// Plays a two-tone track against a steady sidechain tone and returns the
// output's left and right channels after the input's.
struct Played
{
    std::array<std::vector<float>, 2> in, out;
};

// freezeAt: the sample from which freeze is on (the cut heard until then is held).
Played play (zuvtest::ZuvRig& rig, int samples, int freezeAt = -1)
{
    auto& p = rig.processor;
    p.prepareToPlay (rate, block);
    const auto low = zuvtest::sine (300.0, rate, samples, 0.3f);
    const auto high = zuvtest::sine (2500.0, rate, samples, 0.2f, 17);
    const auto key = zuvtest::sine (300.0, rate, samples, 0.5f);
    Played played;
    juce::MidiBuffer midi;
    for (int pos = 0; pos < samples; pos += block)
    {
        const int n = std::min (block, samples - pos);
        if (pos == freezeAt)
            rig.set ("freeze", 1.0f);
        juce::AudioBuffer<float> b (4, n);
        for (int t = 0; t < n; ++t)
        {
            b.setSample (0, t, low[(size_t) (pos + t)] + high[(size_t) (pos + t)]);
            b.setSample (1, t, 0.7f * low[(size_t) (pos + t)] - high[(size_t) (pos + t)]);
            b.setSample (2, t, key[(size_t) (pos + t)]);
            b.setSample (3, t, key[(size_t) (pos + t)]);
        }
        for (int c = 0; c < 2; ++c)
            played.in[(size_t) c].insert (played.in[(size_t) c].end(), b.getReadPointer (c), b.getReadPointer (c) + n);
        p.processBlock (b, midi);
        for (int c = 0; c < 2; ++c)
            played.out[(size_t) c].insert (played.out[(size_t) c].end(), b.getReadPointer (c), b.getReadPointer (c) + n);
    }
    return played;
}

double peakDb (const std::vector<float>& x, size_t from)
{
    double peak = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        peak = std::max (peak, (double) std::abs (x[i]));
    return 20.0 * std::log10 (std::max (peak, 1.0e-20));
}

void apply (zuvtest::ZuvRig& rig, const Setting& s)
{
    rig.set ("amount", 80.0f);
    rig.set ("engine", s.engine);
    rig.set ("mode", s.mode);
    rig.set ("pan", s.pan);
}

const Setting settings[] = {
    { "shape, L/R", 0, 0, 0, 0 },          { "level, L/R", 1, 0, 0, 0 },         { "shape, M/S panned", 0, 1, 40, 0 },
    { "level, M/S panned", 1, 1, -60, 0 }, { "shape, frozen", 0, 0, 0, 1 },      { "level, frozen", 1, 1, 0, 1 },
    { "focus, L/R", 2, 0, 0, 0 },          { "focus, M/S panned", 2, 1, 30, 0 }, { "focus, frozen", 2, 1, 0, 1 },
};
} // namespace

TEST (Delta, DeltaAndTheOutputAddUpToTheInput)
{
    const int samples = (int) (rate * 1.5);
    const auto settled = (size_t) (rate * 1.0);
    for (const auto& s : settings)
    {
        zuvtest::ZuvRig normal, delta;
        apply (normal, s);
        apply (delta, s);
        delta.set ("delta", 1.0f);
        // Frozen half way: the held cut goes on removing the same.
        const int freezeAt = s.freeze > 0.5f ? block * (int) (rate * 0.5 / block) : -1;
        const auto a = play (normal, samples, freezeAt);
        const auto b = play (delta, samples, freezeAt);
        for (size_t c = 0; c < 2; ++c)
        {
            std::vector<float> residual (a.in[c].size());
            for (size_t i = 0; i < residual.size(); ++i)
                residual[i] = a.out[c][i] + b.out[c][i] - a.in[c][i];
            EXPECT_LT (peakDb (residual, settled), -90.0) << s.what << ", channel " << c;
            EXPECT_GT (peakDb (b.out[c], settled), -20.0) << s.what << ": the cut removes something to hear";
        }
    }
}

TEST (Delta, BypassWinsAndHearingTheKeyWinsOverHearingTheCut)
{
    const int samples = (int) (rate * 0.8);
    const auto settled = (size_t) (rate * 0.5);
    struct Case
    {
        const char* what;
        float bypass, audition;
        // What the delta output must equal: the input (bypass) or the audition without delta.
        bool equalsInput;
    };
    for (const auto& c : { Case { "bypass", 1, 0, true }, Case { "audition", 0, 1, false } })
    {
        zuvtest::ZuvRig withDelta, without;
        for (auto* rig : { &withDelta, &without })
        {
            apply (*rig, settings[0]);
            rig->set ("bypass", c.bypass);
            rig->set ("scAudition", c.audition);
        }
        withDelta.set ("delta", 1.0f);
        const auto a = play (withDelta, samples);
        const auto b = play (without, samples);
        for (size_t ch = 0; ch < 2; ++ch)
        {
            std::vector<float> difference (a.out[ch].size());
            for (size_t i = 0; i < difference.size(); ++i)
                difference[i] = a.out[ch][i] - (c.equalsInput ? a.in[ch][i] : b.out[ch][i]);
            EXPECT_LT (peakDb (difference, settled), -120.0) << c.what;
        }
    }
}

TEST (Delta, SavedWithTheProjectButNeverTouchedByPresetsOrAB)
{
    zuvtest::ZuvRig rig;
    auto& presets = rig.processor.getPresetManager();
    presets.presetsFolder().deleteRecursively();

    // A preset never stores it...
    rig.set ("delta", 1.0f);
    ASSERT_TRUE (presets.savePreset ("With delta"));
    EXPECT_FALSE (presets.fileForPreset ("With delta").loadFileAsString().contains ("\"delta\""));
    // ...never switches it off or on when loaded...
    ASSERT_TRUE (presets.loadPreset ("Default"));
    EXPECT_EQ (rig.get ("delta"), 1.0f) << "switching presets while listening to the cut";
    rig.set ("delta", 0.0f);
    EXPECT_FALSE (presets.isModified()) << "listening is no change to the preset";
    rig.set ("delta", 1.0f);
    rig.set ("delta", 0.0f);
    ASSERT_TRUE (presets.fileForPreset ("Hand made")
                     .replaceWithText ("<PARAMS><PARAM id=\"amount\" value=\"40\"/><PARAM id=\"delta\" value=\"1\"/></PARAMS>"));
    ASSERT_TRUE (presets.loadPreset ("Hand made"));
    EXPECT_EQ (rig.get ("delta"), 0.0f) << "a preset file cannot switch it on";
    EXPECT_NEAR (rig.get ("amount"), 40.0f, 1e-3);

    // ...and A/B leaves it as it is.
    auto& state = rig.processor.getStateManager();
    rig.set ("delta", 1.0f);
    state.toggleSlot();
    EXPECT_EQ (rig.get ("delta"), 1.0f);
    state.toggleSlot();

    // A project saved with it on reopens with it on; one from before it existed, off.
    const auto saved = zuvtest::savedState (rig.processor, state, 2, 1.0);
    zuvtest::ZuvRig reopened;
    reopened.processor.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (reopened.get ("delta"), 1.0f);

    auto old = state.getValueTreeState().copyState();
    for (int i = old.getNumChildren(); --i >= 0;)
        if (old.getChild (i).getProperty ("id").toString() == "delta")
            old.removeChild (i, nullptr);
    old.setProperty ("stateVersion", 2, nullptr);
    juce::MemoryOutputStream before;
    old.writeToStream (before);
    zuvtest::ZuvRig older;
    older.set ("delta", 1.0f);
    older.processor.setStateInformation (before.getData(), (int) before.getDataSize());
    EXPECT_EQ (older.get ("delta"), 0.0f) << "a state from before delta loads with it off";
    EXPECT_NEAR (older.get ("amount"), rig.get ("amount"), 1e-3) << "and otherwise unchanged";
    presets.presetsFolder().deleteRecursively();
}
