// The built VST3 bundle, loaded through JUCE's VST3 hosting the way a DAW loads it.
#include "PluginSession.h"
#include "support/TemporaryAppData.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

using zuvhost::PluginSession;

namespace
{
// Checks the plug-in from the host's side: its description, buses, parameter texts, accepted
// layouts, uneven block sizes and the transfer of state between instances. The tests share a
// fixture whose open loads a new session on each call, so a test that compares instances simply
// calls it again. Parameters are mostly set as typed text and read back as display text, which
// takes the plug-in's own parsing and formatting into the round trip.
juce::File bundle()
{
    return juce::File (juce::String (ZUV_VST3_BUNDLE));
}

class HostedPlugin : public ::testing::Test
{
protected:
    // A failed load is reported here but still returns null, so each test asserts on the pointer
    // before using it. The caller owns the session, and several can be open at once.
    std::unique_ptr<PluginSession> open (double rate = 48000.0, int block = 512)
    {
        juce::String error;
        auto s = PluginSession::load (bundle(), rate, block, error);
        EXPECT_NE (s, nullptr) << error;
        return s;
    }

    // Uniform white noise between -gain and gain. The same seed gives the same buffer, and the
    // channels differ because one generator fills them in turn.
    static juce::AudioBuffer<float> noise (int channels, int samples, float gain, int seed)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> b (channels, samples);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < samples; ++i)
                b.setSample (c, i, gain * (random.nextFloat() * 2.0f - 1.0f));
        return b;
    }

    // An unknown name yields a marker text, so the comparison fails with a readable message
    // instead of dereferencing null.
    static juce::String text (PluginSession& s, const char* name)
    {
        auto* p = s.findParameter (name);
        return p != nullptr ? p->getCurrentValueAsText() : "<missing>";
    }
};
} // namespace

TEST_F (HostedPlugin, IdentityBusesAndParametersAsTheHostSeesThem)
{
    auto s = open();
    ASSERT_NE (s, nullptr);
    const auto& d = s->description();
    EXPECT_EQ (d.name, "ZUV");
    EXPECT_EQ (d.manufacturerName, "zorvane");
    EXPECT_EQ (d.version, ZUV_EXPECTED_VERSION);
    EXPECT_EQ (d.category, "Fx|Dynamics");
    EXPECT_FALSE (d.isInstrument);

    auto& p = s->plugin();
    // These are ASSERTs because the getBus results below are dereferenced without a check.
    ASSERT_EQ (p.getBusCount (true), 2);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_FALSE (p.getBus (true, 1)->isEnabled()) << "the sidechain is off until the host enables it";

    // Name and default text of each parameter, in the order the host lists them. Moving or
    // inserting a parameter shifts the rows after it.
    const char* expected[][2] = {
        { "Amount", "15 %" },           { "Low Cut", "20 Hz" },        { "High Cut", "20.0 kHz" }, { "Freeze", "Off" },
        { "Shape Attack", "10 ms" },    { "Shape Release", "150 ms" }, { "Mode", "L/R" },          { "Pan", "0 %" },
        { "SC Audition", "Off" },       { "Smooth", "30 %" },          { "Bypass", "Off" },        { "Engine", "Level" },
        { "Attack", "5.00 ms" },        { "Release", "30.0 ms" },      { "Delta", "Off" },         { "Focus Attack", "3.00 ms" },
        { "Focus Release", "15.0 ms" },
    };
    const auto params = p.getParameters();
    // Must stop the test on a mismatch: the loop indexes the table by the plug-in's count, and an
    // 18th parameter would read past its 17 rows.
    ASSERT_EQ (params.size(), 17);
    for (int i = 0; i < params.size(); ++i)
    {
        EXPECT_EQ (params[i]->getName (64), expected[i][0]);
        EXPECT_EQ (params[i]->getCurrentValueAsText(), expected[i][1]) << expected[i][0];
    }
    EXPECT_EQ (p.getLatencySamples(), 0);
}

TEST_F (HostedPlugin, TypedTextReachesThePluginParsers)
{
    auto s = open();
    ASSERT_NE (s, nullptr);
    // Three spellings of 1200 Hz: a k suffix, a decimal comma with a unit, and a plain number.
    for (const char* typed : { "1.2k", "1,2 kHz", "1200" })
    {
        ASSERT_TRUE (s->setParameterText ("Low Cut", typed));
        EXPECT_EQ (text (*s, "Low Cut"), "1.2 kHz") << typed;
    }
    ASSERT_TRUE (s->setParameterText ("Attack", "0,25"));
    EXPECT_EQ (text (*s, "Attack"), "0.25 ms");
    ASSERT_TRUE (s->setParameterText ("Pan", "25"));
    EXPECT_EQ (text (*s, "Pan"), "+25 %");
    ASSERT_TRUE (s->setParameterText ("Engine", "Shape"));
    EXPECT_EQ (text (*s, "Engine"), "Shape");
}

