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

juce::Point<float> plateToBody (juce::Point<float> onPlate)
{
    return { onPlate.x * unitsPerPlatePixelX, onPlate.y * unitsPerPlatePixelY - plate::headerHeight };
}

juce::Rectangle<float> plateToBody (plate::Box onPlate)
{
    const auto origin = plateToBody (juce::Point<float> { onPlate.x, onPlate.y });
    return { origin.x, origin.y, onPlate.width * unitsPerPlatePixelX, onPlate.height * unitsPerPlatePixelY };
}
} // namespace

juce::String Editor::fromField (const char8_t* field)
{
    // The length is passed along, so the conversion does not rely on a terminating zero.
    const auto bytes = i18n::utf8 (field);
    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}

juce::String Editor::upper (const char8_t* field) const
{
    // Letter case follows productLanguage while the text comes from the current table, so both
    // have to be changed together.
    const auto text = i18n::toUpperFor (i18n::utf8 (field), productLanguage);
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

juce::String Editor::capitalised (const char8_t* field) const
{
    const auto text = i18n::capitaliseFor (i18n::utf8 (field), productLanguage);
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

Editor::Editor (Processor& p)
    : gui::EditorShell (p, ui::productTheme(), plate::width, closedHeight, windowFrame()), zuvProcessor (p),
      zuvLookAndFeel (theme), texts (&i18n::textsFor (0))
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
    applyPresetListSkin();

    addPlateControls();
    engineChoice = std::make_unique<ui::EngineChoice> (state, params::id::engine, [this] (int) { updateShownControls(); });

    setFocusOrder();
    placeHeaderFocusRings();

    buildUpdateCheck();
    buildHelpTargets();

    wireSpectrum();
    setUpValueChips();
    applyTexts();
    layoutBody();
}

// Takes apart the links to this object while its members still exist. The spectrum's callbacks go
// first, so no frame arrives halfway through, then the engine choice and the update check, then
// the header's and preset panel's hooks and skins. The look-and-feel is a member of the editor, so
// the components must let go of it before it is destroyed.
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
    using controls::positionOf;
    namespace id = params::id;
    const auto key = [this] (std::size_t row) { return &keyAt (row); };
    const auto knob = [this] (std::size_t row) { return &knobAt (row); };
    return { key (positionOf (id::bypass)),
             key (positionOf (id::freeze)),
             key (positionOf ("advanced")),
             key (positionOf (id::mode)),
             key (positionOf (id::scAudition)),
             knob (positionOf (id::amount)),
             knob (positionOf (id::lowCut)),
             knob (positionOf (id::highCut)),
             knob (positionOf (id::pan)),
             knob (positionOf (id::attack)),
             knob (positionOf (id::release)),
             knob (positionOf (id::levelAttack)),
             knob (positionOf (id::levelRelease)),
             knob (positionOf (id::focusAttack)),
             knob (positionOf (id::focusRelease)),
             knob (positionOf (id::smooth)),
             &inactiveCover,
             key (positionOf (id::delta)) };
}

namespace
{
const juce::Identifier advancedPanelKey ("advancedPanelOpen");
} // namespace

bool Editor::opensAdvanced (core::StateManager& state)
{
    return (bool) state.editorSession().getWithDefault (advancedPanelKey, false);
}

void Editor::setOpensAdvanced (core::StateManager& state, bool open)
{
    state.editorSession().set (advancedPanelKey, open);
}

void Editor::toggleAdvanced()
{
    advancedOpen = ! advancedOpen;
    setOpensAdvanced (zuvProcessor.getStateManager(), advancedOpen);
    auto& advanced = keyAt (controls::positionOf ("advanced"));
    advanced.setOn (advancedOpen, false);
    advanced.repaint();
    layoutBody();
}

