#include "gui/ParameterMenu.h"

#include "gui/ParameterGestures.h"

namespace zo::gui
{
namespace
{
// Item ids of our own entries (the host's items run their own actions).
constexpr int resetItem = 0x7a0001, typeValueItem = 0x7a0002;

juce::PopupMenu buildParameterMenu (const juce::AudioProcessorEditorHostContext* host, juce::RangedAudioParameter& parameter,
                                    core::StateManager& state, const ParameterMenuTexts& texts, std::function<void()> typeValue)
{
    juce::PopupMenu menu;
    if (host != nullptr)
        if (const auto hostMenu = host->getContextMenuForParameter (&parameter))
            menu = hostMenu->getEquivalentPopupMenu();
    if (menu.containsAnyActiveItems())
        menu.addSeparator();

    // The items hold the state and the parameter, both owned by the
    // processor, which outlives any editor and so any menu of it.
    juce::PopupMenu::Item reset (texts.resetToDefault);
    reset.itemID = resetItem;
    reset.action = [&state, &parameter] { gestures::resetToDefault (state, parameter); };
    menu.addItem (std::move (reset));
    if (typeValue)
    {
        juce::PopupMenu::Item type (texts.typeValue);
        type.itemID = typeValueItem;
        type.action = std::move (typeValue);
        menu.addItem (std::move (type));
    }
    return menu;
}
} // namespace

void showParameterMenu (juce::Component& control, juce::RangedAudioParameter& parameter, core::StateManager& state,
                        const ParameterMenuTexts* texts, std::function<void()> typeValue, juce::Point<int> screenPosition)
{
    auto* editor = control.findParentComponentOfClass<juce::AudioProcessorEditor>();
    // The typed value opens in the control, which may be gone by then.
    std::function<void()> guardedType;
    if (typeValue)
        guardedType = [safe = juce::Component::SafePointer<juce::Component> (&control), typeValue] {
            if (safe != nullptr)
                typeValue();
        };
    auto menu = buildParameterMenu (editor != nullptr ? editor->getHostContext() : nullptr, parameter, state,
                                    texts != nullptr ? *texts : ParameterMenuTexts {}, std::move (guardedType));
    // The control as target gives the menu the editor's look; it opens where
    // the click was.
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (&control)
                            .withTargetScreenArea (juce::Rectangle<int> (screenPosition.x, screenPosition.y, 1, 1))
                            .withMinimumWidth (160));
}
} // namespace zo::gui
