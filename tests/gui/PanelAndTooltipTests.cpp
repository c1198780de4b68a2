// Preset panel and tooltip layer.
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "gui/PresetPanel.h"
#include "gui/TooltipLayer.h"
#include "gui/Typography.h"

using namespace zo::gui;

namespace
{
// The fixture for the preset panel. Its tests write real files to one presets folder, so the
// folder is emptied before and after each test. The panel is built before SetUp() runs, hence the
// refresh() once the folder is empty.
struct Panel : ::testing::Test
{
    kittest::TestProcessor processor;
    zo::core::PresetManager& presets = processor.getPresetManager();
    PresetPanel panel { presets, {} };

    void SetUp() override
    {
        presets.presetsFolder().deleteRecursively();
        panel.setBounds (0, 0, 290, 260);
        panel.refresh();
    }
    void TearDown() override { presets.presetsFolder().deleteRecursively(); }

    // Saves the way a user would, through the name field and the button. The click is posted, so
    // the messages are pumped before the caller looks at the result.
    void saveAs (const juce::String& name)
    {
        panel.getNameField().setText (name, false);
        panel.getSaveButton().triggerClick();
        kittest::pumpMessages (20);
    }
};
} // namespace

TEST_F (Panel, SavesUnderTheTypedNameInSortedPlaceAndIgnoresBlankNames)
{
    EXPECT_EQ (panel.getNames(), juce::StringArray ({ "Default", "Loud" }));
    saveAs ("   ");
    EXPECT_EQ (panel.getNames().size(), 2);
    saveAs ("Mix 10");
    saveAs (" Mix 2 ");
    // Factory presets come first, then the user's in natural order: 2 before 10, where a plain
    // text comparison would put "Mix 10" first. The blanks around " Mix 2 " are gone.
    EXPECT_EQ (panel.getNames(), juce::StringArray ({ "Default", "Loud", "Mix 2", "Mix 10" }));
    EXPECT_EQ (presets.getCurrentPresetName(), "Mix 2");

    processor.setPlain ("amount", 77.0f);
    EXPECT_EQ (panel.getNames().size(), 4);
}

TEST_F (Panel, ReplacingOrDeletingAUserPresetAsksOnceReturnConfirmsEscapeCancels)
{
    processor.setPlain ("amount", 20.0f);
    // The slash cannot be part of a file name and is dropped, so "Kick/Snare" and "KickSnare" mean
    // the same file. The steps below use both spellings.
    saveAs ("Kick/Snare");
    EXPECT_FALSE (panel.isAsking()) << "a new name is saved at once";
    ASSERT_TRUE (presets.userPresetExists ("KickSnare"));

    struct Step
    {
        const char* what;
        std::function<void()> ask;
        juce::String question;
        int answer; // a key code
        float amountAfter;
        bool fileAfter;
    };
    // The steps build on each other. The file starts with amount 20; the escaped replace leaves
    // 20, the confirmed one writes 60, the escaped delete keeps that file and the last step
    // removes it.
    const Step steps[] = {
        { "replace, escaped", [&] { saveAs ("Kick/Snare"); }, "Replace \"KickSnare\"?", juce::KeyPress::escapeKey, 20.0f, true },
        { "replace, confirmed", [&] { saveAs ("KickSnare"); }, "Replace \"KickSnare\"?", juce::KeyPress::returnKey, 60.0f, true },
        { "delete, escaped", [&] { panel.deleteSelected(); }, "Delete \"KickSnare\"?", juce::KeyPress::escapeKey, 60.0f, true },
        { "delete, confirmed", [&] { panel.deleteSelected(); }, "Delete \"KickSnare\"?", juce::KeyPress::returnKey, 60.0f,
          false },
    };
    for (const auto& step : steps)
    {
        // The live amount is 60 before each question, so a file that still reads 20 proves that
        // nothing was written. The row is selected because deleteSelected() works on the
        // selection.
        processor.setPlain ("amount", 60.0f);
        panel.getList().selectRow (panel.getNames().indexOf ("KickSnare"));
        step.ask();
        ASSERT_TRUE (panel.isAsking()) << step.what;
        EXPECT_EQ (panel.getMessage(), step.question) << step.what;
        EXPECT_TRUE (panel.getConfirmButton().isVisible() && ! panel.getSaveButton().isVisible()) << step.what;
        EXPECT_TRUE (presets.userPresetExists ("KickSnare")) << step.what << ": nothing happens before the answer";
        EXPECT_TRUE (panel.keyPressed (juce::KeyPress (step.answer)));
        EXPECT_FALSE (panel.isAsking()) << step.what;
        EXPECT_EQ (presets.userPresetExists ("KickSnare"), step.fileAfter) << step.what;
        if (step.fileAfter)
        {
            // Moves the amount away from both 20 and 60, so the value read next can only come from
            // the loaded file.
            processor.setPlain ("amount", 1.0f);
            ASSERT_TRUE (presets.loadPreset ("KickSnare"));
            EXPECT_NEAR (processor.plain ("amount"), step.amountAfter, 0.01f) << step.what;
        }
    }
}