void Editor::placeLargeKnob (gui::Knob& knob, const plate::LargeKnob& where)
{
    const auto centre = plateToBody (juce::Point<float> { where.x, where.y });
    const float s = where.faceHalfSide;
    const auto face = juce::Rectangle<float> (2.0f * s, 2.0f * s).withCentre (centre);
    const auto chip = plateToBody (where.chip).translated (plate::largeChipNudge, 0.0f);
    const auto bounds = (chip.isEmpty() || s <= 0.0f ? face : face.getUnion (chip)).toNearestInt();
    knob.setBounds (bounds);
    const auto origin = bounds.getPosition().toFloat();
    gui::Knob::PlateFace geometry;
    geometry.centre = centre - origin;
    geometry.pointerInner = where.pointerFrom;
    geometry.pointerOuter = where.pointerTo;
    geometry.pointerWidth = where.pointerWidth;
    geometry.face = (face - origin).toNearestInt();
    geometry.chip = (chip - origin).toNearestInt();
    knob.setPlateFace (std::move (geometry));
}

void Editor::placeGlassButton (ui::RoundButton& button, const plate::GlassKey& where)
{
    const auto centre = plateToBody (juce::Point<float> { where.x, where.y });
    const float f = unitsPerPlatePixelX * where.ringScale;
    const juce::Rectangle<float> ring (centre.x - plate::glassRingReach * f, centre.y - plate::glassRingReach * f,
                                       plate::glassRingSide * f, plate::glassRingSide * f);
    const auto bounds = ring.toNearestInt();
    button.setBounds (bounds);
    const auto origin = bounds.getPosition().toFloat();
    ui::RoundButton::PlateKey geometry;
    geometry.centre = centre - origin;
    geometry.outerRadius = where.outerRadius;
    geometry.ringRadius = where.ringRadius;
    geometry.ringWidth = where.ringWidth;
    geometry.ringImage = ringImage;
    geometry.ringRect = ring - origin;
    button.setPlateKey (geometry);
}

void Editor::placeSmallKnob (gui::Knob& knob, float x)
{
    using namespace plate::panel;
    const auto face = juce::Rectangle<float> (knobFaceSide, knobFaceSide).withCentre ({ x, rowY });
    const juce::Rectangle<float> window (x - windowWidth / 2.0f, windowTop, windowWidth, windowHeight);
    const auto bounds = face.getUnion (window).toNearestInt();
    knob.setBounds (bounds);
    const auto origin = bounds.getPosition().toFloat();
    gui::Knob::PlateFace geometry;
    geometry.centre = juce::Point<float> (x, rowY) - origin;
    geometry.pointerInner = knobPointerFrom;
    geometry.pointerOuter = knobPointerTo;
    geometry.pointerWidth = knobPointerWidth;
    geometry.face = (face - origin).toNearestInt();
    const juce::Rectangle<float> chip (x - windowWidth / 2.0f + chipInset, chipTop + chipInset, chipWidth, chipHeight);
    geometry.chip = (chip - origin).toNearestInt();
    geometry.image = smallKnobImage;
    geometry.imageBounds = face - origin;
    knob.setPlateFace (std::move (geometry));
}

void Editor::placeKey (ui::RoundButton& button, float x)
{
    using namespace plate::panel;
    const auto key = plate::toRectangle<float> (keyPicture).translated (x, rowY);
    const juce::Rectangle<float> ring (x - keyRingHalfSide, rowY - keyRingHalfSide, keyRingSide, keyRingSide);
    const auto bounds = key.getUnion (ring).toNearestInt();
    button.setBounds (bounds);
    const auto origin = bounds.getPosition().toFloat();
    ui::RoundButton::PlateKey geometry;
    geometry.centre = juce::Point<float> (x, rowY) - origin;
    geometry.outerRadius = keyOuterRadius;
    geometry.ringRadius = keyRingRadius;
    geometry.ringWidth = keyRingWidth;
    geometry.keyImage = smallKeyImage;
    geometry.keyRect = key - origin;
    geometry.ringImage = ringImage;
    geometry.ringRect = ring - origin;
    button.setPlateKey (geometry);
}

bool Editor::rowShows (const ControlRow& row) const
{
    if (controls::onPanel (row) && ! advancedOpen)
        return false;
    return ! row.onlyWith || *row.onlyWith == shownEngine();
}

