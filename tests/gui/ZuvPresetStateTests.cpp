// What ZUV's header and preset list say about the preset: after a project is
// reopened, after the loaded preset's file is deleted, right after a save.
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "gui/PresetPanel.h"
#include "plugins/zuv/Processor.h"
#include "plugins/zuv/ui/Editor.h"
#include "support/PlainParameters.h"

using zo::plugins::zuv::Processor;
using zo::plugins::zuv::ui::Editor;

namespace
{
struct ZuvPresets : ::testing::Test
{
    void SetUp() override
    {
        setenv ("LANGUAGE", "en", 1);
        presetsFolder().deleteRecursively();
    }
    void TearDown() override
    {
        presetsFolder().deleteRecursively();
        unsetenv ("LANGUAGE");
    }

    juce::File presetsFolder()
    {
        Processor p;
        return p.getPresetManager().presetsFolder();
    }

    // The header's preset box as the user reads it.
    static juce::String headerText (Editor& editor)
    {
        editor.getHeader().refresh();
        return editor.getHeader().nameBox.getButtonText();
    }

    static juce::MemoryBlock project (Processor& p)
    {
        juce::MemoryBlock state;
        p.getStateInformation (state);
        return state;
    }

    // The rows the list paints as current.
    static juce::StringArray currentRows (Editor& editor)
    {
        auto& panel = editor.getPresetPanel();
        panel.refresh();
        juce::StringArray current;
        auto skin = std::make_unique<zo::gui::PresetListSkin>();
        skin->rowHeight = 24;
        skin->paintRow = [&] (juce::Graphics&, const juce::String& name, bool, bool, bool isCurrent, int, int) {
            if (isCurrent)
                current.add (name);
        };
        panel.setSkin (std::move (skin));
        juce::Image image (juce::Image::ARGB, 200, 24, true);
        juce::Graphics g (image);
        for (int row = 0; row < panel.getNumRows(); ++row)
            panel.paintListBoxItem (row, g, 200, 24, false);
        panel.setSkin (nullptr);
        return current;
    }

    static void clickRow (Editor& editor, const juce::String& name)
    {
        auto& panel = editor.getPresetPanel();
        panel.refresh();
        const int row = panel.getNames().indexOf (name);
        ASSERT_GE (row, 0) << name;
        panel.listBoxItemClicked (row, kittest::mouseAt (panel, {}, {}));
    }

    static void saveTyped (Editor& editor, const juce::String& name)
    {
        auto& panel = editor.getPresetPanel();
        panel.getNameField().setText (name, false);
        panel.getSaveButton().triggerClick();
        kittest::pumpMessages (20);
    }
};
} // namespace

// A project reopened on a factory or a user preset shows that preset, and the
// marker compares against it; a project saved before projects kept their
// preset shows as it always did.
TEST_F (ZuvPresets, AReopenedProjectShowsThePresetItWasOnAndComparesAgainstIt)
{
    struct Case
    {
        const char* preset;
        bool factory;
    };
    for (const auto& c : { Case { "Kick - Bass Space", true }, Case { "Vocal Bed", false } })
    {
        SCOPED_TRACE (c.preset);
        juce::MemoryBlock saved, older;
        juce::String shownBefore;
        {
            Processor first;
            auto editor = std::make_unique<Editor> (first);
            if (! c.factory)
            {
                zuvtest::setPlainValue (first.getStateManager(), "amount", 33.0f);
                saveTyped (*editor, c.preset);
            }
            clickRow (*editor, c.preset);
            shownBefore = headerText (*editor);
            ASSERT_EQ (shownBefore, c.preset);
            saved = project (first);
            // The same project as an older build saved it: no word of the preset.
            auto tree = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
            tree.removeProperty ("presetName", nullptr);
            tree.removeProperty ("presetKind", nullptr);
            juce::MemoryOutputStream out (older, false);
            tree.writeToStream (out);
        }

        Processor reopened;
        reopened.setStateInformation (saved.getData(), (int) saved.getSize());
        auto editor = std::make_unique<Editor> (reopened);
        kittest::pumpMessages (20);
        EXPECT_EQ (headerText (*editor), shownBefore) << "the preset it was on, unmodified";
        EXPECT_EQ (currentRows (*editor), juce::StringArray (c.preset));
        zuvtest::setPlainValue (reopened.getStateManager(), "lowCut", 180.0f);
        EXPECT_EQ (headerText (*editor), shownBefore + " *") << "and a change to it shows";

        Processor fromOlder;
        fromOlder.setStateInformation (older.getData(), (int) older.getSize());
        auto olderEditor = std::make_unique<Editor> (fromOlder);
        EXPECT_EQ (headerText (*olderEditor), "Default *") << "as before: the defaults it was created with";
    }
}

