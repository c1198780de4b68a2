// The editor's help: the long help text of whatever the pointer rests on,
// shown in the spectrum view's status line.
#include <algorithm>

#include "plugins/zuv/ui/Editor.h"

namespace zo::plugins::zuv::ui
{
// Finds the help text for whatever the pointer rests on and hands it to the spectrum view.
// buildHelpTargets pairs components with functions that look up their text when called, so a
// change of language, engine or key state shows without rebuilding the list. The spectrum's frame
// callback runs updateHelpText, which has helpTextFor climb from the hovered component to the
// nearest one with a target; other header buttons get theirs from headerHelpText. The targets keep
// plain pointers, so the spectrum and the plate's controls must exist before the list is built.
void Editor::buildHelpTargets()
{
    const auto field = [this] (TextField member) { return [this, member] { return fromField (texts->*member); }; };
    helpTargets = { { spectrum.get(), field (&i18n::Table::spectrumHelp) } };
    for (auto& control : plateControls)
    {
        const auto& row = *control.row;
        auto* component = &control.component();
        switch (row.helpBy)
        {
            case HelpBy::fixed: helpTargets.push_back ({ component, field (row.help) }); break;
            case HelpBy::engine:
                helpTargets.push_back (
                    { component, [this, &row] { return fromField (texts->*row.helpByEngine.with (shownEngine())); } });
                break;
            case HelpBy::lit:
                helpTargets.push_back ({ component, [this, &row, key = control.key.get()] {
                                            return fromField (texts->*(key->isLit() ? row.helpOther : row.help));
                                        } });
                break;
        }
        if (row.coverHelp != nullptr)
            helpTargets.push_back ({ &inactiveCover, field (row.coverHelp) });
    }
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
    // Also the fallback for a header button that matched neither by name nor by text.
    return fromField (texts->presetBoxHelp);
}

juce::String Editor::helpTextFor (const juce::Component* under) const
{
    // isParentOf is false for the editor itself, hence the separate test; a component of another
    // window gives no text.
    if (under == nullptr || (under != this && ! isParentOf (under)))
        return {};
    const juce::Button* firstButton = nullptr;
    for (auto* c = under; c != nullptr; c = c->getParentComponent())
    {
        // Tested before the header check below, so a component inside the header that has its own
        // target keeps that text.
        const auto target =
            std::find_if (helpTargets.begin(), helpTargets.end(), [c] (const HelpTarget& t) { return t.component == c; });
        if (target != helpTargets.end())
            return target->text();
        // Remembers the innermost button on the way up, as the pointer may rest on a child of it.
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
    const bool helpMode = tooltips.isHelpMode();
    if (text.isEmpty() && helpMode)
        text = fromField (texts->introHelp);
    spectrum->setHelpText (text, helpMode);
    applySpectrumHint (false);
}

void Editor::applySpectrumHint (bool forced)
{
    const bool helpMode = tooltips.isHelpMode();
    // This runs on every frame, so the tooltip is only touched when the help mode flips; forced
    // gets past that when the wording changes but the mode does not.
    if (! forced && helpMode == lastHelpMode)
        return;
    lastHelpMode = helpMode;
    spectrum->setTooltip (helpMode ? fromField (texts->spectrumTip) : juce::String());
}
} // namespace zo::plugins::zuv::ui
