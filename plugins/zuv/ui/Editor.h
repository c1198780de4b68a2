#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "gui/EditorShell.h"
#include "gui/Knob.h"
#include "plugins/zuv/ui/Backdrop.h"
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
    static constexpr int closedHeight = 629;
    static constexpr int openHeight = 771;

    explicit Editor (Processor& zuvProcessor);
    ~Editor() override;

    void layoutBody();
    void applyTexts();
    void setProductLanguage (int index);
    int getProductLanguage() const noexcept { return productLanguage; }
    void updateEngineControls();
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
        gui::Knob *amount, *lowCut, *highCut, *pan, *attack, *release, *levelAttack, *levelRelease, *smooth;
        juce::Component* smoothCover;
        ui::RoundButton* delta;
    };
    Controls controls() noexcept;

    // Darkens the header while a panel covers the body.
    using HeaderVeil = ui::HeaderVeil;
    // Sits over the smooth knob while the level engine runs, to carry its tooltip and help.
    using InactiveCover = ui::InactiveCover;

private:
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

    void placeLargeKnob (gui::Knob& knob, juce::Point<float> plateCentre, float halfSize, float pointerFrom, float pointerTo,
                         float pointerWidth, juce::Rectangle<float> plateChip);
    void placeGlassButton (ui::RoundButton& button, juce::Point<float> plateCentre, float outerRadius, float ringRadius,
                           float ringWidth, float sizeFactor);
    void placeSmallKnob (gui::Knob& knob, float x);
    void placeKey (ui::RoundButton& button, float x);
    void applyPresetListSkin();
    void setFocusOrder();
    void placeHeaderFocusRings();
    void applyAccessibleTitles();
    // The engine the engine choice shows (the shape engine before it is bound).
    Engine shownEngine() const;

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
    std::unique_ptr<ui::RoundButton> bypassButton, freezeButton, advancedButton;
    std::unique_ptr<gui::Knob> amountKnob, lowCutKnob, highCutKnob;
    bool lastHelpMode = false;
    juce::RangedAudioParameter* lowCutParameter = nullptr;
    juce::RangedAudioParameter* highCutParameter = nullptr;
    bool advancedOpen = false;
    std::unique_ptr<gui::Knob> panKnob;
    std::unique_ptr<ui::RoundButton> modeButton;
    std::unique_ptr<gui::Knob> attackKnob, releaseKnob, levelAttackKnob, levelReleaseKnob, smoothKnob;
    InactiveCover smoothCover;
    std::unique_ptr<ui::RoundButton> auditionButton;
    std::unique_ptr<ui::RoundButton> deltaButton;
    std::unique_ptr<ui::EngineChoice> engineChoice;
    std::unique_ptr<UpdatePanel> updatePanel;
    std::unique_ptr<ui::UpdateController> updates;
    std::vector<HelpTarget> helpTargets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace zo::plugins::zuv::ui
