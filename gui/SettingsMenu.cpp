#include "gui/SettingsMenu.h"

#include <cmath>

#include "core/WebAddress.h"

namespace zo::gui::settingsMenu
{
namespace
{
// The small icons beside the web-site and support items.
std::unique_ptr<juce::Drawable> globeIcon (juce::Colour colour)
{
    juce::Path p;
    p.addEllipse (1.0f, 1.0f, 12.0f, 12.0f);
    p.addEllipse (4.5f, 1.0f, 5.0f, 12.0f);
    p.startNewSubPath (1.0f, 7.0f);
    p.lineTo (13.0f, 7.0f);
    auto icon = std::make_unique<juce::DrawablePath>();
    icon->setPath (p);
    icon->setFill (juce::Colours::transparentBlack);
    icon->setStrokeFill (colour);
    icon->setStrokeType (juce::PathStrokeType (1.1f));
    return icon;
}

std::unique_ptr<juce::Drawable> envelopeIcon (juce::Colour colour)
{
    juce::Path p;
    p.addRoundedRectangle (1.0f, 3.0f, 12.0f, 8.5f, 1.5f);
    p.startNewSubPath (1.5f, 3.8f);
    p.lineTo (7.0f, 8.0f);
    p.lineTo (12.5f, 3.8f);
    auto icon = std::make_unique<juce::DrawablePath>();
    icon->setPath (p);
    icon->setFill (juce::Colours::transparentBlack);
    icon->setStrokeFill (colour);
    icon->setStrokeType (juce::PathStrokeType (1.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return icon;
}

} // namespace

bool isCurrentSize (float scale, int percent) noexcept
{
    return std::abs (scale - (float) percent / 100.0f) < 0.04f;
}

juce::String latencyText (const juce::String& latencyWord, const juce::String& samplesWord, int latencySamples, double sampleRate)
{
    auto text = latencyWord + ": " + juce::String (latencySamples) + " " + samplesWord;
    if (sampleRate > 0.0)
        text << "  (" << juce::String ((double) latencySamples * 1000.0 / sampleRate, 2) << " ms)";
    return text;
}

juce::PopupMenu::Item webSiteItem (const juce::String& address, juce::Colour iconColour)
{
    juce::PopupMenu::Item item (address.fromFirstOccurrenceOf ("://", false, false));
    item.image = globeIcon (iconColour);
    item.action = [address] { core::openAddress (address); };
    return item;
}

juce::PopupMenu::Item supportItem (const juce::String& label, const juce::String& email, juce::Colour iconColour)
{
    juce::PopupMenu::Item item (label + ": " + email);
    item.image = envelopeIcon (iconColour);
    item.action = [email] { core::openAddress ("mailto:" + email); };
    return item;
}

namespace
{
juce::PopupMenu::Item choiceItem (const Choice& choice, int index)
{
    juce::PopupMenu::Item item (choice.items[index]);
    if ((size_t) index < choice.itemIds.size())
        item.itemID = choice.itemIds[(size_t) index];
    item.isTicked = index == choice.current;
    item.action = [choose = choice.choose, index] {
        if (choose)
            choose (index);
    };
    return item;
}

void addHistory (juce::PopupMenu& menu, const History& history)
{
    const auto undoOrRedo = [act = history.undoOrRedo] (bool redo) {
        return [act, redo] {
            if (act)
                act (redo);
        };
    };
    const auto slot = [choose = history.chooseSlot] (int index) {
        return [choose, index] {
            if (choose)
                choose (index);
        };
    };
    menu.addSeparator();
    menu.addItem (history.undo, history.canUndo, false, undoOrRedo (false));
    menu.addItem (history.redo, history.canRedo, false, undoOrRedo (true));
    menu.addSeparator();
    menu.addItem (history.slotA, true, history.activeSlot == 0, slot (0));
    menu.addItem (history.slotB, true, history.activeSlot == 1, slot (1));
}

void addChoices (juce::PopupMenu& menu, const Content& content)
{
    for (const auto& choice : content.choices)
    {
        if (! content.choicesAsSubmenus)
        {
            menu.addSeparator();
            menu.addSectionHeader (choice.title);
            for (int i = 0; i < choice.items.size(); ++i)
                menu.addItem (choiceItem (choice, i));
            continue;
        }
        // The current item's name sits where a shortcut would.
        juce::PopupMenu subMenu;
        subMenu.setLookAndFeel (content.submenuLookAndFeel);
        for (int i = 0; i < choice.items.size(); ++i)
            subMenu.addItem (choiceItem (choice, i));
        juce::PopupMenu::Item item (choice.title);
        item.subMenu = std::make_unique<juce::PopupMenu> (std::move (subMenu));
        item.shortcutKeyDescription = choice.value.isNotEmpty() ? choice.value : choice.items[choice.current];
        if (&choice == content.choices.data())
            menu.addSeparator();
        menu.addItem (std::move (item));
    }
}

void addInfo (juce::PopupMenu& menu, const Content& content)
{
    menu.addSeparator();
    menu.addSectionHeader (content.infoTitle);
    menu.addItem (content.latencyItemId, content.latencyLine, false);
    auto site = webSiteItem (content.webSite, content.iconColour);
    site.itemID = content.webSiteItemId;
    menu.addItem (std::move (site));
    auto support = supportItem (content.supportLabel, content.supportEmail, content.iconColour);
    support.itemID = content.supportItemId;
    menu.addItem (std::move (support));
}
} // namespace

void build (juce::PopupMenu& menu, const Content& content)
{
    menu.addSectionHeader (content.title);
    if (content.note.isNotEmpty())
        menu.addItem (content.noteItemId, content.note, false);
    if (content.showHistory)
        addHistory (menu, content.history);
    addChoices (menu, content);
    // Separators never double up (the menu drops a second one in a row).
    menu.addSeparator();
    if (content.addProductItems)
        content.addProductItems (menu);
    addInfo (menu, content);
    if (content.addLastItems)
        content.addLastItems (menu);
}
} // namespace zo::gui::settingsMenu
