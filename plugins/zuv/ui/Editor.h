#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "gui/EditorShell.h"
#include "gui/Knob.h"
#include "plugins/zuv/ui/Backdrop.h"
#include "plugins/zuv/ui/ControlTable.h"
#include "plugins/zuv/ui/EngineChoice.h"
#include "plugins/zuv/ui/HeaderSkins.h"
#include "plugins/zuv/ui/HeaderVeil.h"
#include "plugins/zuv/ui/ProductTexts.h"
#include "plugins/zuv/ui/RoundButton.h"
#include "plugins/zuv/ui/SpectrumView.h"
#include "plugins/zuv/ui/UpdateController.h"
#include "plugins/zuv/ui/UpdatePanel.h"
#include "plugins/zuv/ui/ZuvLookAndFeel.h"
#include "plugins/zuv/update/Check.h"

namespace zo::plugins::zuv
{
class Processor;
}

namespace zo::plugins::zuv::ui
{
// ZUV's window: the photographed front plate with three large knobs, the
// spectrum, glass keys for freeze and the advanced panel (pan, mode, attack
// and release of the active engine, smooth, sidechain audition) that grows
// the window, the product's own settings menu and help, in six languages.
class Editor : public gui::EditorShell
{
public:
    static constexpr int closedHeight = plate::closedHeight;
    static constexpr int openHeight = plate::openHeight;

    explicit Editor (Processor& zuvProcessor);
    ~Editor() override;

    void layoutBody();
    void applyTexts();
    void setProductLanguage (int index);
    int getProductLanguage() const noexcept { return productLanguage; }
    // Which controls show (the panel's with the panel, engine rows with their
    // engine) and which are inactive with the running engine.
    void updateShownControls();
    juce::String cutRangeWarning() const;
    // The status line says for a while that a setting could not be stored.
    void noteSettingNotSaved();
    static constexpr juce::uint32 settingNoticeMs = 6000;
    juce::uint32 settingNoticeUntil = 0;
    void toggleAdvanced();

    // The settings menu as the gear shows it: the kit's, filled in by fillSettingsMenu.
    void buildSettingsMenu (juce::PopupMenu& menu);
    void fillSettingsMenu (gui::settingsMenu::Content& menu);
    void buildHelpTargets();
    void updateHelpText();
    // The long help of a component: its own, or that of the first control
    // above it; header buttons have theirs by name.
    juce::String helpTextFor (const juce::Component* under) const;
    juce::String headerHelpText (const juce::Button& button) const;
    void applySpectrumHint (bool forced);

    // The update check (ui::UpdateController decides), its prompt and the header's veil.
    void onUpdateResult (update::Outcome outcome, const update::Release& release) { updates->onResult (outcome, release); }
    void showUpdatePanel (int mode, const update::Release& release);
    void checkForUpdatesNow() { updates->checkNow(); }
    void updateHeaderVeil();
    UpdatePanel& getUpdatePanel() noexcept { return *updatePanel; }
    update::Check* getUpdateCheck() noexcept { return &updates->getCheck(); }
    bool isUpdateAvailable() const noexcept { return updates->isAvailable(); }
    const update::Release& getPendingRelease() const noexcept { return updates->pending(); }

    // The language found when the editor opens: the product's language file,
    // else the system's language, else English.
    static int readProductLanguage (const juce::File& languageFile);
    // Whether the next window of this instance opens with the advanced panel
    // (as the last one was left), kept in the state manager's editor session.
    static bool opensAdvanced (core::StateManager& state);
    static void setOpensAdvanced (core::StateManager& state, bool open);
    juce::File productLanguageFile() const;

    // Upper-cased / capitalised by the current language's rules.
    juce::String upper (const char8_t* field) const;
    juce::String capitalised (const char8_t* field) const;
    static juce::String fromField (const char8_t* field);

