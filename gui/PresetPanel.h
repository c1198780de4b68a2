#pragma once

#include <functional>
#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>

#include "core/PresetManager.h"
#include "gui/Theme.h"

namespace zo::gui
{
// What the panel says when it asks before replacing or deleting a preset,
// and when a save or delete failed. "%s" stands for the preset's name.
struct PresetPanelTexts
{
    juce::String replaceQuestion { "Replace \"%s\"?" };
    juce::String deleteQuestion { "Delete \"%s\"?" };
    juce::String confirm { "Yes" }, cancel { "No" };
    juce::String saveFailed { "Could not save \"%s\": the disk may be full or write-protected." };
    juce::String deleteFailed { "Could not delete \"%s\"." };
    juce::String unusableName { "\"%s\" cannot be used as a file name." };
    juce::String factoryName { "\"%s\" is a factory preset: choose another name." };
    juce::String loadMissing { "\"%s\" is gone: the file was moved or deleted." };
    juce::String loadTooLarge { "\"%s\" is too large to be a preset." };
    juce::String loadDamaged { "\"%s\" cannot be loaded: the file is damaged or not a preset." };
};

// A product's own drawing and metrics for the preset panel.
struct PresetListSkin
{
    std::function<void (juce::Graphics&, juce::Rectangle<float>)> paintBackground;
    std::function<void (juce::Graphics&, const juce::String& name, bool isFactory, bool isSelected, bool isCurrent, int width,
                        int height)>
        paintRow;
    juce::String saveText { "Save" }, deleteText { "Delete" };
    juce::String placeholderText { "Preset-Name..." };
    juce::Colour placeholderColour;
    juce::Font font;
    int rowHeight = 24;
    int margin = 10;
    int bottomRowHeight = 30;
    int buttonWidth = 60;
    PresetPanelTexts texts;
};

// The drop-down list of presets: factory presets first, then the user's;
// a click loads one, and below the list a name field saves the current state
// and a button deletes the selected user preset. Replacing or deleting a
// user's preset asks first, in the panel's bottom row (Return confirms,
// Escape cancels); a failure is told there too.
class PresetPanel : public juce::Component, public juce::ListBoxModel, private juce::Timer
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

    // The question or failure shown in the bottom row ("" when none).
    juce::String getMessage() const { return message.isVisible() ? message.getText() : juce::String(); }
    bool isAsking() const noexcept { return pending != Question::none; }
    void confirm();
    void cancel();
    juce::TextButton& getConfirmButton() noexcept { return confirmButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    bool keyPressed (const juce::KeyPress&) override;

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

    enum class Question
    {
        none,
        replace,
        remove
    };
    const PresetPanelTexts& texts() const noexcept { return skin != nullptr ? skin->texts : defaultTexts; }
    void ask (Question question, const juce::String& name);
    void tell (const juce::String& text, const juce::String& name);
    void clearMessage();
    void save (const juce::String& name);
    void remove (const juce::String& name);
    // Rows past the factory presets are the user's files, whatever their names.
    bool isUserRow (int row) const noexcept { return row >= factoryCount && row < names.size(); }
    const juce::String& loadFailureText() const;
    void showBottomRow();
    void timerCallback() override;

    Question pending = Question::none;
    juce::String pendingName;
    PresetPanelTexts defaultTexts;

    core::PresetManager& presets;
    Theme theme;
    juce::StringArray names;
    int factoryCount = 0;
    juce::ListBox list;
    juce::TextEditor nameField;
    juce::TextButton saveButton { "Save" }, deleteButton { "Delete" };
    juce::Label message;
    juce::TextButton confirmButton { "Yes" }, cancelButton { "No" };
    std::unique_ptr<PresetListSkin> skin;
};
} // namespace zo::gui
