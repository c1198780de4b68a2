/*
 * Paints JUCE buttons, toggles, rotary sliders and popup menus from one Theme. The constructor
 * puts theme colours under JUCE's colour ids for components that look them up themselves, while
 * the draw methods read the theme directly and ignore the colours JUCE hands them. JUCE calls the
 * methods during painting and menu layout, and they keep no state between calls. Menu items are
 * measured and drawn with the same getPopupMenuFont, so the two must stay in step. The rotary
 * drawing also asks whether its slider is a Knob's dial, which decides where the value arc starts.
 */
#include "gui/LookAndFeel.h"

#include <cmath>

#include "gui/Knob.h"
#include "gui/Typography.h"

namespace zo::gui
{
namespace
{
// Scales red, green and blue down by the same factor and leaves alpha alone, so a translucent fill
// stays as translucent. The casts truncate: 255 becomes 245 (from 245.19) and 100 becomes 96.
juce::Colour darkenedForHover (juce::Colour c)
{
    constexpr float factor = 0.9615385f; // 1 / 1.04
    return juce::Colour::fromRGBA ((juce::uint8) (c.getRed() * factor), (juce::uint8) (c.getGreen() * factor),
                                   (juce::uint8) (c.getBlue() * factor), c.getAlpha());
}
} // namespace

LookAndFeel::LookAndFeel (Theme t) : theme (std::move (t))
{
    // The parameter t has been moved from by now, so the colours must come from the member.
    // Changing a button or popup menu id here does not alter what the draw methods below paint, as
    // they take their colours from theme.
    setColour (juce::Label::textColourId, theme.textSoft);
    setColour (juce::TextButton::buttonColourId, theme.controlFill);
    setColour (juce::TextButton::buttonOnColourId, theme.accentSoft);
    setColour (juce::TextButton::textColourOffId, theme.text);
    setColour (juce::TextButton::textColourOnId, theme.text);
    setColour (juce::TextEditor::backgroundColourId, theme.controlFill);
    setColour (juce::TextEditor::textColourId, theme.text);
    setColour (juce::TextEditor::outlineColourId, theme.controlOutline);
    setColour (juce::TextEditor::focusedOutlineColourId, theme.accent);
    setColour (juce::TextEditor::highlightColourId, theme.accentSoft);
    setColour (juce::CaretComponent::caretColourId, theme.text);
    setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::PopupMenu::backgroundColourId, theme.controlFill);
    setColour (juce::PopupMenu::textColourId, theme.text);
    setColour (juce::PopupMenu::headerTextColourId, theme.text);
    setColour (juce::PopupMenu::highlightedTextColourId, theme.text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, theme.accentSoft);
    setColour (juce::ScrollBar::thumbColourId, theme.hairline);
    setColour (juce::Slider::textBoxTextColourId, theme.text);
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The text grows with the button up to 14: a height of 20 gives 11.6, and from about 25 on the
    // cap holds.
    return labelFont (juce::jmin ((float) buttonHeight * 0.58f, 14.0f));
}

void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted, bool down)
{
    // The half-pixel inset puts the centre of the 1 px outline on pixel centres, so it stays sharp
    // and inside the component. The radius is half the inset height, which makes the ends full
    // semicircles.
    const auto area = juce::Rectangle<float> (0.5f, 0.5f, (float) button.getWidth() - 1.0f, (float) button.getHeight() - 1.0f);
    const float radius = ((float) button.getHeight() - 1.0f) / 2.0f;
    // A button that is on returns here, so it shows neither hover nor press and gets no outline.
    if (button.getToggleState())
    {
        g.setColour (theme.accentFill);
        g.fillRoundedRectangle (area, radius);
        return;
    }
    // Pressed wins over hovered: the darkening applies only while the mouse is over the button and
    // not down.
    auto fill = down ? theme.accentSoft : theme.controlFill;
    if (highlighted && ! down)
        fill = darkenedForHover (fill);
    g.setColour (fill);
    g.fillRoundedRectangle (area, radius);
    g.setColour (theme.controlOutline);
    g.drawRoundedRectangle (area, radius, 1.0f);
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));
    // The toggle state is tested first, so a disabled button that is on keeps the on-accent text
    // colour instead of the dim one.
    g.setColour (button.getToggleState() ? theme.textOnAccent : button.isEnabled() ? theme.text : theme.textDim);
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, false);
}

void LookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    const bool on = button.getToggleState();
    if (on)
    {
        g.setColour (theme.accentFill);
        g.fillRoundedRectangle ({ 1.0f, 1.0f, w - 2.0f, h - 2.0f }, (h - 2.0f) / 2.0f);
    }
    else
    {
        g.setColour (theme.controlFill);
        g.fillRoundedRectangle ({ 1.0f, 1.0f, w - 2.0f, h - 2.0f }, (h - 2.0f) / 2.0f);
        g.setColour (highlighted ? theme.textSoft : theme.controlOutline);
        // Inset by 1.5, the 1.2 px stroke covers 0.9 to 2.1 px from the edge and so straddles the
        // rim of the fill, which begins at 1.
        g.drawRoundedRectangle ({ 1.5f, 1.5f, w - 3.0f, h - 3.0f }, (h - 2.0f) / 2.0f, 1.2f);
    }
    g.setFont (labelFont (juce::jmin ((h - 2.0f) * 0.55f, 13.0f)));
    g.setColour (on ? theme.textOnAccent : theme.text);
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, false);
}

