/*
 * Turns key presses and menu commands into parameter edits. The key handlers pick a normalised
 * target, by nudging, flipping or taking the default, and pass it to setAsOneStep, where the value
 * is made legal and written. They return whether they used the key, so that an unused one can
 * travel on to other components.
 */
#include "gui/ParameterGestures.h"

#include <cmath>

namespace zo::gui::gestures
{
namespace
{
bool isResetKey (const juce::KeyPress& key)
{
    return key.isKeyCode (juce::KeyPress::deleteKey) || key.isKeyCode (juce::KeyPress::backspaceKey);
}

// Keys with these modifiers are left for shortcuts. Shift is absent because it selects the fine
// step.
bool hasCommandModifier (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return mods.isCommandDown() || mods.isCtrlDown() || mods.isAltDown();
}

// The normalised value one arrow press away (direction +1 or -1).
float nudged (const juce::RangedAudioParameter& parameter, int direction, bool fine)
{
    const auto& range = parameter.getNormalisableRange();
    const float now = parameter.getValue();
    // On a linear range 0 to 4 with interval 1, at plain 2 (0.5), one press up wants 0.51, plain
    // 2.04, which snaps back to 2. The fallback below then tries 2 + 1 = 3 and returns 0.75. At
    // plain 4 it tries 5, which snaps to 4, so the value stays at the end. An interval of 0 means
    // no steps, and no fallback.
    const float wanted = juce::jlimit (0.0f, 1.0f, now + (float) direction * (fine ? fineKeyStep : keyStep));
    const float plain = range.snapToLegalValue (range.convertFrom0to1 (wanted));
    float next = range.convertTo0to1 (plain);
    // Snapping can land back on the current value (a choice, a coarse step):
    // go one legal step further instead.
    if (std::abs (next - now) < 1.0e-6f && range.interval > 0.0f)
        next = range.convertTo0to1 (range.snapToLegalValue (range.convertFrom0to1 (now) + (float) direction * range.interval));
    return juce::jlimit (0.0f, 1.0f, next);
}
} // namespace

void setAsOneStep (core::StateManager& state, juce::RangedAudioParameter& parameter, float normalised)
{
    // Legal steps are defined in plain units, hence the round trip: on 0 to 4 with interval 1, 0.6
    // becomes 2.4, snaps to 2 and is written as 0.5.
    const auto& range = parameter.getNormalisableRange();
    const float snapped =
        range.convertTo0to1 (range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised))));
    // Earlier edits are flushed into their own step first.
    state.syncParameters();
    state.startNewTransaction();
    // Begin and end must stay paired around the write, so that the host sees one finished touch.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (snapped);
    parameter.endChangeGesture();
}

void resetToDefault (core::StateManager& state, juce::RangedAudioParameter& parameter)
{
    setAsOneStep (state, parameter, parameter.getDefaultValue());
}

void toggle (core::StateManager& state, juce::RangedAudioParameter& parameter)
{
    // Exactly 0.5 counts as on and goes to 0.
    setAsOneStep (state, parameter, parameter.getValue() >= 0.5f ? 0.0f : 1.0f);
}

bool handleValueKey (const juce::KeyPress& key, core::StateManager& state, juce::RangedAudioParameter& parameter,
                     const std::function<float (float)>& limit)
{
    if (hasCommandModifier (key))
        return false;
    if (isResetKey (key))
    {
        resetToDefault (state, parameter);
        return true;
    }
    int direction = 0;
    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::rightKey))
        direction = 1;
    else if (key.isKeyCode (juce::KeyPress::downKey) || key.isKeyCode (juce::KeyPress::leftKey))
        direction = -1;
    if (direction == 0)
        return false;
    const float next = nudged (parameter, direction, key.getModifiers().isShiftDown());
    // The limit receives the nudged value, already snapped; its answer is clamped and snapped
    // again by setAsOneStep. The key counts as used even when the value cannot move further.
    setAsOneStep (state, parameter, limit ? limit (next) : next);
    return true;
}

bool handleSwitchKey (const juce::KeyPress& key, core::StateManager& state, juce::RangedAudioParameter& parameter)
{
    if (hasCommandModifier (key))
        return false;
    if (isResetKey (key))
    {
        resetToDefault (state, parameter);
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::spaceKey) || key.isKeyCode (juce::KeyPress::returnKey))
    {
        toggle (state, parameter);
        return true;
    }
    return false;
}
} // namespace zo::gui::gestures
