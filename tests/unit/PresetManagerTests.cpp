// The core's presets on a product made of the core alone: factory and user
// presets, damaged files, names from the user, stepping and undo.
#include "support/CoreTestProcessor.h"
#include "support/TestAppData.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets a new processor, so load count, current name and values start fresh; only the
// presets folder on disk outlives a test.
class PresetTest : public ::testing::Test
{
protected:
    // Files left by an earlier test would show up in the user list and change where stepping goes,
    // so the folder is removed before each test.
    void SetUp() override { presets().presetsFolder().deleteRecursively(); }

    zo::core::PresetManager& presets() { return processor.getPresetManager(); }

    float plain (const char* id) { return zuvtest::plainValue (processor.getStateManager(), id); }

    void setPlain (const char* id, float value) { zuvtest::setPlainValue (processor.getStateManager(), id, value); }

    // Writes a file past savePreset, so a test can choose content that a save would not produce.
    // SetUp has removed the folder, so it must be created before the write.
    juce::File writePresetFile (const juce::String& name, const juce::String& xml)
    {
        auto file = presets().presetsFolder().getChildFile (name + ".zopreset");
        file.getParentDirectory().createDirectory();
        file.replaceWithText (xml);
        return file;
    }

    zuvtest::CoreTestProcessor processor;
};
} // namespace

TEST_F (PresetTest, FactoryPresetResetsWhatItDoesNotSetAndNeverTouchesBypass)
{
    // All three are moved off their defaults first; otherwise a reset that did nothing would look
    // the same as one that worked.
    setPlain ("bypass", 1);
    setPlain ("freeze", 1);
    setPlain ("mode", 1);
    ASSERT_TRUE (presets().loadPreset ("Loud"));
    EXPECT_NEAR (plain ("amount"), 90, 1e-3);
    EXPECT_NEAR (plain ("pan"), 20, 1e-3);
    EXPECT_EQ (plain ("mode"), 0.0f) << "what the preset leaves out goes back to its default";
    EXPECT_EQ (plain ("freeze"), 0.0f);
    EXPECT_EQ (plain ("bypass"), 1.0f) << "bypass is never part of a preset";
    EXPECT_EQ (presets().getCurrentPresetName(), "Loud");
    EXPECT_EQ (presets().getLoadCount(), 1);
    EXPECT_FALSE (presets().isModified());
    // The preset left amount at 90, so moving it to 10 must mark the preset as modified.
    setPlain ("amount", 10);
    EXPECT_TRUE (presets().isModified());
}

TEST_F (PresetTest, UserPresetsSaveLoadOverwriteAndDelete)
{
    setPlain ("amount", 42);
    setPlain ("bypass", 1);
    // Added straight to the live state tree, without an undo manager, to stand for data a product
    // keeps beside its parameters.
    processor.getStateManager().getValueTreeState().state.appendChild (
        juce::ValueTree (zuvtest::CoreTestProcessor::extraChild, { { "data", "carried" } }), nullptr);
    ASSERT_TRUE (presets().savePreset ("Mine"));
    const auto file = presets().presetsFolder().getChildFile ("Mine.zopreset");
    ASSERT_TRUE (file.existsAsFile());
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_FALSE (text.contains ("\"bypass\"")) << "bypass is never written";
    EXPECT_TRUE (text.contains (zuvtest::CoreTestProcessor::extraChild)) << "the product's extra child goes along";
    EXPECT_EQ (presets().getLoadCount(), 0) << "saving is not loading";
    EXPECT_EQ (presets().getCurrentPresetName(), "Mine");

    // Both values change before the load so that its effect can be told apart: amount must return
    // from 10 to 42, while bypass must stay 0 although the preset was saved with bypass at 1.
    setPlain ("amount", 10);
    setPlain ("bypass", 0);
    ASSERT_TRUE (presets().loadPreset ("Mine"));
    EXPECT_NEAR (plain ("amount"), 42, 1e-3);
    EXPECT_EQ (plain ("bypass"), 0.0f) << "loading keeps the current bypass";

    // Three different amounts separate the outcomes: 77 is the overwritten file, 42 would be the
    // old one, and 5 a load that did nothing.
    setPlain ("amount", 77);
    ASSERT_TRUE (presets().savePreset ("Mine")); // overwrite
    setPlain ("amount", 5);
    ASSERT_TRUE (presets().loadPreset ("Mine"));
    EXPECT_NEAR (plain ("amount"), 77, 1e-3);

    presets().deletePreset ("Mine");
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (presets().getCurrentPresetName(), "Mine") << "the values are still the deleted preset's";
    EXPECT_FALSE (presets().getCurrentPreset().stored) << "but it is no longer stored";
    EXPECT_FALSE (presets().isCurrentPreset ("Mine", false));
    presets().deletePreset ("Default"); // factory names cannot be deleted
    EXPECT_TRUE (presets().loadPreset ("Default"));
}

