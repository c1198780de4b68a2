/*
 * Draws a round switch and turns clicks and keys into changes of one bound parameter. Input never
 * sets the drawn state directly: mouseUp writes the opposite value through the binding, and the
 * flag that paint reads changes only in the callback given to bind, which also repaints. Press and
 * release share popupClick, so a right-click opens the menu without switching as well.
 */
#include "gui/RoundToggle.h"

#include <cmath>
#include <utility>

#include "gui/ParameterAccessibility.h"
#include "gui/ParameterGestures.h"
#include "gui/ParameterMenu.h"

namespace zo::gui
{
// theme must stay declared before shadow, which is initialised from it once t has been moved from.
RoundToggle::RoundToggle (core::StateManager& state, const juce::String& parameterId, Icon iconKind, Theme t,
                          const juce::String& tooltip)
    : theme (std::move (t)), icon (iconKind), shadow (theme.shadowChip)
{
    const bool bound = binding.bind (state, parameterId, [this] (float value) {
        // Exactly 0.5 counts as off.
        on = value > 0.5f;
        repaint();
    });
    if (! bound)
        setEnabled (false);
    if (tooltip.isNotEmpty())
        setTooltip (tooltip);
    setWantsKeyboardFocus (bound);
}

void RoundToggle::mouseDown (const juce::MouseEvent& e)
{
    // Noted on every press, even when no menu can open, because mouseUp relies on it.
    popupClick = e.mods.isPopupMenu();
    if (popupClick && binding.isBound() && isEnabled())
        showParameterMenu (*this, *binding.getParameter(), *binding.getState(), menuTexts, {}, e.getScreenPosition());
}

bool RoundToggle::keyPressed (const juce::KeyPress& key)
{
    // isBound comes first because the state and parameter pointers are dereferenced after it.
    return binding.isBound() && isEnabled() && gestures::handleSwitchKey (key, *binding.getState(), *binding.getParameter());
}

std::unique_ptr<juce::AccessibilityHandler> RoundToggle::createAccessibilityHandler()
{
    if (! binding.isBound())
        return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::unspecified);
    return makeParameterAccessibility (*this, *binding.getState(), *binding.getParameter(), {}, true);
}

void RoundToggle::mouseUp (const juce::MouseEvent& e)
{
    // The exchange stands first so that each release clears the flag, whatever the other tests
    // give. Releasing outside the bounds cancels the click; the test uses the rectangle, so its
    // corners count too.
    if (std::exchange (popupClick, false) || ! binding.isBound() || ! isEnabled()
        || ! getLocalBounds().contains (e.getPosition()))
        return;
    binding.setAsOneStep (on ? 0.0f : 1.0f);
}

void RoundToggle::paint (juce::Graphics& g)
{
    // Leaves one pixel free at each end of the shorter side: 24 by 24 gives a circle of 22.
    const float e = (float) juce::jmin (getWidth(), getHeight()) - 2.0f;
    if (e <= 0.0f)
        return;
    const float cx = (float) getWidth() * 0.5f, cy = (float) getHeight() * 0.5f;
    juce::Path circle;
    circle.addEllipse (cx - e * 0.5f, cy - e * 0.5f, e, e);
    shadow.render (g, circle);

    if (on)
    {
        g.setColour (icon == Icon::power ? theme.text : theme.accent);
        g.fillPath (circle);
    }
    else
    {
        g.setColour (theme.controlFill);
        g.fillPath (circle);
        g.setColour (isMouseOverOrDragging() && isEnabled() ? theme.textSoft : theme.controlOutline);
        g.drawEllipse (cx - e * 0.5f + 0.5f, cy - e * 0.5f + 0.5f, e - 1.0f, e - 1.0f, 1.2f);
    }

    g.setColour (on ? theme.textOnAccent : theme.textSoft);
    const float s = 0.4f * e;
    const auto box = juce::Rectangle<float> (cx - s * 0.5f, cy - s * 0.5f, s, s);
    const juce::PathStrokeType rounded (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    switch (icon)
    {
        case Icon::power:
        {
            juce::Path arc;
            // Angles run clockwise from the top, so 0.6 to 2 pi - 0.6 leaves a gap of 1.2 radians
            // there for the stem.
            arc.addCentredArc (cx, cy, s * 0.5f, s * 0.5f, 0.0f, 0.6f, 5.683186f, true);
            g.strokePath (arc, rounded);
            juce::Path stem;
            stem.startNewSubPath (cx, box.getY() - 1.0f);
            stem.lineTo (cx, cy - 1.0f);
            g.strokePath (stem, rounded);
            break;
        }
        case Icon::delta:
        {
            juce::Path triangle;
            triangle.addTriangle (cx, box.getY(), box.getRight(), box.getBottom(), box.getX(), box.getBottom());
            g.strokePath (triangle, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved));
            break;
        }
        case Icon::listen:
        {
            const float r = 0.48f * s, acy = cy + 0.16f * s;
            juce::Path band;
            band.addCentredArc (cx, acy, r, r, 0.0f, -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi,
                                true);
            g.strokePath (band, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            // The minimums keep the end pieces visible on small toggles: with e = 22, r is about
            // 4.22 and the width of 2.32 is raised to 2.5.
            const float cw = juce::jmax (0.55f * r, 2.5f), ch = juce::jmax (0.95f * r, 4.0f);
            for (float side : { -1.0f, 1.0f })
                g.fillRoundedRectangle (cx + side * r - cw * 0.5f, acy - 1.0f, cw, ch, 0.4f * cw);
            break;
        }
    }
}
} // namespace zo::gui
