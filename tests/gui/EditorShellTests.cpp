// The editor shell: size and scale, the stored scale and language, the bypass
// scrim, keyboard shortcuts, focus, tooltips and the diagnostics log lines.
#include <array>

#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "core/DiagnosticLog.h"
#include "gui/UserSettings.h"

using namespace zo::gui;

namespace
{
// Opens real editors on a test processor and checks what they read, show, store and log. The scale
// and language live in files on disk that outlast a single test, so SetUp deletes both and every
// fixture test starts from defaults. An editor reads its stored settings while it is built, so
// tests write files or set the processor's scale before opening one. After that they call the
// header's callbacks or the editor's mouse and key handlers directly, and pump the message loop
// where the effect arrives later.
struct Shell : ::testing::Test
{
    kittest::TestProcessor processor;

    juce::File scaleFile() const
    {
        // The scale is kept per company and product, the language per company alone, so products
        // of one company share it.
        return settings::scaleFile (kittest::TestProcessor::company, kittest::TestProcessor::product);
    }
    juce::File languageFile() const { return settings::languageFile (kittest::TestProcessor::company); }

    void SetUp() override
    {
        scaleFile().deleteFile();
        languageFile().deleteFile();
    }
    // The caller owns the editor, which refers to the fixture's processor. A local variable in the
    // test body is destroyed before the fixture, so the order is right.
    std::unique_ptr<GenericEditor> open() { return std::make_unique<GenericEditor> (processor); }
};

juce::KeyPress ctrl (int key, bool shift = false)
{
    const int mods = juce::ModifierKeys::ctrlModifier | (shift ? juce::ModifierKeys::shiftModifier : 0);
    return juce::KeyPress (key, juce::ModifierKeys (mods), 0);
}
} // namespace

TEST_F (Shell, OpensAtTheStoredScaleAndStoresTheScaleItIsGiven)
{
    struct Case
    {
        float processorScale;
        const char* file; // nullptr: no file
        int width, height;
    };
    // A file outranks the processor's scale if it is usable. 0.74 and 2.01 are just out of range
    // and snap to 0.75 and 2, 0.5 and 3 are too far off and give 1, and "junk" leaves the
    // processor's 1.2. Sizes are rounded from 860 x 629: 1.5 * 629 = 943.5 becomes 944.
    const Case cases[] = {
        { 1.0f, nullptr, 860, 629 }, { 1.5f, nullptr, 1290, 944 }, { 9.0f, nullptr, 1720, 1258 }, { 1.0f, "0.5", 860, 629 },
        { 1.0f, "3", 860, 629 },     { 1.0f, "0.74", 645, 472 },   { 1.0f, "2.01", 1720, 1258 },  { 1.2f, "junk", 1032, 755 },
    };
    for (const auto& c : cases)
    {
        // The row before may have left a file behind, written by the test or by its closing
        // editor.
        scaleFile().deleteFile();
        if (c.file != nullptr)
            settings::writeSmallText (scaleFile(), c.file);
        processor.getStateManager().setEditorScale (c.processorScale);
        auto editor = open();
        EXPECT_EQ (editor->getWidth(), c.width) << c.processorScale << " " << (c.file ? c.file : "-");
        EXPECT_EQ (editor->getHeight(), c.height) << c.processorScale << " " << (c.file ? c.file : "-");
    }

    processor.getStateManager().setEditorScale (1.0f);
    scaleFile().deleteFile();
    auto editor = open();
    // 1.25 * 860 = 1075 and 1.25 * 629 = 786.25, which is rounded to 786.
    editor->getHeader().onWindowSize (1.25f);
    EXPECT_EQ (editor->getWidth(), 1075);
    EXPECT_EQ (editor->getHeight(), 786);
    EXPECT_FLOAT_EQ (processor.getStateManager().getEditorScale(), 1075.0f / 860.0f);
    EXPECT_NEAR (editor->getContent().getTransform().mat00, 1075.0f / 860.0f, 1e-6);
    kittest::pumpMessages (700); // the debounced save
    EXPECT_EQ (scaleFile().loadFileAsString(), "1.2500");

    // The stored scale follows the width alone: 1000 / 860 = 1.1628, whereas 700 / 629 would give
    // 1.1129.
    editor->setSize (1000, 700);
    // No messages are pumped after the resize, so the delayed save cannot have run; the new text
    // has to come from closing.
    editor.reset(); // closing saves at once
    EXPECT_EQ (scaleFile().loadFileAsString(), "1.1628");
}