// A failed load must be all or nothing: neither the values nor the load count may move, whatever
// made the file unreadable.
TEST_F (PresetTest, BadFilesFailAndChangeNothing)
{
    writePresetFile ("Broken", "<PARAMS><PARAM id=\"amount\" value=\"50\"");
    writePresetFile ("Empty", "");
    // Found by fuzzing: JUCE's XML parser never returns from this one.
    const char hangs[] = "<?xml?>\r\n\r\n<PARAMS>\r\n ku\xa4=\"80<?xmlon=\"0\" en\r\r\n8\"?>00.0\"\n";
    // Written as raw bytes because \xa4 alone is not valid UTF-8; the - 1 leaves out the
    // terminating zero. The folder already exists thanks to the files written above.
    presets().fileForPreset ("Hangs").replaceWithData (hangs, sizeof (hangs) - 1);
    // Deep enough to exhaust the stack of a recursive parser.
    writePresetFile ("Deep",
                     "<PARAMS>" + juce::String::repeatedString ("<a>", 50000) + juce::String::repeatedString ("</a>", 50000)
                         + "</PARAMS>");
    // Well formed and with a usable amount, so only its size can make it fail: 70,000 comments of
    // 16 bytes are 1,120,000 bytes, more than the loader accepts.
    juce::String huge ("<PARAMS><PARAM id=\"amount\" value=\"50\"/>");
    writePresetFile ("Huge", huge + juce::String::repeatedString ("<!-- padding -->", 70000) + "</PARAMS>");
    struct Case
    {
        const char* name;
    };
    // "Missing" was never written, which covers a name with no file behind it.
    for (auto c : { Case { "Broken" }, Case { "Empty" }, Case { "Missing" }, Case { "Hangs" }, Case { "Deep" }, Case { "Huge" } })
    {
        // 33 is neither the default nor the 50 in the files, so both a reset before the failure
        // and a partial load would show.
        setPlain ("amount", 33);
        EXPECT_FALSE (presets().loadPreset (c.name)) << c.name;
        EXPECT_NEAR (plain ("amount"), 33, 1e-3) << c.name;
        EXPECT_EQ (presets().getLoadCount(), 0);
    }
}

// One bad child must not cost the good ones: "turbo" is no known id, pan has no value and the last
// child has no id, yet amount and mode are still applied.
TEST_F (PresetTest, UnknownIdsAndChildrenWithoutValueAreSkipped)
{
    writePresetFile ("Odd",
                     "<?xml version=\"1.0\"?><PARAMS>"
                     "<PARAM id=\"amount\" value=\"64\"/><PARAM id=\"turbo\" value=\"9\"/>"
                     "<PARAM id=\"pan\"/><PARAM id=\"mode\" value=\"1\"/><PARAM value=\"3\"/></PARAMS>");
    // Off its default of 0, so that the final 0 can only come from the reset that a load does
    // first.
    setPlain ("pan", 90);
    ASSERT_TRUE (presets().loadPreset ("Odd"));
    EXPECT_NEAR (plain ("amount"), 64, 1e-3);
    EXPECT_EQ (plain ("mode"), 1.0f);
    EXPECT_NEAR (plain ("pan"), 0, 1e-3) << "no value: the default from the reset stays";
}

