#pragma once

#include <functional>
#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>

#include "core/PresetManager.h"
#include "gui/Theme.h"

namespace zo::gui
{
// A product's own drawing and metrics for the preset panel.
struct PresetListSkin
{
    std::function<void (juce::Graphics&, juce::Rectangle<float>)> paintBackground;
    std::function<void (juce::Graphics&, const juce::String& name, bool isFactory, bool isSelected, bool isCurrent,
                        int width, int height)>
        paintRow;
    juce::String saveText { "Save" }, deleteText { "Delete" };
    juce::String placeholderText { "Preset-Name..." };
    juce::Colour placeholderColour;
    juce::Font font;
    int rowHeight = 24;
    int margin = 10;
    int bottomRowHeight = 30;
    int buttonWidth = 60;
};

// The drop-down list of presets: factory presets first, then the user's;
// a click loads one, and below the list a name field saves the current state
// and a button deletes the selected user preset.
class PresetPanel : public juce::Component, public juce::ListBoxModel
{
public:
    PresetPanel (core::PresetManager& presets, Theme theme);
    ~PresetPanel() override;

    void setSkin (std::unique_ptr<PresetListSkin> skin);
    void refresh();

    std::function<void()> onClose;

    const juce::StringArray& getNames() const noexcept { return names; }
    juce::ListBox& getList() noexcept { return list; }
    juce::TextEditor& getNameField() noexcept { return nameField; }
    juce::TextButton& getSaveButton() noexcept { return saveButton; }
    juce::TextButton& getDeleteButton() noexcept { return deleteButton; }

    void saveTypedName();
    void deleteSelected();

    int getNumRows() override { return names.size(); }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

private:
    int margin() const noexcept { return skin != nullptr ? skin->margin : 10; }
    int bottomRowHeight() const noexcept { return skin != nullptr ? skin->bottomRowHeight : 30; }
    int buttonWidth() const noexcept { return skin != nullptr ? skin->buttonWidth : 60; }
    void applyTexts();

    core::PresetManager& presets;
    Theme theme;
    juce::StringArray names;
    juce::ListBox list;
    juce::TextEditor nameField;
    juce::TextButton saveButton { "Save" }, deleteButton { "Delete" };
    std::unique_ptr<PresetListSkin> skin;
};
} // namespace zo::gui
