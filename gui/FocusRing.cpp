/*
 * Draws a focus ring on a layer stretched over its parent, around the control that has the
 * keyboard focus. keyboardUsed and mouseUsed flip one flag, and focus changes arrive from the
 * desktop; these and placeRing all lead to refresh, which decides whether and where the ring
 * shows. paint then uses the shape that refresh left in ring and round.
 */
#include "gui/FocusRing.h"

#include <algorithm>

namespace zo::gui
{
namespace
{
constexpr float ringGap = 3.0f;
constexpr float ringWidth = 1.5f;
} // namespace

FocusRing::FocusRing()
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
    setAccessible (false);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

FocusRing::~FocusRing()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void FocusRing::setColour (juce::Colour newColour)
{
    colour = newColour;
    repaint();
}

void FocusRing::keyboardUsed()
{
    if (! keyboardMode)
    {
        keyboardMode = true;
        refresh();
    }
}

void FocusRing::mouseUsed()
{
    if (keyboardMode)
    {
        keyboardMode = false;
        refresh();
    }
}

juce::Component* FocusRing::ringedControl() const
{
    return isVisible() ? target.getComponent() : nullptr;
}

void FocusRing::globalFocusChanged (juce::Component*)
{
    refresh();
}

void FocusRing::refresh()
{
    auto* area = getParentComponent();
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    const bool ours = area != nullptr && focused != nullptr && area->isParentOf (focused) && focused->isShowing()
        && dynamic_cast<juce::TextEditor*> (focused) == nullptr;
    if (! keyboardMode || ! ours)
    {
        target = nullptr;
        setVisible (false);
        return;
    }
    target = focused;
    const auto* outline = dynamic_cast<const FocusOutline*> (focused);
    auto local = outline != nullptr ? outline->focusArea() : focused->getLocalBounds().toFloat();
    round = outline != nullptr && outline->focusIsRound();
    // A placed entry is read last and so overrides both the control's outline and its plain
    // bounds.
    for (const auto& p : placed)
        if (p.component == focused)
        {
            local = p.area;
            round = p.round;
        }
    ring = area->getLocalArea (focused, local).expanded (ringGap);
    // Covering the parent from its origin makes the parent's coordinates the ring's own, so paint
    // can use ring as it is.
    setBounds (area->getLocalBounds());
    toFront (false);
    setVisible (true);
    repaint();
}

void FocusRing::placeRing (juce::Component& component, juce::Rectangle<float> area, bool isRound)
{
    // Drops the old entry for this component and those of deleted ones, so a component has at most
    // one.
    placed.erase (std::remove_if (placed.begin(), placed.end(),
                                  [&component] (const Placed& p) { return p.component == nullptr || p.component == &component; }),
                  placed.end());
    placed.push_back ({ &component, area, isRound });
    refresh();
}

void FocusRing::paint (juce::Graphics& g)
{
    if (target == nullptr)
        return;
    g.setColour (colour);
    // A stroke is centred on its path, so taking off half its width keeps its outer edge on ring.
    const auto r = ring.reduced (ringWidth * 0.5f);
    if (round)
        g.drawEllipse (
            r.withSizeKeepingCentre (juce::jmin (r.getWidth(), r.getHeight()), juce::jmin (r.getWidth(), r.getHeight())),
            ringWidth);
    else
        g.drawRoundedRectangle (r, 4.0f, ringWidth);
}
} // namespace zo::gui
