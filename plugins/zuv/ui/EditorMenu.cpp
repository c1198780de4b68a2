// The editor's settings menu: the kit's menu in the product's words.
#include "plugins/zuv/params/Params.h"
#include "plugins/zuv/Processor.h"
#include "plugins/zuv/ui/Editor.h"
#include "plugins/zuv/product/ProductSettings.h"
#include "plugins/zuv/ui/ZuvPalette.h"
#include "gui/SettingsMenu.h"

namespace zo::plugins::zuv::ui
{
namespace
{
// Puts the kit's settings menu into the product's words. fillSettingsMenu takes a Content that
// already holds the kit's choices, sets its labels from the current language's texts and adds the
// engine choice, the languages and the update items. engineMenuChoice builds the engine submenu
// and passes a pick on to engineChoice. Picks reach the editor through a SafePointer, so they do
// nothing once the window is gone.
const juce::String middleDot = juce::String::fromUTF8 ("  \xc2\xb7  ");
// Serves both to find the split in an engine's text and to join the halves again, so the language
// tables must use exactly this dash with a space on each side.
const juce::String itemDash = juce::String::fromUTF8 (" \xe2\x80\x94 ");
} // namespace

void Editor::buildSettingsMenu (juce::PopupMenu& menu)
{
    menu = header.buildSettingsMenu();
}

// The kit's menu in the product's words and case, with choices as submenus
// showing their value, the engine among them, and the update check's items.
void Editor::fillSettingsMenu (gui::settingsMenu::Content& menu)
{
    auto& state = zuvProcessor.getStateManager();
    const juce::Component::SafePointer<Editor> safe (this);
    // Wraps an item's action so that it runs only if the editor still exists when the item is
    // picked. The action receives the editor as its argument and needs no captured pointer.
    const auto whileOpen = [safe] (std::function<void (Editor&)> action) {
        return [safe, action = std::move (action)] {
            if (auto* editor = safe.getComponent())
                action (*editor);
        };
    };

    menu.title = "ZUV" + middleDot + "v" + zuvProcessor.getConfig().version + middleDot
        + juce::AudioProcessor::getWrapperTypeDescription (zuvProcessor.wrapperType);
    menu.history.undo = capitalised (texts->undo);
    menu.history.redo = capitalised (texts->redo);
    menu.history.slotA = capitalised (texts->slotA);
    menu.history.slotB = capitalised (texts->slotB);
    menu.choicesAsSubmenus = true;
    menu.submenuLookAndFeel = &zuvLookAndFeel;

    // The kit's choices are the window sizes (it offers no languages here);
    // the product's engine comes first and its six languages last.
    auto& sizes = menu.choices.back();
    // The reference points into menu.choices, so it must be used before the insert and push_back
    // below, which can move the elements. back() also relies on the kit having left at least one
    // choice there.
    sizes.title = capitalised (texts->windowSize);

    // The callback in engineMenuChoice uses engineChoice without a null check, so the entry is
    // only added when that object exists.
    if (engineChoice != nullptr && state.getValueTreeState().getParameter (params::id::engine) != nullptr)
        menu.choices.insert (menu.choices.begin(), engineMenuChoice());

    gui::settingsMenu::Choice languages;
    languages.title = capitalised (texts->language);
    for (int j = 0; j < i18n::languageCount; ++j)
    {
        // Each language appears under its own name, capitalised by its own rules rather than the
        // current language's.
        const auto name = i18n::capitaliseFor (i18n::utf8 (i18n::textsFor (j).languageName), j);
        languages.items.add (juce::String::fromUTF8 (name.data(), (int) name.size()));
    }
    // The items were added in index order, so the position in the list is the language index, here
    // and in the callback.
    languages.current = productLanguage;
    languages.value = capitalised (texts->languageName);
    languages.choose = [safe] (int j) {
        if (auto* editor = safe.getComponent())
            editor->setProductLanguage (j);
    };
    menu.choices.push_back (std::move (languages));

    // The editor is captured directly because this function reads it while the items are being
    // added; the items' actions run later and go through whileOpen.
    menu.addProductItems = [this, whileOpen] (juce::PopupMenu& items) {
        if (updates->isAvailable())
            items.addItem (juce::PopupMenu::Item (capitalised (texts->updateTo) + " " + updates->pending().version
                                                  + juce::String::fromUTF8 (" \xe2\x80\xa6"))
                               .setAction (whileOpen ([] (Editor& e) {
                                   // Read again at the click and copied, as the pending release
                                   // may have changed since the menu was built. Without a version
                                   // that parses and an address to open, the click starts a new
                                   // check instead of showing the panel.
                                   const auto release = e.updates->pending();
                                   if (update::Version::parse (release.version).valid && release.addressToOpen().isNotEmpty())
                                       e.showUpdatePanel (UpdatePanel::available, release);
                                   else
                                       e.checkForUpdatesNow();
                               })));
        items.addItem (juce::PopupMenu::Item (capitalised (texts->checkForUpdates)).setAction (whileOpen ([] (Editor& e) {
            e.checkForUpdatesNow();
        })));
    };

    menu.infoTitle = upper (texts->info);
    menu.latencyLine = gui::settingsMenu::latencyText (capitalised (texts->latency), fromField (texts->samples),
                                                       zuvProcessor.getLatencySamples(), zuvProcessor.getSampleRate());
    menu.supportLabel = capitalised (texts->support);
    menu.iconColour = ui::palette::dimText;
}

// The engines, each item with its name and what it does.
gui::settingsMenu::Choice Editor::engineMenuChoice()
{
    // The default engine first, then the first one ZUV had, then the newest.
    struct Listed
    {
        engine::Engine engine;
        TextField item, name;
    };
    using T = i18n::Table;
    static constexpr Listed listed[] = { { engine::Engine::level, &T::levelEngineItem, &T::level },
                                         { engine::Engine::shape, &T::shapeEngineItem, &T::shape },
                                         { engine::Engine::focus, &T::focusEngineItem, &T::focus } };
    // Stops the build when the number of engines changes and this list does not.
    static_assert (std::size (listed) == engine::engineCount);

    // "name — what it does", each half capitalised.
    const auto itemText = [this] (const char8_t* field) {
        const auto text = fromField (field);
        const int dash = text.indexOf (itemDash);
        // No dash gives -1 and a leading one gives 0; either way the text is capitalised as a
        // whole. Otherwise "one — two" becomes "One — Two".
        if (dash <= 0)
            return capitalised (field);
        const auto cap = [this] (const juce::String& s) {
            const auto c = i18n::capitaliseFor (s.toStdString(), productLanguage);
            return juce::String::fromUTF8 (c.data(), (int) c.size());
        };
        return cap (text.substring (0, dash)) + itemDash + cap (text.substring (dash + itemDash.length()));
    };

    gui::settingsMenu::Choice engines;
    engines.title = capitalised (texts->engine);
    const auto shown = shownEngine();
    for (int i = 0; i < (int) std::size (listed); ++i)
    {
        engines.items.add (itemText (texts->*listed[i].item));
        if (listed[i].engine == shown)
        {
            engines.current = i;
            engines.value = capitalised (texts->*listed[i].name);
        }
    }
    engines.choose = [safe = juce::Component::SafePointer<Editor> (this)] (int i) {
        // The index is a position in this list, not the stored one, so it is translated through
        // the listed engine. Clamping keeps it in range: with three entries, 5 becomes 2 and -1
        // becomes 0. The list is static, so it can still be read after this function has returned.
        if (auto* editor = safe.getComponent())
            editor->engineChoice->choose (
                storedIndex (listed[(size_t) juce::jlimit (0, (int) std::size (listed) - 1, i)].engine));
    };
    return engines;
}

} // namespace zo::plugins::zuv::ui
