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

double cutToProportion (double hz)
{
    return engine::proportionOfFrequency (juce::jlimit (engine::lowestFrequency, engine::highestFrequency, hz));
}
double cutFromProportion (double proportion)
{
    return engine::frequencyOfProportion (proportion);
}
} // namespace

// The plate runs under the header to the window's rounded corners; no bottom bar.
gui::EditorShell::Frame Editor::windowFrame()
{
    Frame plateFrame;
    plateFrame.headerHeight = (int) plate::headerHeight;
    plateFrame.footerHeight = 0;
    plateFrame.cornerRadius = plate::cornerRadius;
    plateFrame.outside = juce::Colour (0xff0b0c0eu);
    plateFrame.headerOnBody = true;
    plateFrame.presetPanel = plate::toRectangle<int> (plate::presetPanel);
    plateFrame.shortcuts = true;
    return plateFrame;
}

// The header sits on the plate: title as text, large keys, the history in the menu.
void Editor::setUpHeader()
{
    header.setStyle (headerStyle());
    header.setLayout (headerLayout());
    header.onLanguage = nullptr;
    header.refresh();
    setWantsKeyboardFocus (true);
}

// The plate behind everything, the spectrum, the header veil and the window's frame.
void Editor::buildPlate()
{
    backdrop = std::make_unique<ui::Backdrop>();
    backdrop->setPlateHeaderHeight ((int) plate::headerHeight);
    backdrop->setCornerRadius (plate::cornerRadius);
    spectrum = std::make_unique<ui::SpectrumView> (zuvProcessor, theme);
    header.paintBackground = [this] (juce::Graphics& g, juce::Rectangle<int>) { backdrop->paintPlate (g, 0.0f); };

    headerVeil.setCornerRadius (plate::cornerRadius);
    headerVeil.setFill (theme.windowFill.withAlpha (0.82f));
    header.addChildComponent (headerVeil);

    header.setIconSkin (&iconSkin);
    header.setPresetSkin (&presetSkin);
}

// The plate's keys and knobs, one for each row of the control table, and the
// pictures they are drawn from.
void Editor::buildPlateControls()
{
    auto& state = zuvProcessor.getStateManager();

    auto smallTheme = theme;
    smallTheme.valueSize = 13.752f;
    for (std::size_t i = 0; i < controls::table.size(); ++i)
    {
        const auto& row = controls::table[i];
        auto& control = plateControls[i];
        control.row = &row;
        const auto* parameter = row.paramId != nullptr ? params::find (row.paramId) : nullptr;
        if (controls::isKnob (row))
        {
            const auto size = row.kind == ControlKind::panelKnob ? gui::Knob::Size::small : row.knobSize;
            const bool bipolar = parameter != nullptr && parameter->minimum < 0.0f;
            control.knob = std::make_unique<gui::Knob> (state, row.paramId, row.name,
                                                        row.kind == ControlKind::panelKnob ? smallTheme : theme, bipolar,
                                                        juce::String(), size);
            control.knob->setMenuTexts (&getParameterMenuTexts());
            // Frequencies travel logarithmically from 20 Hz to 20 kHz.
            if (parameter != nullptr && parameter->kind == params::Kind::hertz)
            {
                control.knob->setTravel (cutToProportion, cutFromProportion);
            }
        }
        else
        {
            control.key = std::make_unique<ui::RoundButton> (row.name, 0, theme, juce::String());
            if (row.paramId != nullptr)
                control.key->attachTo (state, row.paramId, row.litWhenOff);
            control.key->setMenuTexts (&getParameterMenuTexts());
        }
    }

    auto& bypass = keyAt (controls::positionOf (params::id::bypass));
    ui::RoundButton::PlateKey bypassGeometry;
    bypassGeometry.centre = { plate::header::bypassCentre, plate::header::bypassCentre };
    bypassGeometry.outerRadius = plate::header::bypassRadius;
    bypass.setPlateKey (bypassGeometry);
    header.setExtraComponent (&bypass, (int) plate::header::bypassSlotWidth);

    auto& advanced = keyAt (controls::positionOf ("advanced"));
    advancedOpen = opensAdvanced (zuvProcessor.getStateManager());
    advanced.setOn (advancedOpen, true);
    advanced.onClick = [this] { toggleAdvanced(); };

    smallKnobImage = ui::zuvImage ("zuv2knopfklein_png");
    smallKeyImage = ui::zuvImage ("zuv2tasteklein_png");
    windowImage = ui::zuvImage ("zuv2fenster_png");
    ringImage = ui::zuvImage ("zuv2ringan_png");
    lowCutParameter = state.getValueTreeState().getParameter (params::id::lowCut);
    highCutParameter = state.getValueTreeState().getParameter (params::id::highCut);
}

// The main row shows at once; the advanced panel's rows and the cover show with the panel.
void Editor::addPlateControls()
{
    body.addAndMakeVisible (backdrop.get());
    body.addAndMakeVisible (spectrum.get());
    for (auto& control : plateControls)
    {
        if (control.row->kind == ControlKind::headerKey)
            continue;
        if (controls::onPanel (*control.row))
            body.addChildComponent (control.component());
        else
            body.addAndMakeVisible (control.component());
        if (! control.row->inactiveWith.empty())
            body.addChildComponent (inactiveCover);
    }
}

// The update prompt and the controller that decides when it shows.
void Editor::buildUpdateCheck()
{
    updatePanel = std::make_unique<UpdatePanel> (theme, plate::cornerRadius);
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
    spectrum->getCutLines().setMenuTexts (&getParameterMenuTexts());
    spectrum->getCutLines().onTypeCut = [this] (ui::spectrum::CutLine line) {
        knobAt (line == ui::spectrum::CutLine::low ? controls::positionOf (params::id::lowCut)
                                                   : controls::positionOf (params::id::highCut))
            .chip->startTyping();
    };
    spectrum->onFrame = [this] {
        updateHelpText();
        for (auto& control : plateControls)
            if (control.key != nullptr)
                control.key->tick();
    };
    spectrum->statusOverride = [this] {
        if (juce::Time::getMillisecondCounter() < settingNoticeUntil)
            return fromField (texts->settingNotSaved);
        // Hearing the key (the spectrum's own status) wins over hearing the cut.
        if (keyAt (controls::positionOf (params::id::delta)).isLit()
            && ! keyAt (controls::positionOf (params::id::scAudition)).isLit())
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
    for (auto& control : plateControls)
        if (control.knob != nullptr && control.knob->chip != nullptr)
        {
            control.knob->chip->displayFilter = commaFilter;
            control.knob->chip->commitOnlyChanged = true;
            control.knob->chip->repaint();
        }
}
} // namespace zo::plugins::zuv::ui
