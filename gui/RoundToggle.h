#pragma once

#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/StateManager.h"
#include "gui/ParameterBinding.h"
#include "gui/ParameterMenu.h"
#include "gui/FocusRing.h"
#include "gui/Shadows.h"
#include "gui/Theme.h"

namespace zo::gui
{
// A circular on/off button for a switch parameter, with a vector icon. Each
// click is one undo step; without its parameter the toggle is disabled.
// Space or Return flips it, Delete resets it, a right-click opens the
// parameter's menu.
class RoundToggle : public juce::Component, public juce::SettableTooltipClient, public FocusOutline
{
public:
    // The words of its right-click menu; they must outlive it.
    void setMenuTexts (const ParameterMenuTexts* texts) noexcept { menuTexts = texts; }
    enum class Icon
    {
        power = 0,
        delta = 1,
        listen = 2
    };

    RoundToggle (core::StateManager& state, const juce::String& parameterId, Icon icon, Theme theme, const juce::String& tooltip);

    bool isOn() const noexcept { return on; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    juce::Rectangle<float> focusArea() const override { return getLocalBounds().toFloat().reduced (1.0f); }
    bool focusIsRound() const override { return true; }
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void paint (juce::Graphics&) override;

private:
    const ParameterMenuTexts* menuTexts = nullptr;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    Theme theme;
    Icon icon;
    DropShadow shadow;
    ParameterBinding binding;
    bool on = false;
    bool popupClick = false;
};
} // namespace zo::gui
