// Odd but valid preset files and host states: a text that is not Unicode, a
// preset that carries far more than ZUV writes. Whatever loads keeps every
// parameter, and whatever is saved afterwards loads again.
#include "plugins/zuv/Processor.h"
#include "support/SavedState.h"
#include "support/TestAppData.h"
#include "support/ZuvRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>

namespace
{
// A preset as a user may find it: a frozen curve whose text holds a
// character reference to a lone surrogate, which no Unicode text can hold.
const char* const loneSurrogatePreset = R"(<?xml version="1.0" encoding="UTF-8"?>
<PARAMS>
  <PARAM id="amount" value="64"/>
  <PARAM id="freeze" value="1"/>
  <PARAM id="engine" value="0"/>
  <ZUVFREEZE curve="-6.00,-6.00&#xD800;,-6.00"/>
</PARAMS>
)";

struct OddFiles : ::testing::Test, zuvtest::ZuvRig
{
    zo::core::PresetManager& presets() { return processor.getPresetManager(); }

    void SetUp() override { presets().presetsFolder().deleteRecursively(); }
    void TearDown() override { presets().presetsFolder().deleteRecursively(); }

    void install (const juce::String& name, const char* text)
    {
        const auto file = presets().fileForPreset (name);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (text, std::strlen (text)));
    }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state;
    }

    // Every parameter's plain value, by id.
    static std::map<juce::String, float> valuesOf (zo::plugins::zuv::Processor& p)
    {
        std::map<juce::String, float> values;
        for (auto* parameter : p.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                values[ranged->paramID] = ranged->convertFrom0to1 (ranged->getValue());
        return values;
    }

    static juce::ValueTree freezeChild (zo::plugins::zuv::Processor& p)
    {
        return p.getStateManager().getValueTreeState().state.getChildWithName ("ZUVFREEZE");
    }
};

// The byte pattern of a lone surrogate (U+D800) as JUCE stores it.
const std::string loneSurrogate = "\xed\xa0\x80";

bool holdsLoneSurrogate (const juce::MemoryBlock& block)
{
    return std::string (static_cast<const char*> (block.getData()), block.getSize()).find (loneSurrogate) != std::string::npos;
}
} // namespace

TEST_F (OddFiles, ALoneSurrogateInAPresetNeverReachesTheSavedState)
{
    install ("Surrogate", loneSurrogatePreset);
    ASSERT_TRUE (presets().loadPreset ("Surrogate"));
    EXPECT_NEAR (get ("amount"), 64.0f, 0.01f);
    EXPECT_EQ (get ("freeze"), 1.0f);
    const auto child = freezeChild (processor);
    EXPECT_FALSE (child.isValid() && child.hasProperty ("curve")) << "the bad curve is dropped, not stored";

    const auto state = save();
    EXPECT_FALSE (holdsLoneSurrogate (state));

    // The project reopens with the preset's settings, not the defaults.
    zuvtest::ZuvRig reopened;
    reopened.processor.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (valuesOf (reopened.processor), valuesOf (processor));
    EXPECT_NEAR (reopened.get ("amount"), 64.0f, 0.01f);

    // And a preset saved from it loads again.
    ASSERT_TRUE (presets().savePreset ("Saved after"));
    ASSERT_TRUE (presets().loadPreset ("Saved after"));
    EXPECT_NEAR (get ("amount"), 64.0f, 0.01f);
}

TEST_F (OddFiles, AHostStateWithOneBadStringKeepsEveryParameter)
{
    set ("amount", 37.0f);
    set ("engine", 0.0f);
    set ("lowCut", 150.0f);
    set ("freeze", 1.0f);
    processor.getStateManager().getValueTreeState().state.appendChild (
        juce::ValueTree ("ZUVFREEZE", { { "curve", juce::String::repeatedString ("-3.00,", 31) + "-3.00" } }), nullptr);
    auto state = save();

    // The curve's text, damaged in place: three of its bytes become a lone
    // surrogate, as a host or a disk may hand it back.
    std::string bytes (static_cast<const char*> (state.getData()), state.getSize());
    const auto at = bytes.find ("-3.00,-3.00");
    ASSERT_NE (at, std::string::npos);
    bytes.replace (at, 3, loneSurrogate);

    zuvtest::ZuvRig restored;
    restored.processor.setStateInformation (bytes.data(), (int) bytes.size());
    EXPECT_NEAR (restored.get ("amount"), 37.0f, 0.01f);
    EXPECT_NEAR (restored.get ("lowCut"), 150.0f, 0.5f);
    EXPECT_EQ (restored.get ("freeze"), 1.0f);
    EXPECT_EQ (restored.get ("engine"), 0.0f);
    const auto child = freezeChild (restored.processor);
    EXPECT_FALSE (child.isValid() && child.hasProperty ("curve")) << "only the bad text goes";

    juce::MemoryBlock again;
    restored.processor.getStateInformation (again);
    EXPECT_FALSE (holdsLoneSurrogate (again));
    zuvtest::ZuvRig third;
    third.processor.setStateInformation (again.getData(), (int) again.getSize());
    EXPECT_EQ (valuesOf (third.processor), valuesOf (restored.processor));
}

