/*
 * Draws the product's menus, text buttons, text fields and scroll bars, and builds the theme for
 * its value read-outs. For a menu, JUCE first asks for the size of the items, then has the
 * background and the rows painted, so the insets used for measuring and for drawing belong
 * together and must be changed together. Both steps split an item's text at the same dash and take
 * their fonts from the shared ZuvFonts holder. Buttons and fields choose their colours from the
 * component's state at the moment of painting.
 */
#include "plugins/zuv/ui/ZuvLookAndFeel.h"

#include "gui/Shadows.h"
#include "plugins/zuv/ui/GlassDrawing.h"
#include "plugins/zuv/ui/ZuvPalette.h"

namespace zo::plugins::zuv::ui
{
namespace
{
// The escapes are the UTF-8 bytes of an em dash, with a space on either side. length() counts
// characters, so skipping the dash moves on by 3, not by 5.
const juce::String itemDash = juce::String::fromUTF8 (" \xe2\x80\x94 ");

bool isEnabledWithParent (const juce::Component& c)
{
    const auto* parent = c.getParentComponent();
    return c.isEnabled() && (parent == nullptr || parent->isEnabled());
}
} // namespace

// The typeface is a counted reference, so the theme keeps it alive after the temporary fonts
// holder is gone. The height of 12 asked for there has no effect, as only the typeface is taken
// from the font.
gui::Theme productTheme()
{
    gui::Theme theme;
    theme.chipBox = false;
    theme.valueSize = 19.1f;
    theme.valueWidthScale = 0.9f;
    theme.valueText = juce::Colour (0xfffde7c3u);
    theme.valueGlow = 0.35f;
    theme.valueGlowColour = juce::Colour (0xffe6461eu);
    theme.valueGlowRadius = 5;
    theme.pointer = juce::Colour (0xfff6f6f6u);
    // Parsed once per process by the shared fonts holder.
    theme.valueTypeface = juce::SharedResourcePointer<ZuvFonts>()->font (12.0f).getTypefacePtr();
    return theme;
}

ZuvLookAndFeel::ZuvLookAndFeel (gui::Theme t) : gui::LookAndFeel (std::move (t))
{
    // The alpha of 0xfe matters: JUCE makes a menu window opaque when this colour is opaque, and
    // the margin around the rounded glass has to stay see-through.
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xfe0a0b0du));
    setColour (juce::PopupMenu::textColourId, palette::menuText);
    setColour (juce::PopupMenu::headerTextColourId, palette::orangeLabel);
    setColour (juce::PopupMenu::highlightedTextColourId, palette::white);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, palette::orangeWash);
    // fillTextEditorBackground() paints both the field and its border, so JUCE's own colours for
    // them are cleared.
    for (auto id :
         { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId })
        setColour (id, juce::Colours::transparentBlack);
    setColour (juce::TextEditor::textColourId, palette::warm);
    setColour (juce::TextEditor::highlightColourId, palette::orange.withAlpha ((juce::uint8) 0x57));
    setColour (juce::TextEditor::highlightedTextColourId, palette::white);
    setColour (juce::CaretComponent::caretColourId, palette::orange);
    setColour (juce::ScrollBar::thumbColourId, palette::orange.withAlpha ((juce::uint8) 0x66));
}

bool ZuvLookAndFeel::isTwoLineItem (const juce::String& text) noexcept
{
    // A missing dash gives -1, and a text that starts with the dash has nothing for the upper
    // line, so both count as one-line items.
    return text.indexOf (itemDash) > 0;
}

juce::Font ZuvLookAndFeel::getPopupMenuFont()
{
    return fonts->font (13.0f);
}

void ZuvLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int, int& w, int& h)
{
    if (isSeparator)
    {
        w = 60;
        h = 9;
        return;
    }
    const auto font = getPopupMenuFont();
    if (isTwoLineItem (text))
    {
        const auto dash = text.indexOf (itemDash);
        const float a = font.getStringWidthFloat (text.substring (0, dash));
        const float b = fonts->font (11.5f).getStringWidthFloat (text.substring (dash + itemDash.length()));
        const int m = juce::roundToInt (std::max (a, b));
        // The row is at least 240 wide: a text of 160 gives 216, which is not above the limit, so
        // 240, and one of 161 gives 241. drawPopupMenuItem() spends 76 on insets, gutter and right
        // margin, which leaves the text 4 px to spare.
        w = m + 56 > 216 ? m + 80 : 240;
        h = 42;
        return;
    }
    const int t = juce::roundToInt (font.getStringWidthFloat (text));
    // The same floor for one line: a text of 152 gets 240 and one of 153 gets 241.
    w = t + 64 > 216 ? t + 88 : 240;
    h = 24;
}

void ZuvLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                         const juce::PopupMenu::Options&)
{
    // The 12 px margin is room for the shadow, which would otherwise be cut off at the window's
    // edge. A window of 300 by 200 holds a panel of 276 by 176. The menu border of 18 starts the
    // first row 6 px below the panel's top.
    const juce::Rectangle<float> panel (12.0f, 12.0f, (float) std::max (width - 24, 0), (float) std::max (height - 24, 0));
    juce::Path shape;
    shape.addRoundedRectangle (panel, 9.0f);
    gui::DropShadow ({ juce::Colours::black.withAlpha ((juce::uint8) 0x9e), 14, 0, 4 }).render (g, shape);
    paintGlassPanel (g, panel, 9.0f);
}

void ZuvLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                        bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                        const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour*)
{
    const float x = (float) area.getX(), y = (float) area.getY(), w = (float) area.getWidth(), h = (float) area.getHeight();
    if (isSeparator)
    {
        g.setColour (palette::separator);
        g.fillRect (x + 26.0f, y + h / 2.0f, w < 25.0f ? 0.0f : w - 52.0f, 1.0f);
        return;
    }

    // Rows span the whole window, so 18 px go on each side: 12 for the margin around the glass and
    // 6 inside it. A row 240 wide has a highlight of 204.
    const float m = std::max (w - 36.0f, 0.0f);
    const bool lit = isHighlighted && isActive;
    if (lit)
    {
        g.setColour (palette::orangeWash);
        g.fillRoundedRectangle (x + 18.0f, y + 1.0f, m, h - 2.0f, 5.0f);
    }

    const bool twoLine = isTwoLineItem (text);
    const float gutterWidth = std::min (30.0f, m);
    const juce::Rectangle<float> gutter (x + 18.0f, twoLine ? y + 2.0f : y, gutterWidth, twoLine ? 24.0f : h);
    // In a row 240 wide this leaves 204 - 30 - 10 = 164 for text. The last 10 px also keep the
    // text off the submenu chevron, whose left end lies 9 px from the highlight's right edge.
    auto rest = juce::Rectangle<float> (x + 18.0f + gutterWidth, y, std::max (m - gutterWidth - 10.0f, 0.0f), h);

    // An icon takes the gutter from the tick, so a ticked item with an icon gets no dot.
    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<float> (14.0f, 14.0f).withCentre (gutter.getCentre()),
                          juce::RectanglePlacement::centred, isActive ? 0.8f : 0.35f);
    else if (isTicked)
        paintGlowDot (g, gutter.getCentre(), 2.8f);

    if (hasSubMenu)
    {
        const float k = x + 18.0f + m - 7.0f, c = y + h / 2.0f;
        juce::Path chevron;
        chevron.startNewSubPath (k - 2.0f, c - 4.0f);
        chevron.lineTo (k + 2.0f, c);
        chevron.lineTo (k - 2.0f, c + 4.0f);
        g.setColour (lit ? palette::orange : palette::dimText);
        g.strokePath (chevron, juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The order decides: an inactive item stays dim even under the mouse, and a highlight hides
    // the warm colour of a ticked one.
    const auto colour = ! isActive ? palette::dimText
        : isHighlighted            ? palette::white
        : isTicked                 ? palette::warm
                                   : palette::menuText;
    if (! twoLine)
    {
        // The shortcut is drawn first because its width, plus a gap of 10, is taken off the room
        // for the item's text. Two-line items do not draw it.
        float shortcutWidth = 0.0f;
        if (shortcutKeyText.isNotEmpty())
        {
            const auto shortcutFont = fonts->font (12.5f);
            shortcutWidth = shortcutFont.getStringWidthFloat (shortcutKeyText);
            g.setFont (shortcutFont);
            g.setColour (! isActive ? palette::disabled : palette::warm.withAlpha ((juce::uint8) (isHighlighted ? 0xff : 0xd9)));
            g.drawText (shortcutKeyText, rest, juce::Justification::centredRight, false);
        }
        g.setColour (colour);
        g.setFont (getPopupMenuFont());
        g.drawFittedText (text, rest.withTrimmedRight (shortcutWidth > 0.0f ? shortcutWidth + 10.0f : 0.0f).toNearestInt(),
                          juce::Justification::centredLeft, 1, 0.9f);
        return;
    }

    const auto dash = text.indexOf (itemDash);
    // In the 42 px row asked for above, the upper line takes 19 px from y + 4 and the lower one
    // the 15 px from y + 23 to y + 38.
    const auto top = rest.withY (y + 4.0f).withHeight (std::min (h - 8.0f, 19.0f));
    g.setColour (colour);
    g.setFont (getPopupMenuFont());
    g.drawFittedText (text.substring (0, dash), top.toNearestInt(), juce::Justification::centredLeft, 1, 0.9f);
    g.setColour (lit ? juce::Colours::white.withAlpha ((juce::uint8) 0xc7) : palette::dimText);
    g.setFont (fonts->font (11.5f));
    g.drawFittedText (text.substring (dash + itemDash.length()),
                      rest.withTop (top.getBottom()).withBottom (y + h - 4.0f).toNearestInt(), juce::Justification::centredLeft,
                      1, 0.85f);
}

void ZuvLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                 const juce::String& sectionName)
{
    paintOrangeLabel (g, sectionName,
                      { (float) area.getX() + 28.0f, (float) area.getY() + 4.0f, (float) std::max (area.getWidth() - 52, 0),
                        (float) std::max (area.getHeight() - 4, 0) },
                      10.0f, juce::Justification::centredLeft);
}

void ZuvLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted,
                                           bool down)
{
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    const float e = std::max (h - 1.0f, 0.0f);
    // The half-pixel inset puts the 1 px border stroke on whole pixels instead of smearing it over
    // two.
    const juce::Rectangle<float> face (0.5f, 0.5f, std::max (w - 1.0f, 0.0f), e);
    // Low buttons become capsules: a height of 12 gives a radius of 5.5, and from 15 up it stays
    // at 7.
    const float r = std::min (e / 2.0f, 7.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (down ? 0xff050506u : 0xff14161au), 0.0f, 0.5f,
                                             juce::Colour (0xff08090bu), 0.0f, 0.5f + e, false));
    g.fillRoundedRectangle (face, r);

    const bool enabled = isEnabledWithParent (button);
    // Pressed comes before hovered, since a pressed button is usually hovered as well.
    if (down)
        g.setColour (palette::orange.withAlpha (0.95f));
    else if (enabled && highlighted)
        g.setColour (palette::orange.withAlpha (0.75f));
    else
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (enabled ? 0x33 : 0x12)));
    g.drawRoundedRectangle (face, r, 1.0f);
}

juce::Font ZuvLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return fonts->spacedFont (10.5f);
}

void ZuvLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (! isEnabledWithParent (button) ? palette::disabled : highlighted ? palette::orange : palette::warm);
    g.drawFittedText (button.getButtonText(), 6, 0, button.getWidth() - 12, button.getHeight(), juce::Justification::centred, 1,
                      0.85f);
}

void ZuvLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (juce::Colour (0xff020203u));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 6.0f);
    // The border is drawn here because drawTextEditorOutline() is empty. A read-only field can
    // hold the focus, but does not light up as if it could be typed in.
    const bool focused = editor.hasKeyboardFocus (true) && editor.isEnabled() && ! editor.isReadOnly();
    g.setColour (focused ? palette::orange.withAlpha ((juce::uint8) 0xb2) : juce::Colours::white.withAlpha ((juce::uint8) 0x21));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 6.0f, 1.0f);
}

void ZuvLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height, bool vertical,
                                    int thumbStart, int thumbSize, bool mouseOver, bool mouseDown)
{
    if (thumbSize <= 0)
        return;
    g.setColour (palette::orange.withAlpha (mouseOver || mouseDown ? 0.7f : 0.36f));
    // The thumb is a 3 px line centred across the bar: in a bar 12 wide it starts 4.5 px in. Only
    // the vertical one is shortened, by 2 px at each end.
    if (vertical)
        g.fillRoundedRectangle ((float) x + (float) width / 2.0f - 1.5f, (float) thumbStart + 2.0f, 3.0f,
                                (float) thumbSize - 4.0f, 1.5f);
    else
        g.fillRoundedRectangle ((float) thumbStart, (float) y + (float) height / 2.0f - 1.5f, (float) thumbSize, 3.0f, 1.5f);
}
} // namespace zo::plugins::zuv::ui
