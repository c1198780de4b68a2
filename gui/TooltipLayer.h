#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/Shadows.h"
#include "gui/Theme.h"
#include "gui/Translations.h"

namespace zo::gui
{
// A control's tooltip is JUCE's: the control is a juce::TooltipClient
// (buttons and sliders are; the kit's own controls are settable ones).
// Empty for anything else.
juce::String tooltipOf (juce::Component* component);

// The editor's own tooltip: shows a control's tooltip text below it (or
// above it near the bottom edge). The editor shell decides when; the layer
// sizes, places and draws itself.
class TooltipLayer : public juce::Component, public juce::Timer
{
public:
    static constexpr int firstShowDelayMs = 350;
    static constexpr int hideDelayMs = 120;
    static constexpr int heldButtonRetryMs = 200;

    explicit TooltipLayer (Theme theme);

    void paint (juce::Graphics&) override;
    void timerCallback() override;

    void show();
    void hide();
    // Points the tip at a control with its text (already in the shown
    // language); a later show() or the first-show timer puts it up.
    void pointAt (juce::Component* control, const juce::String& tipText);

    void setLanguage (i18n::Lang lang) noexcept { language = lang; }
    i18n::Lang getLanguage() const noexcept { return language; }
    void setHelpMode (bool on) noexcept { helpMode = on; }
    bool isHelpMode() const noexcept { return helpMode; }

    // The size a text needs: (c + 28) x (lines * 14 + 20), c the wrap width.
    static juce::Point<int> sizeForText (const juce::String& text, int& lineCount);

    // What the tip points at and will say, and what it says now.
    juce::Component* getTarget() const noexcept { return target.getComponent(); }
    const juce::String& getText() const noexcept { return text; }
    bool isHiding() const noexcept { return hiding; }
    const juce::String& getShownText() const noexcept { return shownText; }
    int getLineCount() const noexcept { return lineCount; }

private:
    juce::Component::SafePointer<juce::Component> target;
    juce::String text;
    bool hiding = false;
    bool helpMode = false;
    i18n::Lang language = i18n::Lang::english;

    Theme theme;
    DropShadow shadow;
    juce::String shownText;
    int lineCount = 1;
};
} // namespace zo::gui
