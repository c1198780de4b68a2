// Preset panel and tooltip layer.
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "gui/PresetPanel.h"
#include "gui/TooltipLayer.h"
#include "gui/Typography.h"

using namespace zo::gui;

namespace
{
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
    EXPECT_EQ (panel.getNames(), juce::StringArray ({ "Default", "Loud", "Mix 2", "Mix 10" }));
    EXPECT_EQ (presets.getCurrentPresetName(), "Mix 2");

    processor.setPlain ("amount", 77.0f);
    saveAs ("Mix 10"); // overwrites
    EXPECT_EQ (panel.getNames().size(), 4);
    processor.setPlain ("amount", 1.0f);
    ASSERT_TRUE (presets.loadPreset ("Mix 10"));
    EXPECT_NEAR (processor.plain ("amount"), 77.0f, 0.01f);
}

TEST_F (Panel, DeletesOnlyASelectedUserPreset)
{
    saveAs ("Mine");
    panel.getList().deselectAllRows();
    panel.getDeleteButton().triggerClick();
    kittest::pumpMessages (20);
    EXPECT_TRUE (panel.getNames().contains ("Mine"));

    panel.getList().selectRow (0); // factory
    panel.deleteSelected();
    EXPECT_EQ (panel.getNames().size(), 3);

    panel.getList().selectRow (panel.getNames().indexOf ("Mine"));
    panel.deleteSelected();
    EXPECT_EQ (panel.getNames(), juce::StringArray ({ "Default", "Loud" }));
    EXPECT_FALSE (presets.fileForPreset ("Mine").exists());
}

TEST_F (Panel, ClickingARowLoadsItAndCloses)
{
    int closed = 0;
    panel.onClose = [&] { ++closed; };
    panel.listBoxItemClicked (1, kittest::mouseAt (panel, {}, {}));
    EXPECT_EQ (presets.getCurrentPresetName(), "Loud");
    EXPECT_NEAR (processor.plain ("amount"), 90.0f, 0.01f);
    panel.listBoxItemClicked (7, kittest::mouseAt (panel, {}, {})); // no such row: closes only
    EXPECT_EQ (closed, 2);
}

TEST_F (Panel, SkinSeesDefaultAsCurrentWhenNoPresetIsLoadedAndNarrowPanelsLayOut)
{
    juce::StringArray current;
    auto skin = std::make_unique<PresetListSkin>();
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

    panel.setSkin (nullptr);
    panel.setBounds (0, 0, 15, 8);
    for (auto* c : { (juce::Component*) &panel.getList(), (juce::Component*) &panel.getNameField(),
                     (juce::Component*) &panel.getSaveButton(), (juce::Component*) &panel.getDeleteButton() })
    {
        EXPECT_GE (c->getWidth(), 0);
        EXPECT_EQ (c->getWidth(), 0);
    }
    panel.setBounds (0, 0, 290, 260);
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
    nearBottom.setBounds (100, 600, 40, 20);
    nearRight.setBounds (840, 100, 20, 20);
    parent.addAndMakeVisible (nearBottom);
    parent.addAndMakeVisible (nearRight);
    TooltipLayer layer ({});
    parent.addChildComponent (layer);

    // A text of about 300 px wraps into lines of 240.
    juce::String text;
    while (std::ceil (textFont (11.5f).getStringWidthFloat (text)) < 300.0f)
        text << "word ";
    int lines = 0;
    const auto size = TooltipLayer::sizeForText (text, lines);
    const int t = (int) std::ceil (textFont (11.5f).getStringWidthFloat (text));
    EXPECT_EQ (lines, (t + 8) / 240 + 1);
    EXPECT_EQ (size, juce::Point<int> (240 + 28, lines * 14 + 20));

    layer.target = &nearBottom;
    layer.text = "below or above";
    layer.show();
    ASSERT_TRUE (layer.isVisible());
    EXPECT_LT (layer.getBottom(), nearBottom.getY()); // no room below: above it

    layer.target = &nearRight;
    layer.show();
    EXPECT_EQ (layer.getRight(), 860 - 2);
    EXPECT_EQ (layer.getY(), nearRight.getBottom() + 4);

    layer.target = nullptr; // the control went away: nothing shown anew
    layer.text = "gone";
    layer.show();
    EXPECT_EQ (layer.getShownText(), "below or above");
}
