/*
 * Turns a Content description into a popup menu, from the title down to the info section. Items
 * carry their own actions, built from copies of the hooks and addresses, so they still work after
 * the build call has returned. Item ids are set beside the actions where the content supplies
 * them.
 */
#include "gui/SettingsMenu.h"

#include <cmath>

#include "core/WebAddress.h"

namespace zo::gui::settingsMenu
{
namespace
{
// The small icons beside the web-site and support items: outlines only.
std::unique_ptr<juce::Drawable> outlineIcon (const juce::Path& path, juce::Colour colour, const juce::PathStrokeType& stroke)
{
    auto icon = std::make_unique<juce::DrawablePath>();
    icon->setPath (path);
    // A path drawable fills with black by default, so the fill is made transparent to leave just
    // the stroke.
    icon->setFill (juce::Colours::transparentBlack);
    icon->setStrokeFill (colour);
    icon->setStrokeType (stroke);
    return icon;
}

std::unique_ptr<juce::Drawable> globeIcon (juce::Colour colour)
{
    // An outer circle, a narrow ellipse for the meridian and a line across the middle make the
    // globe.
    juce::Path p;
    p.addEllipse (1.0f, 1.0f, 12.0f, 12.0f);
    p.addEllipse (4.5f, 1.0f, 5.0f, 12.0f);
    p.startNewSubPath (1.0f, 7.0f);
    p.lineTo (13.0f, 7.0f);
    return outlineIcon (p, colour, juce::PathStrokeType (1.1f));
}

std::unique_ptr<juce::Drawable> envelopeIcon (juce::Colour colour)
{
    juce::Path p;
    p.addRoundedRectangle (1.0f, 3.0f, 12.0f, 8.5f, 1.5f);
    // The flap's two strokes meet at (7, 8), below the middle of the body's top edge.
    p.startNewSubPath (1.5f, 3.8f);
    p.lineTo (7.0f, 8.0f);
    p.lineTo (12.5f, 3.8f);
    return outlineIcon (p, colour, juce::PathStrokeType (1.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

bool isCurrentSize (float scale, int percent) noexcept
{
    // 1.22 counts as 125 per cent (0.03 away), while 1.10 matches none of the offered sizes. Those
    // lie at least 0.25 apart, so no more than one can match.
    return std::abs (scale - (float) percent / 100.0f) < 0.04f;
}

juce::String latencyText (const juce::String& latencyWord, const juce::String& samplesWord, int latencySamples, double sampleRate)
{
    auto text = latencyWord + ": " + juce::String (latencySamples) + " " + samplesWord;
    // The check also guards the division. 256 samples at 48000 Hz add "(5.33 ms)".
    if (sampleRate > 0.0)
        text << "  (" << juce::String ((double) latencySamples * 1000.0 / sampleRate, 2) << " ms)";
    return text;
}

juce::PopupMenu::Item webSiteItem (const juce::String& address, juce::Colour iconColour)
{
    // The address needs its "://": without it this search returns an empty string and the item has
    // no text.
    juce::PopupMenu::Item item (address.fromFirstOccurrenceOf ("://", false, false));
    item.image = globeIcon (iconColour);
    // The address is captured by value because the action runs later, when the user picks the
    // item.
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
// An item's action: calls the hook with this argument, if it is set.
template <typename Argument>
std::function<void()> actionOf (const std::function<void (Argument)>& hook, Argument argument)
{
    // The hook is copied too. If it is empty, the item can still be chosen but does nothing.
    return [hook, argument] {
        if (hook)
            hook (argument);
    };
}

juce::PopupMenu::Item choiceItem (const Choice& choice, int index)
{
    juce::PopupMenu::Item item (choice.items[index]);
    // The id list may be shorter than the items; those beyond its end keep the default id.
    if ((size_t) index < choice.itemIds.size())
        item.itemID = choice.itemIds[(size_t) index];
    // Indices start at 0, so a current value of -1 ticks nothing.
    item.isTicked = index == choice.current;
    item.action = actionOf (choice.choose, index);
    return item;
}

void addHistory (juce::PopupMenu& menu, const History& history)
{
    menu.addSeparator();
    // Undo and redo share one hook, told apart by its argument: false for undo, true for redo.
    // Each is greyed when it is not available.
    menu.addItem (history.undo, history.canUndo, false, actionOf (history.undoOrRedo, false));
    menu.addItem (history.redo, history.canRedo, false, actionOf (history.undoOrRedo, true));
    menu.addSeparator();
    // Both slots stay selectable, and the tick alone marks the active one.
    menu.addItem (history.slotA, true, history.activeSlot == 0, actionOf (history.chooseSlot, 0));
    menu.addItem (history.slotB, true, history.activeSlot == 1, actionOf (history.chooseSlot, 1));
}

void addChoices (juce::PopupMenu& menu, const Content& content)
{
    // Submenus stand together in one group.
    if (content.choicesAsSubmenus)
        menu.addSeparator();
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
        // The submenu is a menu of its own, so its look and feel is set here.
        subMenu.setLookAndFeel (content.submenuLookAndFeel);
        for (int i = 0; i < choice.items.size(); ++i)
            subMenu.addItem (choiceItem (choice, i));
        juce::PopupMenu::Item item (choice.title);
        item.subMenu = std::make_unique<juce::PopupMenu> (std::move (subMenu));
        // StringArray gives an empty string for an index out of range, so a current value of -1
        // shows no text beside the submenu.
        item.shortcutKeyDescription = choice.value.isNotEmpty() ? choice.value : choice.items[choice.current];
        menu.addItem (std::move (item));
    }
}

void addInfo (juce::PopupMenu& menu, const Content& content)
{
    menu.addSeparator();
    menu.addSectionHeader (content.infoTitle);
    // Disabled, because this line just informs.
    menu.addItem (content.latencyItemId, content.latencyLine, false);
    auto site = webSiteItem (content.webSite, content.iconColour);
    // The item helpers leave the id unset, so it is filled in before the item moves into the menu.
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
    // The hook receives the menu as built so far, so its items land after the choices; the info
    // section then opens with its own separator.
    if (content.addProductItems)
        content.addProductItems (menu);
    addInfo (menu, content);
}
} // namespace zo::gui::settingsMenu