void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float proportion, float startAngle,
                                    float endAngle, juce::Slider& slider)
{
    const auto area = juce::Rectangle<int> (x, y, width, height).reduced (6).toFloat();
    // The inset leaves room for the stroke's width and round caps. A 64 by 64 area shrinks to 52,
    // giving a radius of 26 - 4 = 22; the floor of 1 keeps the radius positive in tiny bounds.
    const float radius = juce::jmax (1.0f, juce::jmin (area.getWidth(), area.getHeight()) / 2.0f - 4.0f);
    const auto centre = area.getCentre();
    const juce::PathStrokeType stroke (theme.arcWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path trackArc;
    trackArc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, startAngle, endAngle, true);
    g.setColour (theme.track);
    g.strokePath (trackArc, stroke);

    // A bipolar control (pan) grows its arc from twelve o'clock to either side.
    const float angle = startAngle + proportion * (endAngle - startAngle);
    // Sliders that are not a Knob's dial give null here and are drawn from startAngle.
    const auto* knobDial = dynamic_cast<const Knob::SilentSlider*> (&slider);
    // JUCE measures these angles clockwise from twelve o'clock, so two pi is the top on the second
    // turn. It suits Knob's range of 1.25 pi to 2.75 pi, whose middle is exactly two pi; a range
    // that does not contain two pi would put the origin off the track.
    const float origin = knobDial != nullptr && knobDial->bipolar ? juce::MathConstants<float>::twoPi : startAngle;
    juce::Path valueArc;
    // Left of centre the angle lies below the origin, so the two are sorted. With Knob's range,
    // proportion 0.25 gives 1.625 pi and the arc runs from there to two pi.
    valueArc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, std::min (origin, angle), std::max (origin, angle), true);
    g.setColour (theme.accent);
    g.strokePath (valueArc, stroke);
}

juce::Font LookAndFeel::getLabelFont (juce::Label& label)
{
    // Only the height of the label's own font survives; typeface and style come from textFont.
    return textFont (label.getFont().getHeight());
}

juce::Font LookAndFeel::getPopupMenuFont()
{
    return labelFont (12.5f);
}

void LookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardHeight, int& idealWidth,
                                             int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = 7;
        return;
    }
    auto font = getPopupMenuFont();
    // Shrinks the font until 1.3 times its height fits the standard height: 13 allows a font of
    // 10. A standard height of zero or less means no limit.
    if (standardHeight > 0 && font.getHeight() > (float) standardHeight / 1.3f)
        font.setHeight ((float) standardHeight / 1.3f);
    const int height = standardHeight > 0 ? standardHeight : juce::roundToInt (font.getHeight() * 1.3f);
    // Rows have a fixed height; the computed height only pads the width. With a font height of
    // 12.5 and no standard height it is 16, so the padding is 2 * 16 + 24 = 56 and texts up to 134
    // px wide share the minimum of 190.
    idealHeight = 22;
    idealWidth = juce::jmax (190, font.getStringWidth (text) + 2 * height + 24);
}

void LookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height, const juce::PopupMenu::Options&)
{
    g.setColour (theme.controlFill);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, theme.radiusPanel);
    g.setColour (theme.hairline);
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, theme.radiusPanel, 1.0f);
}

void LookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                              const juce::String& sectionName)
{
    g.setFont (labelFont (10.5f));
    g.setColour (theme.textSoft);
    g.drawText (sectionName.toLowerCase(), area.getX() + 14, area.getY() + 3, area.getWidth() - 28, area.getHeight() - 3,
                juce::Justification::centredLeft, false);
}

void LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                     bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                     const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour*)
{
    if (isSeparator)
    {
        g.setColour (theme.hairline);
        g.fillRect (area.getX() + 12, area.getCentreY(), area.getWidth() - 24, 1);
        return;
    }
    auto box = juce::Rectangle<int> (area.getX() + 6, area.getY() + 1, area.getWidth() - 12, area.getHeight() - 2);
    // An inactive item gets no highlight even under the mouse, so it does not look clickable.
    if (isHighlighted && isActive)
    {
        g.setColour (theme.accentSoft);
        g.fillRoundedRectangle (box.toFloat(), theme.radiusSmall);
    }
    const auto colour = isActive ? theme.text : theme.textDim;
    g.setColour (colour);
    g.setFont (getPopupMenuFont());

    // The row is carved up from both ends, and each cut shortens what the text gets. For an area
    // 190 wide at x 0, the box spans 6 to 184, the gutter 16 to 32 and the text starts at 36. The
    // gutter is cut with or without an icon or tick, so the texts line up; an icon takes
    // precedence over a tick.
    auto rest = box.withTrimmedLeft (10);
    const auto gutter = rest.removeFromLeft (16);
    if (icon != nullptr)
        icon->drawWithin (g, gutter.toFloat().withSizeKeepingCentre (14.0f, 14.0f), juce::RectanglePlacement::centred, 1.0f);
    else if (isTicked)
        g.fillEllipse (gutter.toFloat().withSizeKeepingCentre (6.0f, 6.0f));
    rest.removeFromLeft (4);

    if (hasSubMenu)
    {
        // Must come off before the text is drawn, so that neither text nor shortcut runs under the
        // arrow.
        const auto chevron = rest.removeFromRight (12);
        const float right = (float) chevron.getX(), centre = (float) chevron.getCentreY();
        juce::Path p;
        p.startNewSubPath (right + 3.0f, centre - 4.0f);
        p.lineTo (right + 8.0f, centre);
        p.lineTo (right + 3.0f, centre + 4.0f);
        g.strokePath (p, juce::PathStrokeType (1.0f));
    }
    g.drawText (text, rest, juce::Justification::centredLeft, false);
    if (shortcutKeyText.isNotEmpty())
    {
        g.setFont (labelFont (11.5f));
        g.setColour (theme.textSoft);
        g.drawText (shortcutKeyText, rest, juce::Justification::centredRight, false);
    }
}
} // namespace zo::gui
