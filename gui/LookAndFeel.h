/*
 * Overrides drawing and measuring hooks of JUCE's V4 look, so a component whose look resolves to
 * an instance is painted from the theme held here. JUCE makes the calls: font and item-size
 * methods answer while text and menus are laid out, draw methods while they are painted.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/Theme.h"

namespace zo::gui
{
// The kit's drawing of JUCE's standard widgets (menus, buttons, rotary
// sliders, labels, text fields), all from one theme.
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit LookAndFeel (Theme theme);

    // Refers to the member inside this object, so a caller that may outlive the look needs its own
    // copy.
    const Theme& getTheme() const noexcept { return theme; }

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted,
                               bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float proportion, float startAngle,
                           float endAngle, juce::Slider&) override;
    juce::Font getLabelFont (juce::Label&) override;

    juce::Font getPopupMenuFont() override;
    // The last two arguments are outputs. JUCE sizes the menu from them before drawPopupMenuItem
    // runs, so a wider font or padding there has to be allowed for here.
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth,
                                    int& idealHeight) override;
    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height, const juce::PopupMenu::Options&) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& sectionName) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

protected:
    // Held by value, so the Theme given to the constructor need not stay alive.
    Theme theme;
};
} // namespace zo::gui