TEST_F (HostedPlugin, BusLayoutsTheHostMayAskFor)
{
    auto s = open();
    ASSERT_NE (s, nullptr);
    // The arguments are main and sidechain channels, with 0 for no sidechain. The layouts follow
    // one another on the same session, so switching between them is covered as well.
    EXPECT_TRUE (s->setLayout (2, 2));
    EXPECT_EQ (s->sidechainChannels(), 2);
    EXPECT_TRUE (s->setLayout (2, 1));
    EXPECT_EQ (s->sidechainChannels(), 1);
    EXPECT_TRUE (s->setLayout (1, 0));
    EXPECT_EQ (s->mainChannels(), 1);
    EXPECT_FALSE (s->setLayout (2, 3));
}

TEST_F (HostedPlugin, ProcessesOddBlockSizesWithASidechainAndStaysFinite)
{
    auto s = open (44100.0, 300);
    ASSERT_NE (s, nullptr);
    ASSERT_TRUE (s->setLayout (2, 2));
    ASSERT_TRUE (s->setParameterText ("Amount", "0"));
    s->prepare();

    // No block exceeds the 300 samples the session was opened with, and the size changes without
    // another prepare.
    for (int block : { 300, 1, 77, 256 })
    {
        auto main = noise (2, block, 0.5f, block);
        // process overwrites main in place, so the dry signal has to be copied first for the exact
        // comparison.
        const auto dry = main;
        auto side = noise (2, block, 0.5f, block + 1);
        s->process (main, &side);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block; ++i)
            {
                ASSERT_TRUE (std::isfinite (main.getSample (c, i)));
                ASSERT_EQ (main.getSample (c, i), dry.getSample (c, i)) << "amount 0 leaves the track untouched";
            }
    }
}

TEST_F (HostedPlugin, StateSavedByOneInstanceRestoresEveryValueInAnother)
{
    auto a = open();
    ASSERT_NE (a, nullptr);
    // Twelve of the 17 parameters are edited; the loop further down compares the other five as
    // well.
    const std::pair<const char*, const char*> edits[] = {
        { "Amount", "70" },         { "Low Cut", "120" }, { "High Cut", "9k" }, { "Shape Attack", "33" },
        { "Shape Release", "420" }, { "Mode", "M/S" },    { "Pan", "-40" },     { "Smooth", "55" },
        { "Engine", "Shape" },      { "Attack", "0.5" },  { "Release", "250" }, { "Freeze", "On" },
    };
    for (auto [name, value] : edits)
        ASSERT_TRUE (a->setParameterText (name, value)) << name;
    const auto state = a->saveState();
    ASSERT_GT (state.getSize(), 0u);

    auto b = open();
    ASSERT_NE (b, nullptr);
    b->loadState (state);
    for (auto* p : a->plugin().getParameters())
    {
        const auto name = p->getName (64);
        EXPECT_EQ (text (*b, name.toRawUTF8()), p->getCurrentValueAsText()) << name;
    }
    // The loop only shows that both instances agree. This ties one value to what was typed, away
    // from its 20.0 kHz default.
    EXPECT_EQ (text (*b, "High Cut"), "9.0 kHz");

    // Corrupt state data leaves the instance as it was.
    juce::MemoryBlock corrupt (state);
    // Changes every third byte from offset 8 on and leaves the first eight intact. XOR with a
    // non-zero value alters each byte it touches.
    for (size_t i = 8; i < corrupt.getSize(); i += 3)
        corrupt[i] = (char) (corrupt[i] ^ 0x5a);
    auto c = open();
    ASSERT_NE (c, nullptr);
    // 42 is neither the default 15 nor the saved 70, so the final check can tell a reset or a
    // partial load from an untouched instance.
    ASSERT_TRUE (c->setParameterText ("Amount", "42"));
    c->loadState (corrupt);
    // The second bad input is a state cut off after five bytes.
    c->loadState (juce::MemoryBlock (state.getData(), 5));
    EXPECT_EQ (text (*c, "Amount"), "42 %");
}

int main (int argc, char** argv)
{
    // The plug-in writes its log and presets under APPDATA: keep them in a temporary folder.
    return zuvtest::runTestsWithTemporaryAppData (argc, argv, "zuv-host-test-appdata");
}
