/*
 * Presents a parameter to assistive technology and turns the changes it asks for into parameter
 * edits. The handler gives its value interface and, for a switch, its actions to the JUCE base
 * class at construction. Reads go straight to the parameter, while writes pass through the
 * gestures functions and so are snapped like key presses. Nothing here owns the state manager or
 * the parameter; both must outlive the handler.
 */
#include "gui/ParameterAccessibility.h"

#include "gui/ParameterGestures.h"

namespace zo::gui
{
namespace
{
class ParameterValue : public juce::AccessibilityValueInterface
{
public:
    ParameterValue (core::StateManager& s, juce::RangedAudioParameter& p, std::function<juce::String()> text)
        : state (s), parameter (p), valueText (std::move (text))
    {
    }

    bool isReadOnly() const override { return false; }
    // Normalised, to agree with the 0 to 1 of getRange; plain units appear only in the text.
    double getCurrentValue() const override { return parameter.getValue(); }
    juce::String getCurrentValueAsString() const override { return valueText ? valueText() : parameter.getCurrentValueAsText(); }
    void setValue (double newValue) override { gestures::setAsOneStep (state, parameter, (float) newValue); }
    void setValueAsString (const juce::String& text) override
    {
        // Blank text is dropped instead of being parsed into some value. A decimal comma becomes a
        // point, so " 0,5 " is parsed as "0.5". getValueForText returns a normalised value, which
        // is what setAsOneStep takes.
        if (text.trim().isNotEmpty())
            gestures::setAsOneStep (state, parameter, parameter.getValueForText (text.trim().replaceCharacter (',', '.')));
    }
    AccessibleValueRange getRange() const override { return { { 0.0, 1.0 }, gestures::keyStep }; }

private:
    core::StateManager& state;
    juce::RangedAudioParameter& parameter;
    std::function<juce::String()> valueText;
};

class ParameterHandler : public juce::AccessibilityHandler
{
public:
    ParameterHandler (juce::Component& c, core::StateManager& s, juce::RangedAudioParameter& p,
                      std::function<juce::String()> text, bool isSwitch)
        : juce::AccessibilityHandler (c, isSwitch ? juce::AccessibilityRole::toggleButton : juce::AccessibilityRole::slider,
                                      actionsFor (s, p, isSwitch),
                                      Interfaces { std::make_unique<ParameterValue> (s, p, std::move (text)) }),
          parameter (p), switchLike (isSwitch)
    {
    }

    // A control without a title is announced by its parameter's name, cut to 64 characters.
    juce::String getTitle() const override
    {
        const auto title = getComponent().getTitle();
        return title.isNotEmpty() ? title : parameter.getName (64);
    }

    juce::AccessibleState getCurrentState() const override
    {
        auto state = juce::AccessibilityHandler::getCurrentState();
        if (switchLike)
        {
            // Set while off too, so that a reader can announce "not checked". The 0.5 threshold is
            // the one gestures::toggle uses: 0.5 reads as checked, and a press then sets 0.
            state = state.withCheckable();
            if (parameter.getValue() >= 0.5f)
                state = state.withChecked();
        }
        return state;
    }

private:
    // Static because it runs while the base class is being built, before this class's members
    // exist.
    static juce::AccessibilityActions actionsFor (core::StateManager& s, juce::RangedAudioParameter& p, bool isSwitch)
    {
        juce::AccessibilityActions actions;
        if (isSwitch)
        {
            // Both actions flip, so either request from the platform has the same effect.
            auto flip = [&s, &p] { gestures::toggle (s, p); };
            actions.addAction (juce::AccessibilityActionType::press, flip);
            actions.addAction (juce::AccessibilityActionType::toggle, flip);
        }
        return actions;
    }

    juce::RangedAudioParameter& parameter;
    bool switchLike;
};
} // namespace

std::unique_ptr<juce::AccessibilityHandler> makeParameterAccessibility (juce::Component& control, core::StateManager& state,
                                                                        juce::RangedAudioParameter& parameter,
                                                                        std::function<juce::String()> valueText, bool isSwitch)
{
    return std::make_unique<ParameterHandler> (control, state, parameter, std::move (valueText), isSwitch);
}
} // namespace zo::gui