TEST_F (Panel, AFailedSaveIsToldInThePanelAndTheOldFileStays)
{
    // Nothing usable is left of this name, and the message quotes it as typed.
    saveAs ("/\\:*?");
    EXPECT_EQ (panel.getMessage(), "\"/\\:*?\" cannot be used as a file name.");

    // A file where the presets folder belongs: nothing can be written there.
    presets.presetsFolder().deleteRecursively();
    ASSERT_TRUE (presets.presetsFolder().replaceWithText ("in the way"));
    saveAs ("Mine");
    EXPECT_EQ (panel.getMessage(), "Could not save \"Mine\": the disk may be full or write-protected.");
    // The failed save must leave what was there untouched, here the text of the blocking file.
    EXPECT_EQ (presets.presetsFolder().loadFileAsString(), "in the way");
    presets.presetsFolder().deleteFile();
}

TEST_F (Panel, DeletesOnlyASelectedUserPreset)
{
    saveAs ("Mine");
    // With no row selected, the delete button has nothing to act on and "Mine" stays.
    panel.getList().deselectAllRows();
    panel.getDeleteButton().triggerClick();
    kittest::pumpMessages (20);
    EXPECT_TRUE (panel.getNames().contains ("Mine"));

    // Deleting with a factory row selected changes nothing: two factory presets and "Mine" still
    // make 3.
    panel.getList().selectRow (0); // factory
    panel.deleteSelected();
    EXPECT_EQ (panel.getNames().size(), 3);

    panel.getList().selectRow (panel.getNames().indexOf ("Mine"));
    panel.deleteSelected();
    panel.confirm();
    EXPECT_EQ (panel.getNames(), juce::StringArray ({ "Default", "Loud" }));
    EXPECT_FALSE (presets.fileForPreset ("Mine").exists());
}

TEST_F (Panel, ClickingARowLoadsItAndCloses)
{
    int closed = 0;
    panel.onClose = [&] { ++closed; };
    // The row callback is called directly: row 1 is "Loud", whose amount is 90. Both clicks close
    // the panel, so the count ends at 2.
    panel.listBoxItemClicked (1, kittest::mouseAt (panel, {}, {}));
    EXPECT_EQ (presets.getCurrentPresetName(), "Loud");
    EXPECT_NEAR (processor.plain ("amount"), 90.0f, 0.01f);
    panel.listBoxItemClicked (7, kittest::mouseAt (panel, {}, {})); // no such row: closes only
    EXPECT_EQ (closed, 2);
}

