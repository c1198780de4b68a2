#pragma once

#include <functional>
#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/StateManager.h"
#include "gui/ParameterBinding.h"
#include "gui/ParameterMenu.h"
#include "gui/Shadows.h"
#include "gui/Theme.h"

namespace zo::gui
{
// Shows one parameter's value and changes it: drag vertically (220 px for the
// whole range, 900 px with Shift), double-click for the default, click to type.
// A drag, a reset and a typed value are one undo step each.
class ValueChip : public juce::Component, public juce::SettableTooltipClient, private juce::TextEditor::Listener
{
public:
    // The words of its right-click menu; they must outlive it.
    void setMenuTexts (const ParameterMenuTexts* texts) noexcept { menuTexts = texts; }
    static constexpr int dragThreshold = 3;
    static constexpr float dragPixels = 220.0f;
    static constexpr float fineDragPixels = 900.0f;

    ValueChip (core::StateManager& state, const juce::String& parameterId, Theme theme, const juce::String& tooltip);
    ~ValueChip() override;

    // Turns the parameter's text into the shown text (e.g. a decimal comma).
    std::function<juce::String (const juce::String&)> displayFilter;
    // Typed text equal to the text the editor opened with is not applied.
    bool commitOnlyChanged = false;

    // A right-click (the owner opens the parameter's menu).
    std::function<void (const juce::MouseEvent&)> onPopupMenu;

    juce::String shownText() const;
    // Opens the field to type a value into.
    void startTyping() { openEditor(); }
    bool isEditing() const noexcept { return editor != nullptr; }
    juce::TextEditor* getEditor() const noexcept { return editor.get(); }
    void commitEditor (bool apply);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    const ParameterMenuTexts* menuTexts = nullptr;
    void textEditorReturnKeyPressed (juce::TextEditor&) override { commitEditor (true); }
    void textEditorFocusLost (juce::TextEditor&) override { commitEditor (true); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override { commitEditor (false); }
    void openEditor();
    void beginStep();
    float snappedValue (float normalised) const;
    juce::Font digitFont() const;

    Theme theme;
    DropShadow boxShadow;
    DropShadow glowShadow;
    juce::Path glyphPath;
    juce::String glyphText;
    float glyphHeight = 0.0f;
    juce::Rectangle<float> glyphBounds;
    ParameterBinding binding;
    std::unique_ptr<juce::TextEditor> editor;
    juce::String editText;
    float value = 0.0f;
    float dragStart = 0.0f;
    bool dragging = false;
    bool highlighted = false;
    bool popupClick = false;
};
} // namespace zo::gui