TEST_F (Shell, ResizeLimitsKeepTheAspectRatio)
{
    auto editor = open();
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 645);
    // 0.75 * 629 = 471.75 is cut to 471 for the limit, while an editor opened at that scale is
    // rounded to 472 high.
    EXPECT_EQ (constrainer->getMinimumHeight(), 471);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1720);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1258);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 860.0 / 629.0);
    ASSERT_NE (editor->getCorner(), nullptr);
    EXPECT_EQ (editor->getCorner()->getBounds(), juce::Rectangle<int> (860 - 18, 629 - 18, 16, 16));

    // At scale 1 the window takes the new base height and keeps its width. The header and footer
    // use 100 px together, which leaves 671 for the body.
    editor->setBaseHeight (771);
    EXPECT_EQ (editor->getWidth(), 860);
    EXPECT_EQ (editor->getHeight(), 771);
    EXPECT_EQ (editor->getBody().getHeight(), 771 - 56 - 44);
}

TEST_F (Shell, LanguageIsReadFromAndWrittenToTheCompanyFile)
{
    // Case and surrounding white space do not matter, and the full word "deutsch" works like the
    // code. Unknown or empty text gives English.
    const std::pair<const char*, i18n::Lang> cases[] = {
        { " DE \r\n", i18n::Lang::german }, { "deutsch", i18n::Lang::german }, { "tr", i18n::Lang::turkish },
        { "fr", i18n::Lang::english },      { "", i18n::Lang::english },
    };
    for (const auto& [text, lang] : cases)
    {
        settings::writeSmallText (languageFile(), text);
        auto editor = open();
        EXPECT_EQ (editor->getLanguage(), lang) << text;
        EXPECT_EQ (editor->getHeader().getLanguage(), lang);
        EXPECT_EQ (editor->getTooltips().getLanguage(), lang);
    }
    auto editor = open();
    // Unlike the scale, the language is written at once, so the file is read back without pumping
    // messages.
    editor->getHeader().onLanguage (i18n::Lang::turkish);
    EXPECT_EQ (languageFile().loadFileAsString(), "tr");
    EXPECT_EQ (editor->getTooltips().getLanguage(), i18n::Lang::turkish);
}

TEST_F (Shell, BypassShowsTheScrimOverTheBodyOrTheWholeWindow)
{
    auto editor = open();
    EXPECT_FALSE (editor->getScrim().isVisible());
    processor.getBypassParameter()->setValueNotifyingHost (1.0f);
    // The scrim follows the parameter through the message loop, so it is checked only after
    // pumping.
    kittest::pumpMessages (30);
    EXPECT_TRUE (editor->getScrim().isVisible());
    EXPECT_EQ (editor->getScrim().getBounds(), editor->getBody().getBounds());

    // A body whose picture runs on under the header: the scrim covers the whole window.
    auto frame = GenericEditor::standardFrame();
    frame.headerOnBody = true;
    // Bypass is still on, so this editor has to show its scrim from construction, without a
    // message being pumped. The new editor is built before the assignment destroys the old one, so
    // two exist for a moment.
    editor = std::make_unique<GenericEditor> (processor, zo::gui::Theme {}, frame);
    EXPECT_TRUE (editor->getScrim().isVisible());
    EXPECT_EQ (editor->getScrim().getBounds(), juce::Rectangle<int> (0, 0, 860, 629));
    processor.getBypassParameter()->setValueNotifyingHost (0.0f);
    kittest::pumpMessages (30);
    EXPECT_FALSE (editor->getScrim().isVisible());
}

TEST_F (Shell, UndoShortcutsUndoOrPassTheKeyOn)
{
    auto editor = open();
    auto& state = processor.getStateManager();
    state.getUndoManager().clearUndoHistory();
    // Returning false marks the key as unused, which is what lets it travel on to the host.
    EXPECT_FALSE (editor->keyPressed (ctrl ('z'))); // nothing to undo: the host gets it

    // Opens a step by hand, as no control gesture does it here; the change from 50 to 80 then
    // becomes that step once the parameters are synced.
    state.beginUndoStep();
    processor.setPlain ("amount", 80.0f);
    state.syncParameters();
    // Ctrl+Alt is also how AltGr reports itself on Windows, so the combination must not count as
    // undo. It has to leave the step in place for the plain Ctrl+Z that follows.
    EXPECT_FALSE (editor->keyPressed (
        juce::KeyPress ('z', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier), 0)));
    EXPECT_TRUE (editor->keyPressed (ctrl ('z')));
    EXPECT_NEAR (processor.plain ("amount"), 50.0f, 0.01f);
    EXPECT_TRUE (editor->keyPressed (ctrl ('z', true)));
    EXPECT_NEAR (processor.plain ("amount"), 80.0f, 0.01f);
    EXPECT_TRUE (editor->keyPressed (ctrl ('z')));
    // The capital key code has to work for redo, just as the small one does for undo above.
    EXPECT_TRUE (editor->keyPressed (ctrl ('Y')));
    EXPECT_NEAR (processor.plain ("amount"), 80.0f, 0.01f);
    EXPECT_FALSE (editor->keyPressed (ctrl ('y'))); // nothing left to redo
}

