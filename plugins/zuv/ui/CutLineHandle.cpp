/*
 * Gives a cut line a component that can take the keyboard focus and tell a screen reader its
 * value, while the mouse passes through it.
 */
#include "plugins/zuv/ui/CutLineHandle.h"

#include "gui/ParameterAccessibility.h"

namespace zo::plugins::zuv::ui
{
CutLineHandle::CutLineHandle (core::StateManager& s, juce::RangedAudioParameter& p) : state (s), parameter (p)
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (true);
}

std::unique_ptr<juce::AccessibilityHandler> CutLineHandle::createAccessibilityHandler()
{
    // Without a valueText callback the parameter's own text is told.
    return gui::makeParameterAccessibility (
        *this, state, parameter, [this] { return valueText ? valueText() : parameter.getCurrentValueAsText(); }, false);
}
} // namespace zo::plugins::zuv::ui
