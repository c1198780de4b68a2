/*
 * Ties a control to one parameter at a time: bind fills the state, parameter and attachment
 * together and unbind clears them together, so a non-null attachment means both pointers can be
 * used.
 */
#include "gui/ParameterBinding.h"

namespace zo::gui
{
bool ParameterBinding::bind (core::StateManager& stateManager, const juce::String& parameterId,
                             std::function<void (float)> onChange, bool sendInitialUpdate)
{
    // Released before the lookup, so an unknown id leaves nothing bound, not the previous
    // parameter.
    unbind();
    if (! stateManager.hasParameter (parameterId))
        return false;
    state = &stateManager;
    parameter = &stateManager.getParameter (parameterId);
    attachment = std::make_unique<juce::ParameterAttachment> (*parameter, std::move (onChange));
    if (sendInitialUpdate)
        attachment->sendInitialUpdate();
    return true;
}

void ParameterBinding::unbind()
{
    attachment.reset();
    parameter = nullptr;
    state = nullptr;
}

void ParameterBinding::setAsOneStep (float plainValue)
{
    if (attachment == nullptr)
        return;
    state->beginUndoStep();
    attachment->setValueAsCompleteGesture (plainValue);
    state->syncParameters();
}
} // namespace zo::gui