TEST_F (Shell, ClicksOutsideThePresetPanelCloseItAndTooltipsFollowTheMouse)
{
    auto editor = open();
    auto& panel = editor->getPresetPanel();
    editor->getHeader().onPresetList();
    EXPECT_TRUE (panel.isVisible());
    // The handler is called on the editor, and the event's component tells it what was clicked.
    // The panel's own children and the header's name box leave the panel open; the knob's slider
    // further down closes it.
    editor->mouseDown (kittest::mouseAt (panel.getNameField(), { 5, 5 }, { 5, 5 }));
    EXPECT_TRUE (panel.isVisible());
    editor->mouseDown (kittest::mouseAt (editor->getHeader().nameBox, { 5, 5 }, { 5, 5 }));
    EXPECT_TRUE (panel.isVisible());
    auto* knob = editor->findKnob ("amount");
    ASSERT_NE (knob, nullptr);
    editor->mouseDown (kittest::mouseAt (knob->slider, { 5, 5 }, { 5, 5 }));
    EXPECT_FALSE (panel.isVisible());

    auto& tips = editor->getTooltips();
    editor->mouseEnter (kittest::mouseAt (knob->slider, { 5, 5 }, { 5, 5 }));
    EXPECT_EQ (tips.getTarget(), &knob->slider);
    EXPECT_EQ (tips.getText(), "drag to change, click to type, double-click to reset");
    EXPECT_TRUE (tips.isTimerRunning());
    EXPECT_FALSE (tips.isVisible());
    // Stands in for the delay running out. Until then the target and text are already set, but the
    // tooltip stays hidden.
    tips.timerCallback();
    EXPECT_TRUE (tips.isVisible());

    // Moving to the next knob switches at once while a tooltip shows.
    auto* pan = editor->findKnob ("pan");
    editor->mouseExit (kittest::mouseAt (knob->slider, { 5, 5 }, { 5, 5 }));
    editor->mouseEnter (kittest::mouseAt (pan->slider, { 5, 5 }, { 5, 5 }));
    EXPECT_TRUE (tips.isVisible());
    EXPECT_EQ (tips.getTarget(), &pan->slider);

    // A control without a tooltip hides it after the short delay.
    editor->mouseEnter (kittest::mouseAt (editor->getBody(), { 5, 5 }, { 5, 5 }));
    EXPECT_TRUE (tips.isHiding());
    // The same timer serves for hiding: with isHiding() set, its callback takes the tooltip away
    // instead of showing it.
    tips.timerCallback();
    EXPECT_FALSE (tips.isVisible());

    // Help mode shows at once; switching it off hides.
    editor->getHeader().onHelp();
    editor->setLanguage (i18n::Lang::german);
    // No timerCallback is needed here, as help mode skips the delay. The language was changed
    // after help mode came on, so the text has to be looked up with the current one.
    editor->mouseEnter (kittest::mouseAt (pan->slider, { 5, 5 }, { 5, 5 }));
    EXPECT_TRUE (tips.isVisible());
    EXPECT_TRUE (tips.getShownText().startsWith ("ziehen")); // in the chosen language
    editor->getHeader().onHelp();
    EXPECT_FALSE (tips.isVisible());
}

TEST_F (Shell, OpenAndCloseAreLoggedWithTheEditorCount)
{
    auto& log = zo::core::DiagnosticLog::instance();
    // The log is shared by the whole process, so the count is compared with its value on entry and
    // not with 0.
    const int before = log.openEditors.load();
    {
        auto first = open();
        auto second = open();
        EXPECT_EQ (log.openEditors.load(), before + 2);
        EXPECT_GT (log.lastUiTick(), 0u);
    }
    EXPECT_EQ (log.openEditors.load(), before);
    const auto text = log.logFile().loadFileAsString();
    EXPECT_TRUE (text.contains ("editor OPEN  (now " + juce::String (before + 2) + ")"));
    // Leaving the block destroys second and then first, so the first CLOSE line reports one editor
    // still open on top of the starting count.
    EXPECT_TRUE (text.contains ("editor CLOSE (now " + juce::String (before + 1) + ")"));
    EXPECT_NE (processor.sharedTypefaceCache, nullptr); // the typefaces outlive the editor
}

