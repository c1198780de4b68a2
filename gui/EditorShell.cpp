#include "gui/EditorShell.h"

#include <cmath>

#include "core/DiagnosticLog.h"
#include "core/Platform.h"
#include "gui/UserSettings.h"

namespace zo::gui
{
// JUCE timers run on the message thread, so the stamps stop coming while that thread is blocked.
void EditorShell::UiBeatTimer::timerCallback()
{
    core::DiagnosticLog::instance().stampUi();
}

EditorShell::Corner::Corner (juce::Component* owner, juce::ComponentBoundsConstrainer* limits, const Theme& t)
    : juce::ResizableCornerComponent (owner, limits), theme (&t)
{
}

void EditorShell::Corner::paint (juce::Graphics& g)
{
    // Hiding the marks leaves the corner itself draggable.
    if (! showMarks)
        return;
    const float w = (float) getWidth(), h = (float) getHeight();
    g.setColour (theme->textDim.withAlpha ((juce::uint8) 0x8c));
    // Two parallel diagonals. At 16 by 16 they run from (7, 13) to (13, 7) and from (11, 13) to
    // (13, 11).
    for (int i = 0; i < 2; ++i)
        g.drawLine (w - 9.0f + 4.0f * (float) i, h - 3.0f, w - 3.0f, h - 9.0f + 4.0f * (float) i, 1.1f);
}

void EditorShell::Scrim::paint (juce::Graphics& g)
{
    if (theme == nullptr)
        return;
    g.setColour (theme->scrim);
    if (cornerRadius <= 0.0f)
    {
        g.fillAll();
        return;
    }
    // The bottom corners are rounded here in any case, the top ones only with roundTop, which
    // layoutFrame() sets when the scrim reaches up behind the header's place.
    juce::Path shape;
    const auto b = getLocalBounds().toFloat();
    shape.addRoundedRectangle (b.getX(), b.getY(), b.getWidth(), b.getHeight(), cornerRadius, cornerRadius, roundTop, roundTop,
                               true, true);
    g.fillPath (shape);
}

EditorShell::EditorShell (core::ProcessorBase& p, Theme t, int width, int height, Frame windowFrame)
    : juce::AudioProcessorEditor (p), processorBase (p), theme (std::move (t)), lookAndFeel (theme), baseWidth (width),
      baseHeight (height), frame (windowFrame), header (p, theme), footer (p, theme), presetPanel (p.getPresetManager(), theme),
      tooltips (theme)
{
    // The typefaces live as long as the processor, not just this window.
    if (processorBase.sharedTypefaceCache == nullptr)
        processorBase.sharedTypefaceCache = std::make_shared<juce::SharedResourcePointer<TypefaceCache>>();

    setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (content);
    content.addAndMakeVisible (header);
    content.addAndMakeVisible (body);
    content.addAndMakeVisible (scrim);
    content.addAndMakeVisible (footer);
    content.addChildComponent (presetPanel);
    content.addChildComponent (tooltips);
    content.addChildComponent (focusRing);
    focusRing.setColour (theme.accent);
    scrim.theme = &theme;
    scrim.cornerRadius = frame.cornerRadius;
    layoutFrame();
    scrim.setInterceptsMouseClicks (false, false);
    scrim.setVisible (false);

    header.onPresetList = [this] {
        presetPanel.setVisible (! presetPanel.isVisible());
        presetPanel.toFront (false);
    };
    presetPanel.onClose = [this] { presetPanel.setVisible (false); };
    header.onHelp = [this] { toggleHelpMode(); };
    header.onWindowSize = [this] (float scale) { setWindowScale (scale); };
    header.onLanguage = [this] (i18n::Lang lang) { setLanguage (lang); };

    uiLanguage = settings::readLanguage (languageFile());
    tooltips.setLanguage (uiLanguage);
    header.setLanguage (uiLanguage);

    if (auto* bypass = dynamic_cast<juce::RangedAudioParameter*> (processorBase.getBypassParameter()))
    {
        bypassAttachment =
            std::make_unique<juce::ParameterAttachment> (*bypass, [this] (float value) { scrim.setVisible (value > 0.5f); });
        bypassAttachment->sendInitialUpdate();
    }

    addMouseListener (this, true);
    setWantsKeyboardFocus (true);

    float scale = juce::jlimit (minScale, maxScale, processorBase.getStateManager().getEditorScale());
    if (const auto stored = settings::readScale (scaleFile()))
        scale = *stored;

    constructing = true;
    applyResizeLimits();
    corner = std::make_unique<Corner> (this, getConstrainer(), theme);
    addAndMakeVisible (*corner);
    constructing = false;
    setSize (juce::roundToInt ((float) baseWidth * scale), juce::roundToInt ((float) baseHeight * scale));

    auto& log = core::DiagnosticLog::instance();
    log.editorOpened();
    log.stampUi();
    beatTimer.startTimer (beatIntervalMs);
    saveDebounce.action = [this] { saveWindowScale(); };
}

EditorShell::~EditorShell()
{
    // The timers stop first so that neither fires during teardown. That also cancels a pending
    // save, which is why saveWindowScale() is called directly below.
    beatTimer.stopTimer();
    saveDebounce.stopTimer();
    core::DiagnosticLog::instance().editorClosed();
    saveWindowScale();
    removeMouseListener (this);
    // The window must let go of lookAndFeel before that member is destroyed.
    setLookAndFeel (nullptr);
    bypassAttachment.reset();
    corner.reset();
    if (overlay != nullptr)
        content.removeChildComponent (overlay);
}

void EditorShell::applyResizeLimits()
{
    // The second argument turns off JUCE's own resize corner, since Corner takes its place.
    setResizable (true, false);
    // A base of 800 by 600 allows 600 by 450 up to 1600 by 1200, with the ratio held at 4:3.
    setResizeLimits ((int) ((float) baseWidth * minScale), (int) ((float) baseHeight * minScale),
                     (int) ((float) baseWidth * maxScale), (int) ((float) baseHeight * maxScale));
    if (auto* limits = getConstrainer())
        limits->setFixedAspectRatio ((double) baseWidth / (double) baseHeight);
}

juce::File EditorShell::scaleFile() const
{
    // The scale is kept per product, while languageFile() depends on the company alone and so is
    // shared between its products.
    return settings::scaleFile (processorBase.getConfig().company, processorBase.getConfig().name);
}

juce::File EditorShell::languageFile() const
{
    return settings::languageFile (processorBase.getConfig().company);
}

float EditorShell::currentScale() const noexcept
{
    // Before the window has a size, the scale in the state manager answers instead.
    if (getWidth() > 0 && baseWidth > 0)
        return (float) getWidth() / (float) baseWidth;
    return juce::jlimit (minScale, maxScale, processorBase.getStateManager().getEditorScale());
}

void EditorShell::layoutFrame()
{
    const int W = baseWidth, H = baseHeight;
    content.setBounds (0, 0, W, H);
    header.setBounds (0, 0, W, frame.headerHeight);
    header.setVisible (frame.headerHeight > 0);
    body.setBounds (0, frame.headerHeight, W, juce::jmax (0, H - frame.headerHeight - frame.footerHeight));
    if (frame.headerOnBody)
    {
        scrim.setBounds (0, 0, W, H);
        scrim.roundTop = true;
    }
    else
    {
        scrim.setBounds (body.getBounds());
        scrim.roundTop = false;
    }
    footer.setBounds (0, H - frame.footerHeight, W, frame.footerHeight);
    footer.setVisible (frame.footerHeight > 0);
    if (! frame.presetPanel.isEmpty())
        presetPanel.setBounds (frame.presetPanel);
    else
        presetPanel.setBounds (W / 2 - 145, frame.headerHeight + 6, 290, 260);
}

void EditorShell::setBaseHeight (int newBaseHeight)
{
    if (newBaseHeight <= 0 || newBaseHeight == baseHeight)
        return;
    // Read before the new limits are applied, as they may resize the window. At scale 1.5, a new
    // base height of 700 gives a window 1050 high.
    const float scale = currentScale();
    baseHeight = newBaseHeight;
    layoutFrame();
    applyResizeLimits();
    setSize (juce::roundToInt ((float) baseWidth * scale), juce::roundToInt ((float) baseHeight * scale));
}

// The overlay is not owned: it is added and removed here but not deleted. Its visibility is left
// to the caller.
void EditorShell::setOverlay (juce::Component* newOverlay)
{
    if (newOverlay == overlay)
        return;
    if (overlay != nullptr)
        content.removeChildComponent (overlay);
    overlay = newOverlay;
    // Inserting at the panel's index puts the overlay directly beneath it, above the scrim and
    // footer.
    if (overlay != nullptr)
        content.addChildComponent (overlay, content.getIndexOfChildComponent (&presetPanel));
}

void EditorShell::setLanguage (i18n::Lang lang)
{
    uiLanguage = lang;
    tooltips.setLanguage (lang);
    header.setLanguage (lang);
    if (const auto file = languageFile(); file != juce::File() && ! settings::writeLanguage (file, lang) && onSettingNotSaved)
        onSettingNotSaved();
    repaint();
}

void EditorShell::setWindowScale (float scale)
{
    // resized() does the rest: it scales the content, records the new scale and schedules the
    // save.
    setSize ((int) ((float) baseWidth * scale), (int) ((float) baseHeight * scale));
}

void EditorShell::toggleHelpMode()
{
    tooltips.setHelpMode (! tooltips.isHelpMode());
    if (! tooltips.isHelpMode())
    {
        tooltips.stopTimer();
        tooltips.setVisible (false);
    }
}

void EditorShell::resized()
{
    if (constructing || getWidth() <= 0 || getHeight() <= 0)
        return;
    const float scale = (float) getWidth() / (float) baseWidth;
    // Height has its own factor, so content fills the window exactly even when rounding to whole
    // pixels puts the ratio slightly off.
    content.setTransform (juce::AffineTransform::scale (scale, (float) getHeight() / (float) baseHeight));
    processorBase.getStateManager().setEditorScale (scale);
    // Starting a running timer restarts its countdown, so dragging the corner leads to one write,
    // 600 ms after the last change.
    saveDebounce.startTimer (saveDelayMs);
    // The corner is a child of the window, not of content, so it keeps its 16 pixels at any scale.
    if (corner != nullptr)
        corner->setBounds (getWidth() - 18, getHeight() - 18, 16, 16);
}

void EditorShell::saveWindowScale()
{
    if (const auto file = scaleFile(); getWidth() > 0 && file != juce::File()
        && ! settings::writeScale (file, (float) getWidth() / (float) baseWidth) && onSettingNotSaved)
        onSettingNotSaved();
}

void EditorShell::paint (juce::Graphics& g)
{
    if (frame.cornerRadius > 0.0f)
    {
        if (frame.outside.getAlpha() != 0)
            g.fillAll (frame.outside);
        const float radius = baseWidth < 1 ? frame.cornerRadius : frame.cornerRadius * (float) getWidth() / (float) baseWidth;
        juce::Path clip;
        clip.addRoundedRectangle (getLocalBounds().toFloat(), radius);
        g.reduceClipRegion (clip);
    }
    g.fillAll (theme.windowFill);
    grain.draw (g, getLocalBounds(), theme.grain, GrainCache::shellSeed);
}

bool EditorShell::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Tab while the window itself has the focus (as when it opens) enters
    // its controls, from the first or, with Shift, from the last.
    if (key.isKeyCode (juce::KeyPress::tabKey) && hasKeyboardFocus (false) && ! mods.isCtrlDown() && ! mods.isAltDown())
    {
        if (auto traverser = createKeyboardFocusTraverser())
        {
            const auto all = traverser->getAllComponents (this);
            if (! all.empty())
            {
                (mods.isShiftDown() ? all.back() : all.front())->grabKeyboardFocus();
                return true;
            }
        }
    }
    if (! frame.shortcuts || ! mods.isCtrlDown() || mods.isAltDown())
        return false;
    const auto code = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());
    const bool undo = code == 'Z' && ! mods.isShiftDown();
    const bool redo = (code == 'Z' && mods.isShiftDown()) || code == 'Y';
    if (! undo && ! redo)
        return false;
    auto& state = processorBase.getStateManager();
    const bool done = undo ? state.undo() : state.redo();
    if (done)
        header.refresh();
    return done;
}

