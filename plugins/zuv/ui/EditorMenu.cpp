// The editor's settings menu and its help: the long help text of whatever the
// pointer rests on, shown in the spectrum view's status line.
#include "plugins/zuv/Params.h"
#include "plugins/zuv/Processor.h"
#include "plugins/zuv/ui/Editor.h"
#include "plugins/zuv/ui/ProductSettings.h"
#include "plugins/zuv/ui/ZuvPalette.h"
#include "gui/SettingsMenu.h"

namespace zo::plugins::zuv
{
namespace
{
const juce::String middleDot = juce::String::fromUTF8 ("  \xc2\xb7  ");
const juce::String itemDash = juce::String::fromUTF8 (" \xe2\x80\x94 ");

// A submenu that shows its current value where a shortcut would go.
void addSubMenuWithValue (juce::PopupMenu& menu, const juce::String& title, juce::PopupMenu subMenu, const juce::String& value,
                          juce::LookAndFeel* zuvLookAndFeel)
{
    subMenu.setLookAndFeel (zuvLookAndFeel);
    juce::PopupMenu::Item item (title);
    item.subMenu = std::make_unique<juce::PopupMenu> (std::move (subMenu));
    item.shortcutKeyDescription = value;
    menu.addItem (std::move (item));
}
} // namespace

void Editor::buildSettingsMenu (juce::PopupMenu& menu)
{
    auto& state = zuvProcessor.getStateManager();
    const juce::Component::SafePointer<Editor> safe (this);
    const auto whileOpen = [safe] (std::function<void (Editor&)> action) {
        return [safe, action = std::move (action)] {
            if (auto* editor = safe.getComponent())
                action (*editor);
        };
    };

    menu.addSectionHeader ("ZUV" + middleDot + "v" + zuvProcessor.getConfig().version + middleDot
                           + juce::AudioProcessor::getWrapperTypeDescription (zuvProcessor.wrapperType));
    menu.addItem (juce::PopupMenu::Item (product::byline).setEnabled (false));
    menu.addSeparator();

    auto& undoManager = state.getUndoManager();
    menu.addItem (juce::PopupMenu::Item (capitalised (texts->undo))
                      .setEnabled (undoManager.canUndo())
                      .setAction (whileOpen ([] (Editor& e) {
                          e.zuvProcessor.getStateManager().undo();
                          e.header.refresh();
                      })));
    menu.addItem (juce::PopupMenu::Item (capitalised (texts->redo))
                      .setEnabled (undoManager.canRedo())
                      .setAction (whileOpen ([] (Editor& e) {
                          e.zuvProcessor.getStateManager().redo();
                          e.header.refresh();
                      })));
    menu.addSeparator();

    const auto slotItem = [&] (const char8_t* field, int slot) {
        menu.addItem (juce::PopupMenu::Item (capitalised (field))
                          .setTicked (state.getActiveSlot() == slot)
                          .setAction (whileOpen ([slot] (Editor& e) {
                              auto& s = e.zuvProcessor.getStateManager();
                              if (s.getActiveSlot() != slot)
                                  s.toggleSlot();
                              e.header.refresh();
                          })));
    };
    slotItem (texts->slotA, 0);
    slotItem (texts->slotB, 1);
    menu.addSeparator();

    if (engineChoice != nullptr && state.getValueTreeState().getParameter (params::id::engine) != nullptr)
    {
        const auto engineItem = [this] (const char8_t* field) {
            const auto text = fromField (field);
            const int dash = text.indexOf (itemDash);
            if (dash <= 0)
                return capitalised (field);
            const auto before = text.substring (0, dash).toStdString(),
                       after = text.substring (dash + itemDash.length()).toStdString();
            const auto cap = [this] (const std::string& s) {
                const auto c = i18n::capitaliseFor (s, productLanguage);
                return juce::String::fromUTF8 (c.data(), (int) c.size());
            };
            return cap (before) + itemDash + cap (after);
        };
        const bool level = levelEngine();
        juce::PopupMenu engines;
        engines.addItem (
            juce::PopupMenu::Item (engineItem (texts->levelEngineItem)).setTicked (level).setAction (whileOpen ([] (Editor& e) {
                e.engineChoice->choose (1);
            })));
        engines.addItem (
            juce::PopupMenu::Item (engineItem (texts->shapeEngineItem)).setTicked (! level).setAction (whileOpen ([] (Editor& e) {
                e.engineChoice->choose (0);
            })));
        addSubMenuWithValue (menu, capitalised (texts->engine), std::move (engines),
                             capitalised (level ? texts->level : texts->shape), &zuvLookAndFeel);
    }

    {
        juce::PopupMenu sizes;
        juce::String value;
        for (int size : gui::settingsMenu::windowSizes)
        {
            const auto text = juce::String (size) + " %";
            const bool ticked = gui::settingsMenu::isCurrentSize (state.getEditorScale(), size);
            if (ticked)
                value = text;
            sizes.addItem (juce::PopupMenu::Item (text).setTicked (ticked).setAction (whileOpen ([size] (Editor& e) {
                if (e.header.onWindowSize)
                    e.header.onWindowSize ((float) size / 100.0f);
            })));
        }
        addSubMenuWithValue (menu, capitalised (texts->windowSize), std::move (sizes), value, &zuvLookAndFeel);
    }

    {
        juce::PopupMenu languages;
        for (int j = 0; j < i18n::languageCount; ++j)
        {
            const auto name = i18n::capitaliseFor (i18n::utf8 (i18n::textsFor (j).languageName), j);
            languages.addItem (juce::PopupMenu::Item (juce::String::fromUTF8 (name.data(), (int) name.size()))
                                   .setTicked (j == productLanguage)
                                   .setAction (whileOpen ([j] (Editor& e) { e.setProductLanguage (j); })));
        }
        addSubMenuWithValue (menu, capitalised (texts->language), std::move (languages), capitalised (texts->languageName),
                             &zuvLookAndFeel);
    }
    menu.addSeparator();

    if (updates->isAvailable())
        menu.addItem (juce::PopupMenu::Item (capitalised (texts->updateTo) + " " + updates->pending().version
                                             + juce::String::fromUTF8 (" \xe2\x80\xa6"))
                          .setAction (whileOpen ([] (Editor& e) {
                              const auto release = e.updates->pending();
                              if (upd::Version::parse (release.version).valid && release.installer.isNotEmpty())
                                  e.showUpdatePanel (UpdatePanel::available, release);
                              else
                                  e.checkForUpdatesNow();
                          })));
    menu.addItem (juce::PopupMenu::Item (capitalised (texts->checkForUpdates)).setAction (whileOpen ([] (Editor& e) {
        e.checkForUpdatesNow();
    })));
    menu.addSeparator();

    menu.addSectionHeader (upper (texts->info));
    menu.addItem (
        juce::PopupMenu::Item (gui::settingsMenu::latencyText (capitalised (texts->latency), fromField (texts->samples),
                                                               zuvProcessor.getLatencySamples(), zuvProcessor.getSampleRate()))
            .setEnabled (false));
    menu.addItem (gui::settingsMenu::webSiteItem (product::webSite, ui::palette::dimText));
    menu.addItem (gui::settingsMenu::supportItem (capitalised (texts->support), product::supportEmail, ui::palette::dimText));
}

void Editor::buildHelpTargets()
{
    const auto field = [this] (const char8_t* i18n::Table::*member) {
        return [this, member] { return fromField (texts->*member); };
    };
    helpTargets = {
        { amountKnob.get(), [this] { return fromField (levelEngine() ? texts->amountHelpLevel : texts->amountHelpShape); } },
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
} // namespace zo::plugins::zuv