TEST_F (PresetTest, ValuesThatAreNoUsableNumberLeaveTheDefault)
{
    // Found by fuzzing: "1e300" was narrowed to a float with a plain cast.
    struct Case
    {
        const char* value;
        float amount;
    };
    // The default is 50 and the range 0 to 100. A finite number too big for a float is clamped, so
    // 1e300 gives 100 and -1e300 gives 0; nan, inf, plain words and an empty text count as no
    // value and leave 50.
    const Case cases[] = {
        { "1e300", 100.0f }, { "-1e300", 0.0f }, { "nan", 50.0f }, { "inf", 50.0f },
        { "abc", 50.0f },    { "", 50.0f },      { "70", 70.0f },
    };
    for (const auto& c : cases)
    {
        writePresetFile ("Odd", juce::String ("<PARAMS><PARAM id=\"amount\" value=\"") + c.value + "\"/></PARAMS>");
        // Differs from all the expected results, so an amount the load did not touch fails the
        // check.
        setPlain ("amount", 33);
        ASSERT_TRUE (presets().loadPreset ("Odd")) << c.value;
        EXPECT_NEAR (plain ("amount"), c.amount, 1e-3) << c.value;
    }
}

TEST_F (PresetTest, NamesFromTheUserStayInsideThePresetsFolder)
{
    struct Case
    {
        const char* name;
        const char* fileName;
    };
    // Illegal characters are removed, not replaced, and dots stay: "../../escape" loses its two
    // slashes and becomes "....escape", a plain file name. "..." keeps its three dots, and the
    // fourth belongs to the extension.
    const Case cases[] = {
        { "A/B", "AB.zopreset" },  { "../../escape", "....escape.zopreset" }, { "back\\slash", "backslash.zopreset" },
        { "...", "....zopreset" }, { "Preset 2", "Preset 2.zopreset" },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (presets().savePreset (c.name)) << c.name;
        const auto file = presets().presetsFolder().getChildFile (c.fileName);
        EXPECT_EQ (presets().getCurrentPresetName(), file.getFileNameWithoutExtension())
            << "the current name is the one the list shows";
        EXPECT_TRUE (file.existsAsFile()) << c.name;
        EXPECT_EQ (file.getParentDirectory(), presets().presetsFolder());
    }
    // Each of these characters is removed, which leaves an empty name, the same case as the line
    // below.
    EXPECT_FALSE (presets().savePreset ("/\\:*?")) << "nothing legal left: refused";
    EXPECT_FALSE (presets().savePreset (""));

    const auto names = presets().userPresetNames();
    EXPECT_TRUE (names.contains ("AB"));
    // No file of these names landed anywhere else (other tests in the same
    // process keep presets of their own elsewhere).
    for (const auto& f : zuvtest::appDataFolder().findChildFiles (juce::File::findFiles, true, "*.zopreset"))
    {
        const auto name = f.getFileNameWithoutExtension();
        // Looks for the names an escape could leave behind; "B" is what "A/B" would create if its
        // slash were taken as a folder.
        if (name.contains ("escape") || name.contains ("slash") || name.containsOnly (".") || name == "AB" || name == "B")
        {
            EXPECT_EQ (f.getParentDirectory(), presets().presetsFolder()) << f.getFullPathName();
        }
    }
}