// Every key goes down here first unless a text field takes it: from then on
// the keyboard focus is drawn.
bool EditorShell::keyStateChanged (bool isKeyDown)
{
    if (isKeyDown)
        focusRing.keyboardUsed();
    return false;
}

void EditorShell::mouseDown (const juce::MouseEvent& e)
{
    tooltips.hide();
    focusRing.mouseUsed();

    auto* clicked = e.eventComponent;
    auto isWithin = [clicked] (juce::Component& c) { return clicked == &c || (clicked != nullptr && c.isParentOf (clicked)); };
    if (presetPanel.isVisible() && ! isWithin (presetPanel) && ! isWithin (header))
        presetPanel.setVisible (false);

    if (! frame.shortcuts || clicked == nullptr)
        return;
    const bool inTextEditor = dynamic_cast<juce::TextEditor*> (clicked) != nullptr
        || clicked->findParentComponentOfClass<juce::TextEditor>() != nullptr;
    const bool wantsFocusItself = clicked != this && clicked->getWantsKeyboardFocus();
    const bool focusInside = hasKeyboardFocus (true);
    if (! inTextEditor && ! wantsFocusItself && ! focusInside)
        grabKeyboardFocus();
}

void EditorShell::mouseEnter (const juce::MouseEvent& e)
{
    auto* component = e.eventComponent;
    if (component == nullptr)
        return;
    auto text = tooltipOf (component);
    if (text.isEmpty())
        text = tooltipOf (component->getParentComponent());
    if (text.isEmpty())
    {
        tooltips.hide();
        return;
    }
    tooltips.pointAt (component, i18n::translate (tooltips.getLanguage(), text));
    if (tooltips.isVisible() || tooltips.isHelpMode())
        tooltips.show();
    else
        tooltips.startTimer (TooltipLayer::firstShowDelayMs);
}

void EditorShell::mouseExit (const juce::MouseEvent&)
{
    tooltips.hide();
}
} // namespace zo::gui
