// What a ZUV user gets when the host opens the editor.
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "plugins/zuv/Processor.h"

TEST (ZuvEditor, OpensTheKitEditorAtBaseSizeWithAKnobPerParameter)
{
    zo::plugins::zuv::Processor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto* kit = dynamic_cast<zo::gui::GenericEditor*> (editor.get());
    ASSERT_NE (kit, nullptr);
    EXPECT_EQ (kit->getWidth(), 860);
    EXPECT_EQ (kit->getHeight(), 629);
    EXPECT_EQ (kit->getKnobs().size(), 11u);
    for (auto* id : { "amount", "lowCut", "highCut", "engine", "levelRelease" })
        EXPECT_NE (kit->findKnob (id), nullptr) << id;
    EXPECT_EQ (kit->findKnob ("bypass"), nullptr);
    EXPECT_EQ (kit->getHeader().nameBox.getButtonText(), "default");

    // No preset current: stepping loads the first factory preset.
    kit->getHeader().nextButton.triggerClick();
    kittest::pumpMessages (50);
    EXPECT_EQ (processor.getPresetManager().getCurrentPresetName(), "Default");
}