void Editor::layoutBody()
{
    setBaseHeight (advancedOpen ? openHeight : closedHeight);
    backdrop->setAdvancedOpen (advancedOpen);
    backdrop->setBounds (body.getLocalBounds());
    spectrum->setBounds (plate::toRectangle<int> (plate::spectrum));

    // Each place on the panel has one printed value window (knobs) and one caption.
    std::vector<ui::Backdrop::Window> windows;
    std::vector<ui::Backdrop::Caption> captions;
    using namespace plate::panel;
    for (auto& control : plateControls)
    {
        const auto& row = *control.row;
        switch (row.kind)
        {
            case ControlKind::largeKnob: placeLargeKnob (*control.knob, *row.largeKnob); break;
            case ControlKind::glassKey: placeGlassButton (*control.key, *row.glassKey); break;
            case ControlKind::panelKnob: placeSmallKnob (*control.knob, row.panelX); break;
            case ControlKind::panelKey: placeKey (*control.key, row.panelX); break;
            case ControlKind::headerKey: break;
        }
        if (controls::onPanel (row) && row.printsCaption)
        {
            const bool knob = row.kind == ControlKind::panelKnob;
            if (knob)
                windows.push_back (
                    { windowImage, row.panelX - windowWidth / 2.0f, windowTop + plate::headerHeight, windowWidth, windowHeight });
            captions.push_back ({ upper (texts->*controls::captionOf (row)), row.panelX, knob ? knobCaptionY : keyCaptionY,
                                  captionSize, row.captionWidth });
        }
    }
    backdrop->setWindows (std::move (windows));
    backdrop->setAdvancedCaptions (std::move (captions));

    updateShownControls();
    updatePanel->setBounds (body.getBounds());
}

engine::Engine Editor::shownEngine() const
{
    return engineChoice != nullptr ? engine::engineAt (engineChoice->index()) : engine::Engine::shape;
}

void Editor::updateShownControls()
{
    const auto engine = shownEngine();
    for (auto& control : plateControls)
    {
        const auto& row = *control.row;
        if (! row.inactiveWith.empty())
        {
            const bool inactive = row.inactiveWith.contains (engine);
            control.component().setEnabled (! inactive && control.knob != nullptr && control.knob->hasParameter());
            control.component().setAlpha (inactive ? 0.45f : 1.0f);
            inactiveCover.setBounds (control.component().getBounds());
            inactiveCover.setVisible (inactive && advancedOpen);
        }
        control.component().setVisible (rowShows (row));
    }
}

void Editor::noteSettingNotSaved()
{
    // Stores the end of the notice rather than its start, so another failure meanwhile extends it.
    settingNoticeUntil = juce::Time::getMillisecondCounter() + settingNoticeMs;
}

// An empty result means there is nothing to warn about: the cuts are in order, the sidechain is
// being auditioned, or a parameter is missing.
juce::String Editor::cutRangeWarning() const
{
    if (spectrum == nullptr || spectrum->status() == ui::spectrum::Status::audition || lowCutParameter == nullptr
        || highCutParameter == nullptr)
        return {};
    // Compared in real units, since positions from 0 to 1 only compare if both parameters have the
    // same range.
    const float low = lowCutParameter->convertFrom0to1 (lowCutParameter->getValue());
    const float high = highCutParameter->convertFrom0to1 (highCutParameter->getValue());
    // Equal cuts count as a warning too: 500 and 500 give the text, 499 and 500 do not.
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
    // The header's plate keys, left to right: bypass, help, menu.
    constexpr TextField headerKeyCaptions[] = { &i18n::Table::bypass, &i18n::Table::help, &i18n::Table::menu };
    static_assert (std::size (headerKeyCaptions) == std::size (plate::header::keyXs));
    std::vector<ui::Backdrop::Caption> headerCaptions;
    for (std::size_t i = 0; i < std::size (plate::header::keyXs); ++i)
        headerCaptions.push_back ({ upper (texts->*headerKeyCaptions[i]), plate::header::keyXs[i], plate::header::captionY,
                                    plate::header::captionSize, plate::header::captionWidth });
    backdrop->setHeaderCaptions (std::move (headerCaptions));
    header.repaint();

    for (auto& control : plateControls)
    {
        const auto& row = *control.row;
        control.tooltip().setTooltip (fromField (texts->*row.tip));
        if (control.knob != nullptr)
        {
            const auto caption = texts->*controls::captionOf (row);
            control.knob->setLabel (row.captionAsWritten ? fromField (caption) : upper (caption));
        }
        if (row.coverTip != nullptr)
            inactiveCover.setTooltip (fromField (texts->*row.coverTip));
    }
    applySpectrumHint (true);
    applyAccessibleTitles();

    updateShownControls();
    body.repaint();
}