// Deleting the loaded user preset leaves its values in the project only: the
// header says so and no row of the list is the current one.
TEST_F (ZuvPresets, DeletingTheLoadedUserPresetSaysItIsNoLongerStored)
{
    Processor processor;
    auto editor = std::make_unique<Editor> (processor);
    zuvtest::setPlainValue (processor.getStateManager(), "amount", 44.0f);
    saveTyped (*editor, "Vocal Bed");
    clickRow (*editor, "Vocal Bed");
    ASSERT_EQ (headerText (*editor), "Vocal Bed");

    auto& panel = editor->getPresetPanel();
    panel.getList().selectRow (panel.getNames().indexOf ("Vocal Bed"));
    panel.deleteSelected();
    panel.confirm();
    ASSERT_FALSE (processor.getPresetManager().userPresetExists ("Vocal Bed"));
    EXPECT_EQ (headerText (*editor), "Vocal Bed *");
    EXPECT_TRUE (currentRows (*editor).isEmpty()) << "not even Default";
    EXPECT_NEAR (zuvtest::plainValue (processor.getStateManager(), "amount"), 44.0f, 0.01f);

    // Reopened later, the project still says the preset is gone.
    const auto saved = project (processor);
    Processor reopened;
    reopened.setStateInformation (saved.getData(), (int) saved.getSize());
    auto again = std::make_unique<Editor> (reopened);
    EXPECT_EQ (headerText (*again), "Vocal Bed *");
    EXPECT_TRUE (currentRows (*again).isEmpty());
}

// Delete right after Save means the preset just saved; a preset a text
// editor stored as UTF-16 loads.
TEST_F (ZuvPresets, DeleteRightAfterSavingMeansTheSavedPresetAndUtf16FilesLoad)
{
    Processor processor;
    auto editor = std::make_unique<Editor> (processor);
    auto& panel = editor->getPresetPanel();
    saveTyped (*editor, "Just Saved");
    panel.getDeleteButton().triggerClick();
    kittest::pumpMessages (20);
    ASSERT_TRUE (panel.isAsking());
    EXPECT_TRUE (panel.getMessage().contains ("Just Saved")) << panel.getMessage();
    panel.confirm();
    EXPECT_FALSE (processor.getPresetManager().userPresetExists ("Just Saved"));

    const juce::String xml ("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<PARAMS><PARAM id=\"amount\" value=\"61\"/>"
                            "<PARAM id=\"lowCut\" value=\"250\"/></PARAMS>\r\n");
    for (const bool bigEndian : { false, true })
    {
        juce::MemoryOutputStream bytes;
        bytes.writeByte ((char) (bigEndian ? 0xfe : 0xff));
        bytes.writeByte ((char) (bigEndian ? 0xff : 0xfe));
        for (auto p = xml.getCharPointer(); ! p.isEmpty(); ++p)
            bigEndian ? bytes.writeShortBigEndian ((short) *p) : bytes.writeShort ((short) *p);
        const auto file = processor.getPresetManager().fileForPreset ("From Notepad");
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getDataSize()));
        zuvtest::setPlainValue (processor.getStateManager(), "amount", 5.0f);
        clickRow (*editor, "From Notepad");
        EXPECT_EQ (panel.getMessage(), "") << (bigEndian ? "big-endian" : "little-endian");
        EXPECT_NEAR (zuvtest::plainValue (processor.getStateManager(), "amount"), 61.0f, 0.01f);
        EXPECT_NEAR (zuvtest::plainValue (processor.getStateManager(), "lowCut"), 250.0f, 0.5f);
    }
}
