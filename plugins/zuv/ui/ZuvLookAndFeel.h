#pragma once

#include "gui/LookAndFeel.h"
#include "plugins/zuv/ui/ZuvFonts.h"

namespace zo::plugins::zuv::ui
{
// The kit's default theme with the product's value read-outs: no chip box,
// warm glowing digits in the regular Inter cut.
gui::Theme productTheme();

// Dark glass menus, buttons, text fields and scroll bars with orange accents.
class ZuvLookAndFeel : public gui::LookAndFeel
{
public:
    explicit ZuvLookAndFeel (gui::Theme theme);

    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth,
                                    int& idealHeight) override;
    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height, const juce::PopupMenu::Options&) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& sectionName) override;
    int getMenuWindowFlags() override { return 0; }
    int getPopupMenuBorderSizeWithOptions (const juce::PopupMenu::Options&) override { return 18; }

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted,
                               bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) override { }

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool vertical, int thumbStart,
                        int thumbSize, bool mouseOver, bool mouseDown) override;

    // Menu items whose text holds " — " are drawn on two lines: the part
    // before the dash, and the part after it smaller underneath.
    static bool isTwoLineItem (const juce::String& text) noexcept;

private:
    juce::SharedResourcePointer<ZuvFonts> fonts;
};
} // namespace zo::plugins::zuv::ui