// Tab walks the header from left to right, then the spectrum's cut lines,
// then the plate's row and the advanced panel in the control table's order.
void Editor::setFocusOrder()
{
    int order = 0;
    for (auto* c : std::initializer_list<juce::Component*> {
             &header.previousButton, &header.nameBox, &header.nextButton, &header.slotA, &header.slotB, &header.undoButton,
             &header.redoButton, &keyAt (controls::positionOf (params::id::bypass)), &header.helpButton, &header.settingsButton })
        c->setExplicitFocusOrder (++order);
    order = 0;
    spectrum->setExplicitFocusOrder (++order);
    for (auto& control : plateControls)
        if (control.row->kind != ControlKind::headerKey)
            control.component().setExplicitFocusOrder (++order);
}

// The plate's header keys are larger than their buttons, and the preset
// arrows are round: the focus ring follows what the eye sees.
void Editor::placeHeaderFocusRings()
{
    const auto place = [this] (juce::Component& c, juce::Rectangle<float> inHeader, bool round) {
        focusRing.placeRing (c, c.getLocalArea (&header, inHeader), round);
    };
    juce::Component* keys[] = { &keyAt (controls::positionOf (params::id::bypass)), &header.helpButton, &header.settingsButton };
    for (std::size_t i = 0; i < std::size (keys); ++i)
        place (*keys[i], plate::toRectangle<float> (plate::header::keyFocus).translated (plate::header::keyXs[i], 0.0f), false);
    for (auto* arrow : { &header.previousButton, &header.nextButton })
    {
        const auto centre = header.getLocalArea (arrow, arrow->getLocalBounds().toFloat()).getCentre();
        place (*arrow, juce::Rectangle<float> (plate::header::arrowFocusSide, plate::header::arrowFocusSide).withCentre (centre),
               true);
    }
}

// The names screen readers give the controls, in the editor's language.
void Editor::applyAccessibleTitles()
{
    const auto title = [this] (juce::Component& c, const char8_t* field) { c.setTitle (capitalised (field)); };
    for (auto& control : plateControls)
        title (control.component(), texts->*control.row->title);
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
    header.setPresetTitle (capitalised (texts->preset));
    header.refresh();
    setParameterMenuTexts ({ capitalised (texts->resetToDefault), capitalised (texts->typeValue) });
}

juce::File Editor::productLanguageFile() const
{
    // No per-user folder: no file at all (never one at the file system's root).
    const auto folder = zuvProcessor.productDataFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile ("lang.txt");
}

// Takes the saved code, or the system's language if there is none. Trimming and lower case make a
// hand-edited "DE" with a line break count as "de".
int Editor::readProductLanguage (const juce::File& file)
{
    auto code = gui::settings::readSmallText (file).trim();
    if (code.isEmpty())
        code = core::platform::userLanguageCode();
    return i18n::languageIndexFromCode (code.toLowerCase().toStdString());
}

void Editor::setProductLanguage (int index)
{
    // An index out of range is moved to the nearest language: -1 becomes 0.
    productLanguage = juce::jlimit (0, i18n::languageCount - 1, index);
    // The language's code is saved, not its index, so the file does not depend on the table's
    // order. Without a folder nothing is written and no notice appears. If writing fails, the new
    // language still applies to this editor.
    if (const auto file = productLanguageFile();
        file != juce::File() && ! gui::settings::writeSmallText (file, fromField (i18n::textsFor (productLanguage).code)))
        noteSettingNotSaved();
    // This goes first because it switches the text table, which the advanced captions in
    // layoutBody and the preset list's skin then read.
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