TEST_F (OddFiles, ALargePresetBringsInOnlyWhatZuvKnowsAndEverySaveLoadsAgain)
{
    // 100,000 elements under the freeze element, and more beside it: under
    // the read cap, far beyond anything ZUV writes.
    juce::String text ("<PARAMS><PARAM id=\"amount\" value=\"71\"/><PARAM id=\"freeze\" value=\"0\"/>"
                       "<PARAM id=\"amount\" value=\"5\"/><ZUVFREEZE curve=\"-1.00,-2.00\" note=\"unknown\">");
    text << juce::String::repeatedString ("<a/>", 100000) << "</ZUVFREEZE>"
         << juce::String::repeatedString ("<b x=\"1\"/>", 2000);
    for (int i = 0; i < 3000; ++i)
        text << "<PARAM id=\"unknown" << i << "\" value=\"1\"/>";
    text << "</PARAMS>";
    ASSERT_LT (text.getNumBytesAsUTF8(), (size_t) zo::core::PresetManager::maxPresetFileBytes);
    install ("Large", text.toRawUTF8());

    ASSERT_TRUE (presets().loadPreset ("Large"));
    EXPECT_NEAR (get ("amount"), 71.0f, 0.01f) << "the first of two children of a parameter";
    const auto& live = processor.getStateManager().getValueTreeState().state;
    EXPECT_EQ (freezeChild (processor).getNumChildren(), 0);
    EXPECT_FALSE (freezeChild (processor).hasProperty ("note"));
    EXPECT_EQ (freezeChild (processor).getProperty ("curve").toString(), "-1.00,-2.00");
    EXPECT_FALSE (live.getChildWithName ("b").isValid());

    ASSERT_TRUE (presets().savePreset ("Mine"));
    EXPECT_LT (presets().fileForPreset ("Mine").getSize(), 8192) << "a save is a preset's size again";
    ASSERT_TRUE (presets().loadPreset ("Mine"));
    EXPECT_NEAR (get ("amount"), 71.0f, 0.01f);

    const auto state = save();
    EXPECT_LT (state.getSize(), 8192u) << "and so is the host's copy";

    // A host's copy with the same load: only one child per parameter ZUV has goes live.
    auto crowded = processor.getStateManager().getValueTreeState().copyState();
    for (int i = 0; i < 3000; ++i)
        crowded.appendChild (juce::ValueTree ("PARAM", { { "id", "unknown" + juce::String (i) }, { "value", 1.0 } }), nullptr);
    crowded.appendChild (juce::ValueTree ("PARAM", { { "id", "amount" }, { "value", 5.0 } }), nullptr);
    juce::MemoryOutputStream bytes;
    crowded.writeToStream (bytes);
    zuvtest::ZuvRig restored;
    restored.processor.setStateInformation (bytes.getData(), (int) bytes.getDataSize());
    EXPECT_NEAR (restored.get ("amount"), 71.0f, 0.01f) << "the first of two children of a parameter, as before";
    EXPECT_EQ (restored.processor.getStateManager().getValueTreeState().state.getNumChildren(),
               restored.processor.getParameters().size() + 1)
        << "one child per parameter, and the frozen curve";
}

// A damaged host state can hold any type where an id belongs; a double that
// is not a number must never be turned into text (undefined in JUCE).
TEST_F (OddFiles, AParameterIdThatIsNotTextIsDroppedLikeAnyUnknownChild)
{
    juce::ValueTree tree ("PARAMS");
    tree.setProperty ("stateVersion", 2, nullptr);
    for (const juce::var& badId :
         { juce::var (std::numeric_limits<double>::quiet_NaN()), juce::var (std::numeric_limits<double>::infinity()),
           juce::var (1.0e300), juce::var (7), juce::var (true) })
        tree.appendChild (juce::ValueTree ("PARAM", { { "id", badId }, { "value", 1.0 } }), nullptr);
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "amount" }, { "value", 37.0 } }), nullptr);
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", std::numeric_limits<double>::quiet_NaN() }, { "value", 5.0 } }),
                      nullptr);
    const auto bytes = zuvtest::treeBytes (tree);

    processor.setStateInformation (bytes.getData(), (int) bytes.getSize());
    EXPECT_NEAR (get ("amount"), 37.0f, 0.01f);
    EXPECT_EQ (get ("engine"), 0.0f) << "with no engine child the migration still reads the state as a first-release one";
    for (const auto& child : processor.getStateManager().getValueTreeState().state)
        EXPECT_TRUE (child.getProperty ("id").isString() || ! child.hasProperty ("id"));

    // The preset reader takes the same path.
    install ("Odd ids", R"(<?xml version="1.0" encoding="UTF-8"?>
<PARAMS><PARAM id="amount" value="41"/><PARAM value="3"/></PARAMS>
)");
    ASSERT_TRUE (presets().loadPreset ("Odd ids"));
    EXPECT_NEAR (get ("amount"), 41.0f, 0.01f);
}