TEST_F (Panel, AFactoryNameIsRefusedAndAnOlderFileOfThatNameIsTheUsersOwnRow)
{
    processor.setPlain ("amount", 33.0f);
    // Names are compared after trimming and without regard to case, so " LOUD " still meets
    // "Loud".
    for (const char* name : { "Default", "loud", " LOUD " })
    {
        saveAs (name);
        EXPECT_TRUE (panel.getMessage().contains ("is a factory preset")) << name << ": " << panel.getMessage();
    }
    EXPECT_EQ (panel.getNames(), juce::StringArray ({ "Default", "Loud" })) << "no user row hides behind a factory name";
    EXPECT_FALSE (presets.userPresetExists ("Default"));

    // A file saved by an older build under a factory name: its row is the
    // user's, loads the user's file and can be deleted.
    ASSERT_TRUE (presets.presetsFolder().createDirectory());
    ASSERT_TRUE (presets.fileForPreset ("Default").replaceWithText ("<PARAMS><PARAM id=\"amount\" value=\"12\"/></PARAMS>"));
    panel.refresh();
    // Two rows now carry the same name, so a row is known by its position and not its name: row 0
    // loads the factory's 50, row 2 the file's 12.
    ASSERT_EQ (panel.getNames(), juce::StringArray ({ "Default", "Loud", "Default" }));
    panel.listBoxItemClicked (2, kittest::mouseAt (panel, {}, {}));
    EXPECT_NEAR (processor.plain ("amount"), 12.0f, 0.01f) << "the user's row loads the user's file";
    panel.listBoxItemClicked (0, kittest::mouseAt (panel, {}, {}));
    EXPECT_NEAR (processor.plain ("amount"), 50.0f, 0.01f) << "the factory row the factory preset";

    panel.getList().selectRow (2);
    panel.deleteSelected();
    panel.confirm();
    EXPECT_FALSE (presets.fileForPreset ("Default").exists());
    EXPECT_EQ (panel.getNames(), juce::StringArray ({ "Default", "Loud" }));
}

TEST_F (Panel, APresetThatCannotBeLoadedSaysWhyAndTheListStaysOpen)
{
    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> make;
        const char* says;
    };
    // The "Huge" file is well-formed, so only its size can be at fault: 70000 comments of 16
    // characters make 1120000 characters. "Gone" needs no damage here; the loop deletes its file.
    const Case cases[] = {
        { "Doctype",
          [] (const juce::File& f) { f.replaceWithText ("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"b\">]><PARAMS/>"); },
          "damaged or not a preset" },
        { "Broken", [] (const juce::File& f) { f.replaceWithText ("<PARAMS><PARAM"); }, "damaged or not a preset" },
        { "Huge",
          [] (const juce::File& f) {
              f.replaceWithText ("<PARAMS>" + juce::String::repeatedString ("<!-- padding -->", 70000) + "</PARAMS>");
          },
          "too large" },
        { "Gone", [] (const juce::File&) {}, "is gone" },
    };
    int closed = 0;
    panel.onClose = [&] { ++closed; };
    ASSERT_TRUE (presets.presetsFolder().createDirectory());
    for (const auto& c : cases)
    {
        const auto file = presets.fileForPreset (c.name);
        // A plain file is written and listed first and damaged only afterwards, so the row exists
        // and the failure arises when it is clicked.
        file.replaceWithText ("<PARAMS/>");
        panel.refresh();
        c.make (file);
        if (juce::String (c.name) == "Gone")
            file.deleteFile();
        panel.listBoxItemClicked (panel.getNames().indexOf (c.name), kittest::mouseAt (panel, {}, {}));
        EXPECT_TRUE (panel.getMessage().contains (c.says)) << c.name << ": " << panel.getMessage();
        EXPECT_TRUE (panel.getMessage().contains (c.name)) << c.name;
        EXPECT_EQ (closed, 0) << c.name << ": the list stays open to say so";
    }
}

