/*
 * Shows a text box beside a control and removes it after a delay. pointAt only records the control
 * and its text, show sizes and places the box, and hide starts the countdown. One timer serves
 * both directions, with hiding deciding what its callback does.
 */
#include "gui/TooltipLayer.h"

#include <cmath>

#include "gui/Typography.h"

namespace zo::gui
{
juce::String tooltipOf (juce::Component* component)
{
    auto* client = dynamic_cast<juce::TooltipClient*> (component);
    return client != nullptr ? client->getTooltip() : juce::String();
}

TooltipLayer::TooltipLayer (Theme t) : theme (std::move (t)), shadow (theme.shadowTooltip)
{
    setInterceptsMouseClicks (false, false);
    setAlwaysOnTop (true);
    setVisible (false);
}

juce::Point<int> TooltipLayer::sizeForText (const juce::String& text, int& lines)
{
    const int t = (int) std::ceil (textFont (11.5f).getStringWidthFloat (text));
    const int c = juce::jmin (t + 8, 240);
    // Whole division plus one: a text 500 wide gives 508 / 240 + 1 = 3 lines and a box of 268 by
    // 62.
    lines = juce::jmax (1, (t + 8) / juce::jmax (c, 1) + 1);
    return { c + 28, lines * 14 + 20 };
}

void TooltipLayer::timerCallback()
{
    stopTimer();
    if (hiding)
        setVisible (false);
    else
        show();
}

void TooltipLayer::pointAt (juce::Component* control, const juce::String& tipText)
{
    target = control;
    text = tipText;
    hiding = false;
}

void TooltipLayer::hide()
{
    // shownText is kept, so the box still paints its words during the delay.
    target = nullptr;
    hiding = true;
    startTimer (hideDelayMs);
}

void TooltipLayer::show()
{
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
    {
        // A held button postpones showing; the timer leads back here while hiding stays false.
        startTimer (heldButtonRetryMs);
        return;
    }
    stopTimer();
    auto* parent = getParentComponent();
    if (target == nullptr || text.isEmpty() || parent == nullptr)
        return;

    shownText = text;
    const auto size = sizeForText (shownText, lineCount);
    const auto targetBounds = parent->getLocalArea (target->getParentComponent(), target->getBounds());

    int x = targetBounds.getCentreX() - size.x / 2;
    x = x > 1 ? juce::jlimit (2, juce::jmax (2, parent->getWidth() - size.x - 2), x) : 2;
    int y = targetBounds.getBottom() + 4;
    // Moves above the control when there is no room below: with a parent 300 high, a control from
    // 270 to 290 and a box of 48, 294 + 48 exceeds 298, so y becomes 218.
    if (y + size.y > parent->getHeight() - 2)
        y = juce::jmax (2, targetBounds.getY() - size.y - 4);

    setBounds (x, y, size.x, size.y);
    setVisible (true);
    toFront (false);
    repaint();
}

void TooltipLayer::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    juce::Path box;
    box.addRoundedRectangle (6.0f, 6.0f, w - 12.0f, h - 12.0f, theme.radiusPanel);
    shadow.render (g, box);
    g.setColour (theme.controlFill);
    g.fillPath (box);
    g.setColour (theme.controlOutline);
    g.drawRoundedRectangle (6.5f, 6.5f, w - 13.0f, h - 13.0f, theme.radiusPanel, 1.0f);

    g.setColour (theme.textSoft);
    g.setFont (textFont (11.5f));
    // The insets match the 28 and 20 that sizeForText adds around the text.
    g.drawFittedText (shownText, juce::Rectangle<int> (14, 10, getWidth() - 28, getHeight() - 20),
                      juce::Justification::centredLeft, lineCount < 4 ? 3 : lineCount, 1.0f); // wrap, never squash
}
} // namespace zo::gui
