/*
 * Draws one parameter's value as text and turns drags, clicks and typed text into parameter
 * changes. A change reported by the binding triggers a repaint, and the text is then read afresh
 * from the parameter. A drag holds one gesture open from the threshold until mouseUp, while a
 * reset or a typed value is a complete gesture; each calls beginStep first and sends its value
 * through snappedValue. A click without a drag opens a child TextEditor, which commitEditor takes
 * down again.
 */
#include "gui/ValueChip.h"

#include <cmath>
#include <utility>

#include "gui/ParameterMenu.h"
#include "gui/Typography.h"

namespace zo::gui
{
namespace
{
ShadowSpec glowSpec (const Theme& theme)
{
    auto colour = Theme::orElse (theme.valueGlowColour, theme.valueColour());
    // The glow strength scales the colour's own alpha: alpha 200 with valueGlow 0.5 gives 100.
    const auto alpha = juce::jmin (255, juce::roundToInt (colour.getAlpha() * juce::jlimit (0.0f, 1.0f, theme.valueGlow)));
    return { colour.withAlpha ((juce::uint8) alpha), theme.valueGlowRadius, 0, 0 };
}
} // namespace

ValueChip::ValueChip (core::StateManager& state, const juce::String& parameterId, Theme t, const juce::String& tooltip)
    : theme (std::move (t)), boxShadow (theme.shadowChip), glowShadow (glowSpec (theme))
{
    const bool bound = binding.bind (state, parameterId, [this] (float newValue) {
        value = newValue;
        repaint();
    });
    // An unbound chip stays visible but shows no text, and its mouse handlers return before they
    // touch the parameter.
    if (! bound)
        setEnabled (false);
    if (tooltip.isNotEmpty())
        setTooltip (tooltip);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

ValueChip::~ValueChip()
{
    if (editor != nullptr)
    {
        // The chip is registered with the editor in two roles; both end here, before the members
        // are destroyed, so the editor's teardown cannot call back into the chip.
        editor->removeListener (this);
        editor->removeMouseListener (this);
    }
}

juce::String ValueChip::shownText() const
{
    if (! binding.isBound())
        return {};
    const auto text = binding.getParameter()->getCurrentValueAsText();
    return displayFilter ? displayFilter (text) : text;
}

// Takes a 0..1 position and returns a value in the parameter's own units, which is what the
// attachment is given. The clamp comes first, so a drag past either end stays at that end.
float ValueChip::snappedValue (float normalised) const
{
    const auto& range = binding.getParameter()->getNormalisableRange();
    return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)));
}

// Earlier edits are flushed into their own step before a new one opens, so
// the step that follows holds this edit alone.
void ValueChip::beginStep()
{
    binding.getState()->syncParameters();
    binding.getState()->startNewTransaction();
}

void ValueChip::mouseDown (const juce::MouseEvent& e)
{
    // Clicks inside the open editor also arrive here, through addMouseListener; the eventComponent
    // test leaves them to the editor.
    if (! binding.isBound() || e.eventComponent != this)
        return;
    // Remembered until mouseUp, so that a menu click can neither start a drag nor open the editor.
    popupClick = e.mods.isPopupMenu();
    if (popupClick)
    {
        if (onPopupMenu)
            onPopupMenu (e);
        else
            showParameterMenu (
                *this, *binding.getParameter(), *binding.getState(), menuTexts, [this] { openEditor(); }, e.getScreenPosition());
        return;
    }
    dragStart = binding.getParameter()->getValue();
    dragging = false;
}

void ValueChip::mouseDrag (const juce::MouseEvent& e)
{
    if (! binding.isBound() || e.eventComponent != this || popupClick)
        return;
    if (! dragging)
    {
        // Up to 3 px of movement still counts as a click. The undo step and the gesture open once,
        // on the first move beyond that.
        if (juce::roundToInt (e.getDistanceFromDragStart()) <= dragThreshold)
            return;
        dragging = highlighted = true;
        beginStep();
        binding.getAttachment()->beginGesture();
        repaint();
    }
    const float dy = (float) e.getDistanceFromDragStartY();
    const float k = e.mods.isShiftDown() ? fineDragPixels : dragPixels;
    // Measured from the value at mouseDown rather than from the last snapped one, so small moves
    // are not lost to rounding on a stepped range. From 0.5, moving up 55 px gives 0.5 + 55 / 220
    // = 0.75, or about 0.56 with Shift.
    binding.getAttachment()->setValueAsPartOfGesture (snappedValue (dragStart - dy / k));
}

void ValueChip::mouseUp (const juce::MouseEvent& e)
{
    // The popup flag is cleared as it is read, so the release of a menu click ends here.
    if (! binding.isBound() || e.eventComponent != this || std::exchange (popupClick, false))
        return;
    if (dragging)
    {
        binding.getAttachment()->endGesture();
        dragging = highlighted = false;
        repaint();
    }
    else if (getLocalBounds().contains (e.getPosition()) && e.getNumberOfClicks() < 2)
    {
        // The click count test above keeps the second release of a double-click from opening the
        // editor again after a reset.
        openEditor();
    }
}