TEST_F (Panel, SkinSeesDefaultAsCurrentWhenNoPresetIsLoadedAndNarrowPanelsLayOut)
{
    juce::StringArray current;
    auto skin = std::make_unique<PresetListSkin>();
    // Notes the names that the panel marks as current while painting; the snapshot below triggers
    // these calls.
    skin->paintRow = [&] (juce::Graphics&, const juce::String& name, bool, bool, bool isCurrent, int, int) {
        if (isCurrent)
            current.add (name);
    };
    skin->rowHeight = 30;
    skin->saveText = "Sichern";
    panel.setSkin (std::move (skin));
    EXPECT_EQ (panel.getList().getRowHeight(), 30);
    EXPECT_EQ (panel.getSaveButton().getButtonText(), "Sichern");
    (void) panel.createComponentSnapshot (panel.getLocalBounds());
    EXPECT_EQ (current, juce::StringArray ({ "Default" }));

    // Removes the skin, whose callback refers to the local list of names.
    panel.setSkin (nullptr);
    // The panel is narrower than its two margins of 10, so widths must stop at 0 and not turn
    // negative.
    panel.setBounds (0, 0, 15, 8);
    // The casts give the four different pointer types one common type, which the braced list
    // needs.
    for (auto* c : { (juce::Component*) &panel.getList(), (juce::Component*) &panel.getNameField(),
                     (juce::Component*) &panel.getSaveButton(), (juce::Component*) &panel.getDeleteButton() })
    {
        EXPECT_GE (c->getWidth(), 0);
        EXPECT_EQ (c->getWidth(), 0);
    }
    panel.setBounds (0, 0, 290, 260);
    // From the right: margin 10, delete 60, gap 6, save 60, gap 6, and the name field takes the
    // remaining 138. The list ends at 10 + 204 = 214, 6 above that row.
    EXPECT_EQ (panel.getDeleteButton().getBounds(), juce::Rectangle<int> (220, 220, 60, 30));
    EXPECT_EQ (panel.getSaveButton().getBounds(), juce::Rectangle<int> (154, 220, 60, 30));
    EXPECT_EQ (panel.getNameField().getBounds(), juce::Rectangle<int> (10, 220, 138, 30));
    EXPECT_EQ (panel.getList().getBounds(), juce::Rectangle<int> (10, 10, 270, 204));
}

TEST (Tooltip, WrapsLongTextsAndPlacesItselfInsideTheParent)
{
    juce::Component parent;
    parent.setBounds (0, 0, 860, 629);
    juce::Component nearBottom, nearRight;
    // The first control ends at 620 in a parent 629 high, leaving 9 px below it; the second
    // touches the right edge. Each forces one of the placement rules.
    nearBottom.setBounds (100, 600, 40, 20);
    nearRight.setBounds (840, 100, 20, 20);
    parent.addAndMakeVisible (nearBottom);
    parent.addAndMakeVisible (nearRight);
    TooltipLayer layer ({});
    parent.addChildComponent (layer);

    // A text of about 300 px wraps into lines of 240.
    juce::String text;
    // Text widths depend on the font, so words are added until the text is just wide enough and
    // the expected line count is worked out from the measured width.
    while (std::ceil (textFont (11.5f).getStringWidthFloat (text)) < 300.0f)
        text << "word ";
    int lines = 0;
    const auto size = TooltipLayer::sizeForText (text, lines);
    const int t = (int) std::ceil (textFont (11.5f).getStringWidthFloat (text));
    // With a width of 300 this is 308 / 240 + 1 = 2 lines in whole numbers, and so a box of 268 by
    // 48.
    EXPECT_EQ (lines, (t + 8) / 240 + 1);
    EXPECT_EQ (size, juce::Point<int> (240 + 28, lines * 14 + 20));

    layer.pointAt (&nearBottom, "below or above");
    layer.show();
    ASSERT_TRUE (layer.isVisible());
    EXPECT_LT (layer.getBottom(), nearBottom.getY()); // no room below: above it

    layer.pointAt (&nearRight, "below or above");
    layer.show();
    // Centred on the control it would stick out, so it is held 2 px inside the parent, ending at
    // 858. There is room below, so its top is 120 + 4 = 124.
    EXPECT_EQ (layer.getRight(), 860 - 2);
    EXPECT_EQ (layer.getY(), nearRight.getBottom() + 4);

    layer.pointAt (nullptr, "gone"); // the control went away: nothing shown anew
    layer.show();
    EXPECT_EQ (layer.getShownText(), "below or above");
}
