#include "plugins/zuv/ui/Editor.h"

#include "core/Platform.h"
#include "plugins/zuv/ui/ZuvImages.h"
#include "gui/UserSettings.h"
#include "gui/ValueChip.h"
#include "plugins/zuv/params/Params.h"
#include "plugins/zuv/Processor.h"
#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/ui/PresetListSkin.h"
#include "plugins/zuv/product/ProductSettings.h"
#include "core/WebAddress.h"

namespace zo::plugins::zuv::ui
{
namespace
{
constexpr float unitsPerPlatePixelX = ui::Backdrop::unitsPerPlatePixelX;
constexpr float unitsPerPlatePixelY = ui::Backdrop::unitsPerPlatePixelY;
constexpr float headerHeightUnits = 97.0f;

juce::Point<float> plateToBody (juce::Point<float> plate)
{
    return { plate.x * unitsPerPlatePixelX, plate.y * unitsPerPlatePixelY - headerHeightUnits };
}

juce::Rectangle<float> plateToBody (juce::Rectangle<float> plate)
{
    const auto origin = plateToBody (plate.getPosition());
    return { origin.x, origin.y, plate.getWidth() * unitsPerPlatePixelX, plate.getHeight() * unitsPerPlatePixelY };
}

constexpr float smallKnobXs[] = { 239.3f, 368.2f, 497.0f, 625.9f };
constexpr float advancedRowY = 593.0f;
// The right bay of the advanced panel, between its divider and the screws.
constexpr float auditionKeyX = 731.0f, deltaKeyX = 803.0f;
// The header's three plate keys: bypass, help, menu.
constexpr float headerKeyXs[] = { 649.0f, 706.5f, 764.0f };
constexpr float smallFaceSide = 65.145424f;
constexpr float windowHalfWidth = 35.908775f, windowWidth = 71.81755f, windowHeight = 22.933336f;
} // namespace

juce::String Editor::fromField (const char8_t* field)
{
    const auto bytes = i18n::utf8 (field);
    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}

juce::String Editor::upper (const char8_t* field) const
{
    const auto text = i18n::toUpperFor (i18n::utf8 (field), productLanguage);
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

juce::String Editor::capitalised (const char8_t* field) const
{
    const auto text = i18n::capitaliseFor (i18n::utf8 (field), productLanguage);
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

Editor::Editor (Processor& p)
    : gui::EditorShell (p, ui::productTheme(), 860, closedHeight), zuvProcessor (p), zuvLookAndFeel (theme),
      texts (&i18n::textsFor (0))
{
    auto& state = zuvProcessor.getStateManager();

    setUpHeader();
    productLanguage = readProductLanguage (productLanguageFile());
    texts = &i18n::textsFor (productLanguage);

    buildPlate();
    buildPlateControls();
    if (&getLookAndFeel() != &zuvLookAndFeel)
        setLookAndFeel (&zuvLookAndFeel);

    header.onMenuContent = [this] (gui::settingsMenu::Content& menu) { fillSettingsMenu (menu); };
    presetPanelBounds = { 248, 71, 364, 320 };
    layoutFrame();
    applyPresetListSkin();

    addPlateControls();
    engineChoice = std::make_unique<ui::EngineChoice> (state, params::id::engine, [this] (int) { updateEngineControls(); });

    setFocusOrder();
    placeHeaderFocusRings();

    buildUpdateCheck();
    buildHelpTargets();

    wireSpectrum();
    setUpValueChips();
    applyTexts();
    layoutBody();
}

Editor::~Editor()
{
    spectrum->onFrame = nullptr;
    spectrum->statusOverride = nullptr;
    onSettingNotSaved = nullptr;
    engineChoice.reset();
    updates.reset();
    setOverlay (nullptr);
    header.setExtraComponent (nullptr, 28);
    header.resized();
    header.setIconSkin (nullptr);
    header.setPresetSkin (nullptr);
    header.onMenuContent = nullptr;
    header.paintBackground = nullptr;
    presetPanel.setSkin (nullptr);
    setLookAndFeel (nullptr);
    sendLookAndFeelChange();
}

Editor::Controls Editor::controls() noexcept
{
    return { bypassButton.get(),     freezeButton.get(), advancedButton.get(), modeButton.get(),
             auditionButton.get(),   amountKnob.get(),   lowCutKnob.get(),     highCutKnob.get(),
             panKnob.get(),          attackKnob.get(),   releaseKnob.get(),    levelAttackKnob.get(),
             levelReleaseKnob.get(), smoothKnob.get(),   &smoothCover,         deltaButton.get() };
}

void Editor::toggleAdvanced()
{
    advancedOpen = ! advancedOpen;
    zuvProcessor.advancedPanelOpen = advancedOpen;
    advancedButton->setOn (advancedOpen, false);
    advancedButton->repaint();
    layoutBody();
}

void Editor::placeLargeKnob (gui::Knob& knob, juce::Point<float> plateCentre, float s, float pointerFrom, float pointerTo,
                             float pointerWidth, juce::Rectangle<float> plateChip)
{
    const auto centre = plateToBody (plateCentre);
    const auto face = juce::Rectangle<float> (2.0f * s, 2.0f * s).withCentre (centre);
    const auto chip = plateToBody (plateChip).translated (1.5f, 0.0f);
    const auto bounds = (chip.isEmpty() || s <= 0.0f ? face : face.getUnion (chip)).toNearestInt();
    knob.setBounds (bounds);
    const auto origin = bounds.getPosition().toFloat();
    knob.plateMode = true;
    knob.plateCentre = centre - origin;
    knob.pointerInner = pointerFrom;
    knob.pointerOuter = pointerTo;
    knob.pointerWidth = pointerWidth;
    knob.faceBounds = (face - origin).toNearestInt();
    knob.chipBounds = (chip - origin).toNearestInt();
    knob.plateImage = {};
    knob.resized();
    knob.repaint();
}

void Editor::placeGlassButton (ui::RoundButton& button, juce::Point<float> plateCentre, float outerRadius, float ringRadius,
                               float ringWidth, float k)
{
    const auto centre = plateToBody (plateCentre);
    const float f = unitsPerPlatePixelX * k;
    const juce::Rectangle<float> ring (centre.x - 114.5f * f, centre.y - 114.5f * f, 228.0f * f, 228.0f * f);
    const auto bounds = ring.toNearestInt();
    button.setBounds (bounds);
    const auto origin = bounds.getPosition().toFloat();
    ui::RoundButton::PlateGeometry geometry;
    geometry.centre = centre - origin;
    geometry.outerRadius = outerRadius;
    geometry.ringRadius = ringRadius;
    geometry.ringWidth = ringWidth;
    geometry.ringImage = ringImage;
    geometry.ringRect = ring - origin;
    button.setPlateGeometry (geometry);
}

void Editor::placeSmallKnob (gui::Knob& knob, float x)
{
    const auto face = juce::Rectangle<float> (smallFaceSide, smallFaceSide).withCentre ({ x, advancedRowY });
    const juce::Rectangle<float> window (x - windowHalfWidth, 622.0f, windowWidth, windowHeight);
    const auto bounds = face.getUnion (window).toNearestInt();
    knob.setBounds (bounds);
    const auto origin = bounds.getPosition().toFloat();
    knob.plateMode = true;
    knob.plateCentre = juce::Point<float> (x, advancedRowY) - origin;
    knob.pointerInner = 18.212f;
    knob.pointerOuter = 25.056f;
    knob.pointerWidth = 3.19f;
    knob.faceBounds = (face - origin).toNearestInt();
    constexpr float inset = 1.8105265f;
    knob.chipBounds = (juce::Rectangle<float> (x - windowHalfWidth + inset, advancedRowY + 29.0f + inset, 68.0f, 19.0f) - origin)
                          .toNearestInt();
    knob.plateImage = smallKnobImage;
    knob.plateImageBounds = face - origin;
    knob.resized();
    knob.repaint();
}

void Editor::placeKey (ui::RoundButton& button, float x)
{
    const juce::Rectangle<float> key (x - 30.531677f, advancedRowY - 30.583645f, 61.3232f, 61.3232f);
    const juce::Rectangle<float> ring (x - 26.77693f, advancedRowY - 26.77693f, 53.32f, 53.32f);
    const auto bounds = key.getUnion (ring).toNearestInt();
    button.setBounds (bounds);
    const auto origin = bounds.getPosition().toFloat();
    ui::RoundButton::PlateGeometry geometry;
    geometry.centre = juce::Point<float> (x, advancedRowY) - origin;
    geometry.outerRadius = 18.6f;
    geometry.ringRadius = 16.678f;
    geometry.ringWidth = 2.48f;
    geometry.keyImage = smallKeyImage;
    geometry.keyRect = key - origin;
    geometry.ringImage = ringImage;
    geometry.ringRect = ring - origin;
    button.setPlateGeometry (geometry);
}

void Editor::layoutBody()
{
    setBaseHeight (advancedOpen ? openHeight : closedHeight);
    backdrop->setAdvancedOpen (advancedOpen);
    backdrop->setBounds (body.getLocalBounds());
    spectrum->setBounds (83, 23, 695, 285);

    placeLargeKnob (*lowCutKnob, { 585.0f, 1264.0f }, 54.0f, 30.9f, 42.9f, 6.2f, { 490.0f, 1390.0f, 225.0f, 63.0f });
    placeLargeKnob (*amountKnob, { 1023.0f, 1274.0f }, 68.0f, 45.2f, 58.6f, 5.8f, { 912.0f, 1408.0f, 228.0f, 65.0f });
    placeLargeKnob (*highCutKnob, { 1469.0f, 1261.0f }, 54.0f, 30.0f, 41.9f, 6.2f, { 1340.0f, 1389.0f, 232.0f, 65.0f });
    placeGlassButton (*freezeButton, { 263.5f, 1252.7f }, 30.0f, 26.9f, 4.0f, 0.9f);
    placeGlassButton (*advancedButton, { 1800.5f, 1248.5f }, 30.0f, 28.1f, 4.2f, 1.0f);

    placeSmallKnob (*panKnob, smallKnobXs[0]);
    placeSmallKnob (*attackKnob, smallKnobXs[1]);
    placeSmallKnob (*levelAttackKnob, smallKnobXs[1]);
    placeSmallKnob (*releaseKnob, smallKnobXs[2]);
    placeSmallKnob (*levelReleaseKnob, smallKnobXs[2]);
    placeSmallKnob (*smoothKnob, smallKnobXs[3]);
    placeKey (*modeButton, 110.43f);
    // The two listening switches share the panel's right bay.
    placeKey (*auditionButton, auditionKeyX);
    placeKey (*deltaButton, deltaKeyX);

    std::vector<ui::Backdrop::Window> windows;
    for (float x : smallKnobXs)
        windows.push_back ({ windowImage, x - windowHalfWidth, 719.0f, windowWidth, windowHeight });
    backdrop->setWindows (std::move (windows));
    backdrop->setAdvancedCaptions ({
        { upper (texts->pan), 239.3f, 652.5f, 12.5f, 110.0f },
        { upper (texts->attack), 368.2f, 652.5f, 12.5f, 110.0f },
        { upper (texts->release), 497.0f, 652.5f, 12.5f, 110.0f },
        { upper (texts->smooth), 625.9f, 652.5f, 12.5f, 110.0f },
        { upper (texts->midSide), 110.43f, 735.0f, 12.5f, 110.0f },
        { upper (texts->scAudition), auditionKeyX, 735.0f, 12.5f, 80.0f },
        { upper (texts->delta), deltaKeyX, 735.0f, 12.5f, 58.0f },
    });

    for (auto* c : std::initializer_list<juce::Component*> { panKnob.get(), modeButton.get(), smoothKnob.get(),
                                                             auditionButton.get(), deltaButton.get() })
        c->setVisible (advancedOpen);
    smoothCover.setBounds (smoothKnob->getBounds());
    updateEngineControls();
    updatePanel->setBounds (body.getBounds());
}

Engine Editor::shownEngine() const
{
    return engineChoice != nullptr ? engineAt (engineChoice->index()) : Engine::shape;
}

void Editor::updateEngineControls()
{
    const bool level = shownEngine() == Engine::level;
    smoothKnob->setEnabled (! level && smoothKnob->hasParameter());
    smoothKnob->setAlpha (level ? 0.45f : 1.0f);
    smoothCover.setVisible (level && advancedOpen);
    attackKnob->setVisible (advancedOpen && ! level);
    releaseKnob->setVisible (advancedOpen && ! level);
    levelAttackKnob->setVisible (advancedOpen && level);
    levelReleaseKnob->setVisible (advancedOpen && level);
}

void Editor::noteSettingNotSaved()
{
    settingNoticeUntil = juce::Time::getMillisecondCounter() + settingNoticeMs;
}

juce::String Editor::cutRangeWarning() const
{
    if (spectrum == nullptr || spectrum->status() == ui::spectrum::Status::audition || lowCutParameter == nullptr
        || highCutParameter == nullptr)
        return {};
    const float low = lowCutParameter->convertFrom0to1 (lowCutParameter->getValue());
    const float high = highCutParameter->convertFrom0to1 (highCutParameter->getValue());
    if (low < high)
        return {};
    return fromField (texts->lowCut) + " " + juce::String::fromUTF8 ("\xe2\x89\xa5") + " " + fromField (texts->highCut);
}

void Editor::applyTexts()
{
    texts = &i18n::textsFor (productLanguage);

    ui::SpectrumView::Texts spectrumTexts;
    spectrumTexts.lowCut = fromField (texts->lowCut);
    spectrumTexts.highCut = fromField (texts->highCut);
    spectrumTexts.status[(size_t) ui::spectrum::Status::audition] = fromField (texts->statusAudition);
    spectrumTexts.status[(size_t) ui::spectrum::Status::frozen] = fromField (texts->statusFrozen);
    spectrumTexts.status[(size_t) ui::spectrum::Status::noSignal] = fromField (texts->statusNoSignal);
    spectrumTexts.status[(size_t) ui::spectrum::Status::noBus] = fromField (texts->statusNoSidechainBus);
    spectrumTexts.status[(size_t) ui::spectrum::Status::listening] = fromField (texts->statusSidechainBus);
    spectrum->setTexts (spectrumTexts);
    spectrum->setLegend (fromField (texts->sidechain), upper (texts->cut), fromField (texts->freeze));
    spectrum->setNonEnglish (productLanguage != 0);
    updatePanel->setTexts (*texts, productLanguage);

    backdrop->setCaptions (upper (texts->amount), upper (texts->advanced), productLanguage == 1);
    backdrop->setHeaderCaptions ({
        { upper (texts->bypass), headerKeyXs[0], 35.2f, 11.0f, 54.0f },
        { upper (texts->help), headerKeyXs[1], 35.2f, 11.0f, 54.0f },
        { upper (texts->menu), headerKeyXs[2], 35.2f, 11.0f, 54.0f },
    });
    header.repaint();

    amountKnob->setLabel (upper (texts->amount));
    lowCutKnob->setLabel (fromField (texts->lowCut));
    highCutKnob->setLabel (fromField (texts->highCut));
    panKnob->setLabel (upper (texts->pan));
    attackKnob->setLabel (upper (texts->attack));
    levelAttackKnob->setLabel (upper (texts->attack));
    releaseKnob->setLabel (upper (texts->release));
    levelReleaseKnob->setLabel (upper (texts->release));
    smoothKnob->setLabel (upper (texts->smooth));

    amountKnob->setTooltip (fromField (texts->amountTip));
    lowCutKnob->setTooltip (fromField (texts->lowCutTip));
    highCutKnob->setTooltip (fromField (texts->highCutTip));
    panKnob->setTooltip (fromField (texts->panTip));
    attackKnob->setTooltip (fromField (texts->attackTip));
    levelAttackKnob->setTooltip (fromField (texts->attackTip));
    releaseKnob->setTooltip (fromField (texts->releaseTip));
    levelReleaseKnob->setTooltip (fromField (texts->releaseTip));
    smoothKnob->setTooltip (fromField (texts->smoothTip));
    const auto tip = [] (juce::Component& c, const juce::String& text) { c.getProperties().set ("zoTooltip", text); };
    tip (*freezeButton, fromField (texts->freezeTip));
    tip (*auditionButton, fromField (texts->scAuditionTip));
    tip (*deltaButton, fromField (texts->deltaTip));
    tip (*modeButton, fromField (texts->modeTip));
    tip (*advancedButton, fromField (texts->advancedTip));
    tip (*bypassButton, fromField (texts->bypassTip));
    tip (smoothCover, fromField (texts->smoothCoverTip));
    applySpectrumHint (true);
    applyAccessibleTitles();

    updateEngineControls();
    body.repaint();
}

// Tab walks the header from left to right, then the spectrum's cut lines,
// then the plate's row and the advanced panel, each from left to right.
void Editor::setFocusOrder()
{
    int order = 0;
    for (auto* c : std::initializer_list<juce::Component*> { &header.previousButton, &header.nameBox, &header.nextButton,
                                                             &header.slotA, &header.slotB, &header.undoButton, &header.redoButton,
                                                             bypassButton.get(), &header.helpButton, &header.settingsButton })
        c->setExplicitFocusOrder (++order);
    order = 0;
    for (auto* c : std::initializer_list<juce::Component*> {
             spectrum.get(), freezeButton.get(), lowCutKnob.get(), amountKnob.get(), highCutKnob.get(), advancedButton.get(),
             panKnob.get(), modeButton.get(), attackKnob.get(), levelAttackKnob.get(), releaseKnob.get(), levelReleaseKnob.get(),
             smoothKnob.get(), auditionButton.get(), deltaButton.get() })
        c->setExplicitFocusOrder (++order);
}

// The plate's header keys are larger than their buttons, and the preset
// arrows are round: the focus ring follows what the eye sees.
void Editor::placeHeaderFocusRings()
{
    const auto place = [this] (juce::Component& c, juce::Rectangle<float> inHeader, bool round) {
        c.getProperties().set ("zoFocusArea", c.getLocalArea (&header, inHeader).toString());
        c.getProperties().set ("zoFocusRound", round);
    };
    juce::Component* keys[] = { bypassButton.get(), &header.helpButton, &header.settingsButton };
    for (int i = 0; i < 3; ++i)
        place (*keys[i], { headerKeyXs[i] - 25.5f, 21.0f, 51.0f, 57.0f }, false);
    for (auto* arrow : { &header.previousButton, &header.nextButton })
    {
        const auto centre = header.getLocalArea (arrow, arrow->getLocalBounds().toFloat()).getCentre();
        place (*arrow, juce::Rectangle<float> (24.0f, 24.0f).withCentre (centre), true);
    }
}

// The names screen readers give the controls, in the editor's language.
void Editor::applyAccessibleTitles()
{
    const auto title = [this] (juce::Component& c, const char8_t* field) { c.setTitle (capitalised (field)); };
    title (*amountKnob, texts->amount);
    title (*lowCutKnob, texts->lowCut);
    title (*highCutKnob, texts->highCut);
    title (*panKnob, texts->pan);
    title (*attackKnob, texts->attack);
    title (*levelAttackKnob, texts->attack);
    title (*releaseKnob, texts->release);
    title (*levelReleaseKnob, texts->release);
    title (*smoothKnob, texts->smooth);
    title (*freezeButton, texts->freeze);
    title (*advancedButton, texts->advanced);
    title (*bypassButton, texts->bypass);
    title (*modeButton, texts->mode);
    title (*auditionButton, texts->scAudition);
    title (*deltaButton, texts->delta);
    for (const auto line : { ui::spectrum::CutLine::low, ui::spectrum::CutLine::high })
        if (auto* handle = spectrum->handleOf (line))
            title (*handle, line == ui::spectrum::CutLine::low ? texts->lowCut : texts->highCut);
    title (header.previousButton, texts->previousPreset);
    title (header.nextButton, texts->nextPreset);
    title (header.slotA, texts->slotA);
    title (header.slotB, texts->slotB);
    title (header.undoButton, texts->undo);
    title (header.redoButton, texts->redo);
    title (header.helpButton, texts->help);
    title (header.settingsButton, texts->menu);
    header.presetTitle = capitalised (texts->preset);
    header.refresh();
    parameterMenuTexts = { capitalised (texts->resetToDefault), capitalised (texts->typeValue) };
}

juce::File Editor::productLanguageFile() const
{
    // No per-user folder: no file at all (never one at the file system's root).
    const auto folder = zuvProcessor.productDataFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile ("lang.txt");
}

int Editor::readProductLanguage (const juce::File& file)
{
    auto code = gui::settings::readSmallText (file).trim();
    if (code.isEmpty())
        code = core::platform::userLanguageCode();
    return i18n::languageIndexFromCode (code.toLowerCase().toStdString());
}

void Editor::setProductLanguage (int index)
{
    productLanguage = juce::jlimit (0, i18n::languageCount - 1, index);
    if (const auto file = productLanguageFile();
        file != juce::File() && ! gui::settings::writeSmallText (file, fromField (i18n::textsFor (productLanguage).code)))
        noteSettingNotSaved();
    applyTexts();
    layoutBody();
    applyPresetListSkin();
}

void Editor::applyPresetListSkin()
{
    presetPanel.setSkin (ui::makePresetListSkin (
        upper (texts->savePreset), upper (texts->deletePreset), capitalised (texts->presetNamePrompt),
        upper (texts->userPresetTag),
        { fromField (texts->presetReplaceQuestion), fromField (texts->presetDeleteQuestion), upper (texts->yes),
          upper (texts->no), fromField (texts->presetSaveFailed), fromField (texts->presetDeleteFailed),
          fromField (texts->presetNameUnusable), fromField (texts->presetNameIsFactory), fromField (texts->presetLoadMissing),
          fromField (texts->presetLoadTooLarge), fromField (texts->presetLoadDamaged) }));
}
void Editor::showUpdatePanel (int mode, const update::Release& release)
{
    updatePanel->setDontAsk (updates != nullptr && updates->dontAsk());
    setOverlay (updatePanel.get());
    updatePanel->setBounds (body.getBounds());
    updatePanel->setMode (mode);
    updatePanel->setRelease (release);
    updatePanel->setVisible (true);
    updatePanel->toFront (false);
    if (updatePanel->isShowing())
        updatePanel->grabKeyboardFocus(); // for Escape
    updatePanel->repaint();
    updateHeaderVeil();
}

void Editor::updateHeaderVeil()
{
    headerVeil.setBounds (header.getLocalBounds());
    if (updatePanel != nullptr && updatePanel->isVisible())
    {
        headerVeil.setVisible (true);
        headerVeil.toFront (false);
    }
    else
    {
        headerVeil.setVisible (false);
    }
}
} // namespace zo::plugins::zuv::ui