TEST_F (PresetTest, SteppingWrapsThroughFactoryAndUserPresetsInNaturalOrder)
{
    // Even a step backwards starts at the first preset when none is current, not at the last.
    presets().stepPreset (-1);
    EXPECT_EQ (presets().getCurrentPresetName(), "Default") << "no current preset: the first one";
    ASSERT_TRUE (presets().loadPreset ("Loud"));
    presets().stepPreset (+1);
    EXPECT_EQ (presets().getCurrentPresetName(), "Default") << "wraps without user presets";
    presets().stepPreset (-1);
    EXPECT_EQ (presets().getCurrentPresetName(), "Loud");

    // Saved out of order on purpose. Natural order ignores case and compares numbers by value, so
    // "Preset 2" comes before "preset 10", which a comparison by character would reverse.
    for (const char* name : { "preset 10", "Preset 2", "apple" })
        ASSERT_TRUE (presets().savePreset (name));
    EXPECT_EQ (presets().userPresetNames(), juce::StringArray ({ "apple", "Preset 2", "preset 10" }));
    // Saving made "apple" the current preset, so the step must start again from "Loud", the last
    // factory preset, to show that the user presets follow it.
    ASSERT_TRUE (presets().loadPreset ("Loud"));
    presets().stepPreset (+1);
    EXPECT_EQ (presets().getCurrentPresetName(), "apple");
    ASSERT_TRUE (presets().loadPreset ("preset 10"));
    presets().stepPreset (+1);
    EXPECT_EQ (presets().getCurrentPresetName(), "Default");
}

// A user preset would hide behind the factory preset of the same name: the
// list would show two rows that both load the factory one.
TEST_F (PresetTest, AFactoryNameIsNeverSavedAsAUserPreset)
{
    setPlain ("amount", 12);
    // Case and surrounding spaces do not make a name different: all four are refused as factory
    // names.
    for (const char* name : { "Loud", "loud", " LOUD ", "Default" })
    {
        EXPECT_FALSE (presets().savePreset (name)) << name;
        EXPECT_EQ (presets().getLastFailure(), zo::core::PresetManager::Failure::factoryName) << name;
    }
    EXPECT_TRUE (presets().userPresetNames().isEmpty());
    EXPECT_EQ (presets().getCurrentPresetName(), "");

    // One saved by an older build stays reachable as the user's own.
    writePresetFile ("Loud", "<PARAMS><PARAM id=\"amount\" value=\"12\"/></PARAMS>");
    ASSERT_TRUE (presets().loadPreset ("Loud"));
    EXPECT_NEAR (plain ("amount"), 90, 1e-3) << "the name alone means the factory preset";
    ASSERT_TRUE (presets().loadUserPreset ("Loud"));
    EXPECT_NEAR (plain ("amount"), 12, 1e-3);
    // The result is true although the file stays, so it does not tell whether something was
    // deleted; the next line checks that.
    EXPECT_TRUE (presets().deletePreset ("Loud")) << "a factory name alone deletes nothing";
    EXPECT_TRUE (presets().userPresetExists ("Loud"));
    EXPECT_TRUE (presets().deleteUserPreset ("Loud"));
    EXPECT_FALSE (presets().userPresetExists ("Loud"));
}

TEST_F (PresetTest, OneUndoAfterALoadRestoresEveryValue)
{
    // None of these equals what "Loud" leaves behind (amount 90, mode 0, freeze 0, pan 20), so
    // each value has to be brought back by the undo.
    const std::pair<const char*, float> before[] = { { "amount", 61 }, { "mode", 1 }, { "freeze", 1 }, { "pan", 33 } };
    for (auto [id, v] : before)
        setPlain (id, v);
    // Undo works on JUCE's state tree, which parameter changes reach with a delay. Syncing before
    // the load keeps these four changes apart from it, and syncing after it makes the load itself
    // undoable.
    processor.getStateManager().syncParameters();

    ASSERT_TRUE (presets().loadPreset ("Loud"));
    EXPECT_NEAR (plain ("amount"), 90, 1e-3);
    processor.getStateManager().syncParameters();
    ASSERT_TRUE (processor.getStateManager().getUndoManager().undo());
    for (auto [id, v] : before)
        EXPECT_NEAR (plain (id), v, 1e-3) << id;
}