void ValueChip::mouseDoubleClick (const juce::MouseEvent& e)
{
    // There is no eventComponent test here, because the double-click may land on the editor
    // covering the chip.
    if (! binding.isBound() || e.mods.isPopupMenu())
        return;
    // The first click of the pair opened the editor (which then received the
    // second click, passed on to us): close it unapplied.
    commitEditor (false);
    beginStep();
    binding.getAttachment()->setValueAsCompleteGesture (snappedValue (binding.getParameter()->getDefaultValue()));
}

void ValueChip::openEditor()
{
    if (editor != nullptr)
        return;
    editor = std::make_unique<juce::TextEditor>();
    editor->setJustification (juce::Justification::centred);
    editor->setFont (textFont (12.0f));
    // Kept so that commitOnlyChanged can tell an untouched field from an edited one.
    editText = shownText();
    editor->setText (editText, false);
    editor->applyFontToAllText (textFont (12.0f));
    editor->addListener (this);
    editor->addMouseListener (this, false); // a double-click on it still resets
    addAndMakeVisible (*editor);
    // The chip's own size has not changed, so nothing else would give the new editor its bounds.
    resized();
    editor->grabKeyboardFocus();
    editor->selectAll();
    repaint();
}

void ValueChip::commitEditor (bool apply)
{
    if (editor == nullptr)
        return;
    auto text = editor->getText();
    // Unhooked before removal, since losing the focus would otherwise call commitEditor (true)
    // from within and apply text that Escape meant to drop.
    editor->removeListener (this);
    editor->removeMouseListener (this);
    removeChildComponent (editor.get());
    // The editor may be the caller (its own key or focus handler): delete it later.
    juce::MessageManager::callAsync ([doomed = std::shared_ptr<juce::TextEditor> (editor.release())] {});

    if (apply && (! commitOnlyChanged || text != editText) && binding.isBound() && text.trim().isNotEmpty())
    {
        // The filter may have shown a decimal comma, so a typed "1,5" is parsed as "1.5".
        if (displayFilter)
            text = text.replaceCharacter (',', '.');
        // getValueForText gives a 0..1 position, which snappedValue turns back into the
        // parameter's units.
        const float normalised = binding.getParameter()->getValueForText (text.trim());
        beginStep();
        binding.getAttachment()->setValueAsCompleteGesture (snappedValue (normalised));
    }
    repaint();
}

void ValueChip::resized()
{
    if (editor != nullptr)
        editor->setBounds (2, 2, getWidth() - 4, getHeight() - 4);
}

juce::Font ValueChip::digitFont() const
{
    // A theme typeface is used at exactly valueSize. The text face is also limited by the chip's
    // height: 20 px allows at most 0.68 * 18 = 12.24.
    if (theme.valueTypeface != nullptr)
        return juce::Font (theme.valueTypeface).withHeight (theme.valueSize).withHorizontalScale (theme.valueWidthScale);
    return textFont (juce::jmin (theme.valueSize, 0.68f * ((float) getHeight() - 2.0f)));
}

void ValueChip::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    if (theme.chipBox)
    {
        // chipRadius is a fraction of the inner height, so 0.5 gives fully round ends: 10 px on a
        // chip 22 px high.
        const float radius = juce::jlimit (0.0f, 0.5f, theme.chipRadius) * (h - 2.0f);
        juce::Path box;
        box.addRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, radius);
        boxShadow.render (g, box);
        g.setColour (theme.controlFill);
        g.fillPath (box);
        if (highlighted)
            g.setColour (theme.ringValue.withAlpha ((juce::uint8) 0xe6));
        else
            g.setColour (theme.controlOutline);
        g.drawRoundedRectangle (1.5f, 1.5f, w - 3.0f, h - 3.0f, radius, highlighted ? 1.4f : 1.0f);
    }
    if (editor != nullptr && binding.isBound())
        return;

    const auto text = shownText();
    const auto font = digitFont();
    const auto area = juce::Rectangle<float> (1.0f, 1.0f, w - 2.0f, h - 2.0f);
    if (theme.valueGlow > 0.0f && text.isNotEmpty())
    {
        // Glyph outlines are rebuilt only when the text, the font height or the area changes;
        // other repaints reuse the cached path.
        if (text != glyphText || std::abs (font.getHeight() - glyphHeight) > 0.01f || area != glyphBounds)
        {
            juce::GlyphArrangement glyphs;
            glyphs.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                  juce::Justification::centred, 1);
            glyphPath.clear();
            glyphs.createPath (glyphPath);
            glyphText = text;
            glyphHeight = font.getHeight();
            glyphBounds = area;
        }
        glowShadow.render (g, glyphPath);
    }
    g.setColour (theme.valueColour());
    g.setFont (font);
    g.drawText (text, area, juce::Justification::centred, false);
}
} // namespace zo::gui
