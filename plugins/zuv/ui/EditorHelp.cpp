// The editor's help: the long help text of whatever the pointer rests on,
// shown in the spectrum view's status line.
#include <algorithm>

#include "plugins/zuv/ui/Editor.h"

namespace zo::plugins::zuv::ui
{
void Editor::buildHelpTargets()
{
    const auto field = [this] (const char8_t* i18n::Table::*member) {
        return [this, member] { return fromField (texts->*member); };
    };
    helpTargets = {
        { amountKnob.get(),
          [this] { return fromField (shownEngine() == Engine::level ? texts->amountHelpLevel : texts->amountHelpShape); } },
        { lowCutKnob.get(), field (&i18n::Table::lowCutHelp) },
        { highCutKnob.get(), field (&i18n::Table::highCutHelp) },
        { freezeButton.get(), field (&i18n::Table::freezeHelp) },
        { spectrum.get(), field (&i18n::Table::spectrumHelp) },
        { attackKnob.get(), field (&i18n::Table::attackHelpShape) },
        { releaseKnob.get(), field (&i18n::Table::releaseHelp) },
        { levelAttackKnob.get(), field (&i18n::Table::attackHelpLevel) },
        { levelReleaseKnob.get(), field (&i18n::Table::releaseHelp) },
        { panKnob.get(), field (&i18n::Table::panHelp) },
        { auditionButton.get(), field (&i18n::Table::scAuditionHelp) },
        { deltaButton.get(), field (&i18n::Table::deltaHelp) },
        { smoothKnob.get(), field (&i18n::Table::smoothHelp) },
        { &smoothCover, field (&i18n::Table::smoothCoverHelp) },
        { modeButton.get(),
          [this] { return fromField (modeButton->isLit() ? texts->modeHelpMidSide : texts->modeHelpLeftRight); } },
        { advancedButton.get(), field (&i18n::Table::advancedHelp) },
        { bypassButton.get(), field (&i18n::Table::bypassHelp) },
    };
}

juce::String Editor::headerHelpText (const juce::Button& button) const
{
    const auto name = button.getName();
    if (name == "undo")
        return fromField (texts->undoHelp);
    if (name == "redo")
        return fromField (texts->redoHelp);
    if (name == "help")
        return fromField (texts->helpButtonHelp);
    if (name == "settings")
        return fromField (texts->settingsHelp);
    const auto text = button.getButtonText();
    if (text == "<")
        return fromField (texts->previousPresetHelp);
    if (text == ">")
        return fromField (texts->nextPresetHelp);
    if (text == "a" || text == "b")
        return fromField (texts->slotsHelp);
    return fromField (texts->presetBoxHelp);
}

juce::String Editor::helpTextFor (const juce::Component* under) const
{
    if (under == nullptr || (under != this && ! isParentOf (under)))
        return {};
    const juce::Button* firstButton = nullptr;
    for (auto* c = under; c != nullptr; c = c->getParentComponent())
    {
        const auto target =
            std::find_if (helpTargets.begin(), helpTargets.end(), [c] (const HelpTarget& t) { return t.component == c; });
        if (target != helpTargets.end())
            return target->text();
        if (firstButton == nullptr)
            firstButton = dynamic_cast<const juce::Button*> (c);
        if (c == &header)
            return firstButton != nullptr ? headerHelpText (*firstButton) : juce::String();
        if (c == this)
            break;
    }
    return {};
}

void Editor::updateHelpText()
{
    auto text = helpTextFor (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse());
    const bool helpMode = tooltips.helpMode;
    if (text.isEmpty() && helpMode)
        text = fromField (texts->introHelp);
    spectrum->setHelpText (text, helpMode);
    applySpectrumHint (false);
}

void Editor::applySpectrumHint (bool forced)
{
    const bool helpMode = tooltips.helpMode;
    if (! forced && helpMode == lastHelpMode)
        return;
    lastHelpMode = helpMode;
    if (helpMode)
        spectrum->getProperties().set ("zoTooltip", fromField (texts->spectrumTip));
    else
        spectrum->getProperties().remove ("zoTooltip");
}
} // namespace zo::plugins::zuv::ui