// A product editor's own settings on top of the shell.
class RoundedEditor : public GenericEditor
{
public:
    // roundedFrame() runs before the base class exists, so it has to be static and cannot use any
    // member of the editor.
    explicit RoundedEditor (zo::core::ProcessorBase& p) : GenericEditor (p, {}, roundedFrame()) { }

    static Frame roundedFrame()
    {
        // Starts from the standard frame, so a setting that is not changed here keeps its standard
        // value.
        Frame rounded = standardFrame();
        rounded.cornerRadius = 22.0f;
        rounded.outside = juce::Colour (0xff0b0c0e);
        rounded.presetPanel = { 248, 71, 364, 320 };
        rounded.footerHeight = 0;
        return rounded;
    }
};

TEST_F (Shell, ProductSettingsRoundTheWindowPlaceThePanelAndStackTheOverlay)
{
    RoundedEditor editor (processor);
    EXPECT_EQ (editor.getPresetPanel().getBounds(), juce::Rectangle<int> (248, 71, 364, 320));
    EXPECT_FALSE (editor.getFooter().isVisible());
    // With a footer height of 0 the body reaches down to the window's lower edge at 629.
    EXPECT_EQ (editor.getBody().getBottom(), 629);

    const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (0, 628), juce::Colour (0xff0b0c0e)); // outside the rounded corner
    EXPECT_EQ (image.getPixelAt (30, 300), juce::Colour (0xff3c3e42));

    juce::Component overlay;
    auto& content = editor.getContent();
    editor.setOverlay (&overlay);
    // A repeated call must neither add the overlay twice nor move it: it stays directly below the
    // preset panel, so the panel can still open over it.
    editor.setOverlay (&overlay); // the same again: nothing changes
    EXPECT_EQ (content.getIndexOfChildComponent (&overlay) + 1, content.getIndexOfChildComponent (&editor.getPresetPanel()));
    // Attaching leaves the overlay's visibility alone, and a new JUCE component starts out hidden.
    EXPECT_FALSE (overlay.isVisible());
    // Passing null only detaches the overlay; it is a local object that the editor does not own.
    editor.setOverlay (nullptr);
    EXPECT_EQ (overlay.getParentComponent(), nullptr);
}

TEST (GenericEditor, HasAKnobForEveryParameterAndASwitchForEachOnOffOne)
{
    kittest::TestProcessor processor (true);
    GenericEditor editor (processor);
    EXPECT_EQ (editor.getKnobs().size(), 3u); // amount, pan, mode
    EXPECT_NE (editor.findKnob ("mode"), nullptr);
    // An on/off parameter gets a switch, so findKnob returns null for it and callers have to
    // check.
    EXPECT_EQ (editor.findKnob ("freeze"), nullptr);
    for (auto& knob : editor.getKnobs())
        EXPECT_TRUE (editor.getBody().getLocalBounds().contains (knob->getBounds()));
}

TEST_F (Shell, ScrimRoundsItsBottomCornersAndItsTopOnesOnlyOverTheWholeWindow)
{
    // Reports whether the top left corner, the bottom left corner and the middle are painted. With
    // a radius of 22 the sample pixel is about 29 px from the centre of the corner's arc, so a
    // rounded corner leaves it empty.
    const auto corners = [] (juce::Component& scrim) {
        const auto image = scrim.createComponentSnapshot (scrim.getLocalBounds(), true, 1.0f);
        const int w = image.getWidth(), h = image.getHeight();
        return std::array<bool, 3> { image.getPixelAt (1, 1).getAlpha() > 0, image.getPixelAt (1, h - 2).getAlpha() > 0,
                                     image.getPixelAt (w / 2, h / 2).getAlpha() > 0 };
    };
    RoundedEditor editor (processor);
    EXPECT_EQ (corners (editor.getScrim()), (std::array<bool, 3> { true, false, true }))
        << "over the body: square top, round bottom";

    auto frame = RoundedEditor::roundedFrame();
    frame.headerOnBody = true;
    GenericEditor wholeWindow (processor, {}, frame);
    EXPECT_EQ (corners (wholeWindow.getScrim()), (std::array<bool, 3> { false, false, true }))
        << "over the whole window: all corners round";
}

TEST_F (Shell, HeartbeatKeepsBeatingWhileTheEditorIsOpen)
{
    auto editor = open();
    auto& log = zo::core::DiagnosticLog::instance();
    const auto first = log.lastUiTick();
    // 1100 ms leaves room for two beats of 500 ms, while the check asks for a stamp only 500 ms
    // later, so a late timer does not fail the test.
    kittest::pumpMessages (1100);
    EXPECT_GE (log.lastUiTick(), first + 500) << "the 500 ms beat stamps the log";
}
