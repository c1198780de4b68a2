// How the editor puts itself together, step by step: the header and frame,
// the plate with the spectrum, the plate's controls, the update check and
// the spectrum's hooks. The constructor runs the steps in this order.
#include "plugins/zuv/params/Params.h"
#include "plugins/zuv/Processor.h"
#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/ui/Editor.h"
#include "plugins/zuv/product/ProductSettings.h"
#include "plugins/zuv/ui/ZuvImages.h"
#include "core/WebAddress.h"
#include "gui/ValueChip.h"

namespace zo::plugins::zuv::ui
{
namespace
{
// The header on the plate: large icon keys with the bypass key beside them,
// a wide preset row of tall arrows and name box, no gaps.
gui::HeaderBar::Layout headerLayout()
{
    gui::HeaderBar::Layout layout;
    layout.topInset = 5;
    layout.leftMargin = 13;
    layout.iconSize = 40;
    layout.iconGap = 17;
    layout.rightMargin = 76;
    layout.extraGap = 18;
    layout.presetGap = 0;
    layout.arrowWidth = 30;
    layout.nameWidth = 130;
    layout.rowHeight = 57;
    layout.arrowGap = 0;
    return layout;
}

// The header shows the plate's own printed mark: a blank picture the mark's
// size keeps the preset row clear of it; the history lives in the menu.
gui::HeaderBar::Style headerStyle()
{
    gui::HeaderBar::Style style;
    style.titleAsText = true;
    style.title = "ZUV";
    style.logo = juce::Image (juce::Image::ARGB, 208, 44, true);
    style.logoHeight = 44.0f;
    style.historyInMenu = true;
    style.menuNote = product::byline;
    style.keepPresetCase = true;
    style.webSite = product::webSite;
    style.supportEmail = product::supportEmail;
    return style;
}

// The cut knobs travel logarithmically from 20 Hz to 20 kHz.
double cutToProportion (double hz)
{
    return proportionOfFrequency (juce::jlimit (lowestFrequency, highestFrequency, hz));
}
double cutFromProportion (double proportion)
{
    return frequencyOfProportion (proportion);
}
} // namespace

// The header sits on the plate: title as text, large keys, the history in the menu.
void Editor::setUpHeader()
{
    headerHeight = 97;
    footerHeight = 0;
    layoutFrame();

    header.style = headerStyle();
    for (auto* hidden : { (juce::Component*) &header.undoButton, (juce::Component*) &header.redoButton,
                          (juce::Component*) &header.slotA, (juce::Component*) &header.slotB })
        hidden->setVisible (false);
    header.layout = headerLayout();
    header.onLanguage = nullptr;
    header.refresh();
    shortcutsEnabled = true;
    setWantsKeyboardFocus (true);
}

// The plate behind everything, the spectrum, the header veil and the window's frame.
void Editor::buildPlate()
{
    backdrop = std::make_unique<ui::Backdrop>();
    backdrop->setPlateHeaderHeight (97);
    backdrop->setCornerRadius (22.0f);
    spectrum = std::make_unique<ui::SpectrumView> (zuvProcessor, theme);
    header.paintBackground = [this] (juce::Graphics& g, juce::Rectangle<int>) { backdrop->paintPlate (g, 0.0f); };

    headerVeil.setCornerRadius (22.0f);
    headerVeil.setFill (theme.windowFill.withAlpha (0.82f));
    header.addChildComponent (headerVeil);

    windowCornerRadius = 22.0f;
    outsideColour = juce::Colour (0xff0b0c0eu);
    scrim.cornerRadius = 22.0f;
    layoutFrame();

    header.setIconSkin (&iconSkin);
    header.setPresetSkin (&presetSkin);
}

// The plate's keys and knobs and the pictures they are drawn from.
void Editor::buildPlateControls()
{
    auto& state = zuvProcessor.getStateManager();

    bypassButton = std::make_unique<ui::RoundButton> ("bypass", 0, theme, fromField (texts->bypassTip));
    bypassButton->attachTo (state, params::id::bypass, true);
    ui::RoundButton::PlateGeometry bypassGeometry;
    bypassGeometry.centre = { 20.0f, 20.0f };
    bypassGeometry.outerRadius = 15.5f;
    bypassButton->setPlateGeometry (bypassGeometry);
    header.setExtraComponent (bypassButton.get(), 40);

    freezeButton = std::make_unique<ui::RoundButton> ("freeze", 0, theme, juce::String());
    freezeButton->attachTo (state, params::id::freeze, false);
    advancedButton = std::make_unique<ui::RoundButton> ("advanced", 0, theme, juce::String());
    advancedOpen = zuvProcessor.advancedPanelOpen;
    advancedButton->setOn (advancedOpen, true);
    advancedButton->onClick = [this] { toggleAdvanced(); };

    amountKnob =
        std::make_unique<gui::Knob> (state, params::id::amount, "amount", theme, false, juce::String(), gui::Knob::Size::large);
    lowCutKnob =
        std::make_unique<gui::Knob> (state, params::id::lowCut, "low cut", theme, false, juce::String(), gui::Knob::Size::medium);
    highCutKnob = std::make_unique<gui::Knob> (state, params::id::highCut, "high cut", theme, false, juce::String(),
                                               gui::Knob::Size::medium);
    lowCutParameter = state.getValueTreeState().getParameter (params::id::lowCut);
    highCutParameter = state.getValueTreeState().getParameter (params::id::highCut);
    for (auto* knob : { lowCutKnob.get(), highCutKnob.get() })
    {
        knob->slider.toProportion = cutToProportion;
        knob->slider.fromProportion = cutFromProportion;
        knob->repaint();
    }

    smallKnobImage = ui::zuvImage ("zuv2knopfklein_png");
    smallKeyImage = ui::zuvImage ("zuv2tasteklein_png");
    windowImage = ui::zuvImage ("zuv2fenster_png");
    ringImage = ui::zuvImage ("zuv2ringan_png");

    auto smallTheme = theme;
    smallTheme.valueSize = 13.752f;
    const auto smallKnob = [&] (const char* id, const char* label, bool bipolar) {
        return std::make_unique<gui::Knob> (state, id, label, smallTheme, bipolar, juce::String(), gui::Knob::Size::small);
    };
    panKnob = smallKnob (params::id::pan, "pan", true);
    attackKnob = smallKnob (params::id::attack, "attack", false);
    releaseKnob = smallKnob (params::id::release, "release", false);
    levelAttackKnob = smallKnob (params::id::levelAttack, "attack", false);
    levelReleaseKnob = smallKnob (params::id::levelRelease, "release", false);
    smoothKnob = smallKnob (params::id::smooth, "smooth", false);
    modeButton = std::make_unique<ui::RoundButton> ("mode", 0, theme, juce::String());
    modeButton->attachTo (state, params::id::mode, false);
    auditionButton = std::make_unique<ui::RoundButton> ("sc audition", 0, theme, juce::String());
    auditionButton->attachTo (state, params::id::scAudition, false);
    deltaButton = std::make_unique<ui::RoundButton> ("delta", 0, theme, juce::String());
    deltaButton->attachTo (state, params::id::delta, false);
}

// The main row shows at once; the advanced row and its cover show with the panel.
void Editor::addPlateControls()
{
    for (auto* c :
         std::initializer_list<juce::Component*> { backdrop.get(), spectrum.get(), freezeButton.get(), advancedButton.get(),
                                                   amountKnob.get(), lowCutKnob.get(), highCutKnob.get() })
        body.addAndMakeVisible (c);
    for (auto* c : std::initializer_list<juce::Component*> { panKnob.get(), modeButton.get(), attackKnob.get(), releaseKnob.get(),
                                                             levelAttackKnob.get(), levelReleaseKnob.get(), smoothKnob.get() })
        body.addChildComponent (c);
    body.addChildComponent (smoothCover);
    body.addChildComponent (auditionButton.get());
    body.addChildComponent (deltaButton.get());
}

// The update prompt and the controller that decides when it shows.
void Editor::buildUpdateCheck()
{
    updatePanel = std::make_unique<UpdatePanel> (theme, 22.0f);
    updatePanel->onInstall = [] (const juce::String& installer) {
        // The panel only ever holds addresses on the maker's site; checked again before opening.
        if (installer.isNotEmpty() && update::isOnMakerSite (installer))
            core::openAddress (installer);
    };
    updatePanel->onClose = [this] { updateHeaderVeil(); };
    updatePanel->onDontAskChanged = [this] (bool dontAsk) { updates->setDontAsk (dontAsk); };

    ui::UpdateController::Hooks hooks;
    hooks.setBadge = [this] (bool on) {
        if (header.settingsButton.badge != on)
            header.setSettingsBadge (on);
    };
    hooks.showPanel = [this] (int mode, const update::Release& release) { showUpdatePanel (mode, release); };
    hooks.isPanelVisible = [this] { return updatePanel->isVisible(); };
    hooks.settingNotSaved = [this] { noteSettingNotSaved(); };
    updates = std::make_unique<ui::UpdateController> (zuvProcessor.productDataFolder(), zuvProcessor.getConfig().version,
                                                      zuvProcessor.wrapperType == juce::AudioProcessor::wrapperType_Standalone,
                                                      std::move (hooks));
}

// What the spectrum view asks of the editor: typing a cut line's value, the
// periodic work and the status line's overrides.
void Editor::wireSpectrum()
{
    spectrum->getCutLines().onTypeCut = [this] (ui::spectrum::CutLine line) {
        (line == ui::spectrum::CutLine::low ? lowCutKnob : highCutKnob)->chip->startTyping();
    };
    spectrum->onFrame = [this] {
        updateHelpText();
        for (auto* button : { bypassButton.get(), freezeButton.get(), advancedButton.get(), modeButton.get(),
                              auditionButton.get(), deltaButton.get() })
            button->tick();
    };
    spectrum->statusOverride = [this] {
        if (juce::Time::getMillisecondCounter() < settingNoticeUntil)
            return fromField (texts->settingNotSaved);
        // Hearing the key (the spectrum's own status) wins over hearing the cut.
        if (deltaButton->isLit() && ! auditionButton->isLit())
            return fromField (texts->statusDelta);
        return cutRangeWarning();
    };
    onSettingNotSaved = [this] { noteSettingNotSaved(); };
}

// Decimal commas outside English; a typed value counts only when it changes something.
void Editor::setUpValueChips()
{
    const auto commaFilter = [this] (const juce::String& text) {
        return productLanguage != 0 ? text.replaceCharacter ('.', ',') : text;
    };
    for (auto* knob : { amountKnob.get(), lowCutKnob.get(), highCutKnob.get(), panKnob.get(), attackKnob.get(), releaseKnob.get(),
                        smoothKnob.get(), levelAttackKnob.get(), levelReleaseKnob.get() })
        if (knob->chip != nullptr)
        {
            knob->chip->displayFilter = commaFilter;
            knob->chip->commitOnlyChanged = true;
            knob->chip->repaint();
        }
}
} // namespace zo::plugins::zuv::ui