    ui::Backdrop& getBackdrop() noexcept { return *backdrop; }
    ui::SpectrumView& getSpectrum() noexcept { return *spectrum; }
    bool isAdvancedOpen() const noexcept { return advancedOpen; }

    // The controls, in the order the window shows them.
    struct Controls
    {
        ui::RoundButton *bypass, *freeze, *advanced, *mode, *audition;
        gui::Knob *amount, *lowCut, *highCut, *pan, *attack, *release, *levelAttack, *levelRelease, *focusAttack, *focusRelease,
            *smooth;
        juce::Component* smoothCover;
        ui::RoundButton* delta;
    };
    Controls controls() noexcept;
    // The control built for a row of the control table.
    juce::Component& controlAt (std::size_t row) const { return plateControls[row].component(); }

    // Darkens the header while a panel covers the body.
    using HeaderVeil = ui::HeaderVeil;
    // Sits over the smooth knob while an engine that ignores it runs, to carry its tooltip and help.
    using InactiveCover = ui::InactiveCover;

private:
    static Frame windowFrame();
    // The constructor's steps (EditorBuild.cpp).
    void setUpHeader();
    void buildPlate();
    void buildPlateControls();
    void addPlateControls();
    void buildUpdateCheck();
    void wireSpectrum();
    void setUpValueChips();

    struct HelpTarget
    {
        juce::Component* component;
        std::function<juce::String()> text;
    };

    // One row of the control table, built: a knob or a key.
    struct PlateControl
    {
        const ControlRow* row = nullptr;
        std::unique_ptr<gui::Knob> knob;
        std::unique_ptr<ui::RoundButton> key;
        juce::Component& component() const { return knob != nullptr ? (juce::Component&) *knob : *key; }
        juce::SettableTooltipClient& tooltip() const { return knob != nullptr ? (juce::SettableTooltipClient&) *knob : *key; }
    };
    gui::Knob& knobAt (std::size_t row) const { return *plateControls[row].knob; }
    ui::RoundButton& keyAt (std::size_t row) const { return *plateControls[row].key; }
    // Whether a row shows now: the panel's rows with the panel, engine rows with their engine.
    bool rowShows (const ControlRow& row) const;

    void placeLargeKnob (gui::Knob& knob, const plate::LargeKnob& where);
    void placeGlassButton (ui::RoundButton& button, const plate::GlassKey& where);
    void placeSmallKnob (gui::Knob& knob, float x);
    void placeKey (ui::RoundButton& button, float x);
    void applyPresetListSkin();
    void setFocusOrder();
    void placeHeaderFocusRings();
    void applyAccessibleTitles();
    // The engine the engine choice shows (the shape engine before it is bound).
    engine::Engine shownEngine() const;
    // The settings menu's engine choice (EditorMenu.cpp).
    gui::settingsMenu::Choice engineMenuChoice();

    Processor& zuvProcessor;
    ui::ZuvLookAndFeel zuvLookAndFeel;
    int productLanguage = 0;
    const i18n::Table* texts;
    HeaderVeil headerVeil;
    ui::ZuvPresetSkin presetSkin;
    ui::ZuvIconSkin iconSkin;
    juce::Image smallKnobImage, smallKeyImage, windowImage, ringImage;
    std::unique_ptr<ui::Backdrop> backdrop;
    std::unique_ptr<ui::SpectrumView> spectrum;
    std::array<PlateControl, controls::table.size()> plateControls;
    bool lastHelpMode = false;
    juce::RangedAudioParameter* lowCutParameter = nullptr;
    juce::RangedAudioParameter* highCutParameter = nullptr;
    bool advancedOpen = false;
    // Over the control that is inactive with the current engine (the table has one).
    InactiveCover inactiveCover;
    std::unique_ptr<ui::EngineChoice> engineChoice;
    std::unique_ptr<UpdatePanel> updatePanel;
    std::unique_ptr<ui::UpdateController> updates;
    std::vector<HelpTarget> helpTargets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace zo::plugins::zuv::ui
