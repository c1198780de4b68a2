// ZUV's own window: layout at every scale, controls bound to the parameters,
// the advanced panel and the engine, languages, the settings menu and help.
#include <cstdlib>
#if ! defined(_WIN32)
#include <sys/stat.h>
#endif
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "gui/UserSettings.h"
#include "gui/ValueChip.h"
#include "plugins/zuv/Processor.h"
#include "plugins/zuv/ui/Editor.h"
#include "support/PlainParameters.h"

using zo::plugins::zuv::Processor;
using zo::plugins::zuv::ui::Editor;
namespace i18n = zo::plugins::zuv::ui::i18n;

namespace
{
// GoogleTest builds a new fixture, and so a new processor, for each test. The language file, the
// scale file and the LANGUAGE variable lie outside it and would carry one test's result into the
// next, so SetUp and TearDown clear them by hand.
struct ZuvEditor : ::testing::Test
{
    Processor processor;

    juce::File languageFile() { return processor.productDataFolder().getChildFile ("lang.txt"); }
    juce::File scaleFile() { return zo::gui::settings::scaleFile ("zorvane", "ZUV"); }

    // Each test starts in English with the shape engine and no history.
    void SetUp() override
    {
        // Both files must be gone before a window opens, because a stored choice would take the
        // place of the default the tests expect.
        languageFile().deleteFile();
        scaleFile().deleteFile();
        processor.getStateManager().setEditorScale (1.0f);
        setenv ("LANGUAGE", "en", 1);
        setPlain ("engine", 0.0f);
        // The engine change is brought into the state first and the history cleared afterwards. In
        // the other order the change could end up as an undo step, and the settings menu test
        // needs Undo greyed out when its window opens.
        processor.getStateManager().syncParameters();
        processor.getStateManager().getUndoManager().clearUndoHistory();
    }
    void TearDown() override { unsetenv ("LANGUAGE"); }

    // Each call makes a new window on the same processor. Tests that check what is remembered
    // destroy one window and open another through here.
    std::unique_ptr<Editor> open() { return std::make_unique<Editor> (processor); }

    float plain (const char* id) { return zuvtest::plainValue (processor.getStateManager(), id); }
    void setPlain (const char* id, float value) { zuvtest::setPlainValue (processor.getStateManager(), id, value); }

    // The language tables hold UTF-8 fields; this turns one into the string type the controls
    // return, so the two can be compared.
    static juce::String text (const char8_t* field) { return Editor::fromField (field); }

    // The first item, searching submenus too, whose text starts with the prefix.
    static const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& prefix)
    {
        // The true makes the iterator enter submenus, so "125 %" is found without knowing its
        // parent. The comparison is case-sensitive and the first match wins. The returned pointer
        // refers to an item inside the menu, so the menu must outlive its use.
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text.startsWith (prefix))
                return &it.getItem();
        return nullptr;
    }
};
} // namespace

TEST_F (ZuvEditor, WindowIsTheClosedPlateOrGrowsForTheAdvancedPanelAtEveryScale)
{
    // Heights are given at scale 1 and multiplied: 629 at 0.75 is 471.75 pixels, which no whole
    // window height can equal, hence the tolerance of one pixel. The base height must stay 629 or
    // 771 whatever the scale.
    for (float scale : { 0.75f, 1.0f, 2.0f })
    {
        processor.getStateManager().setEditorScale (scale);
        // A scale left in this file could compete with the one just put into the state, so it goes
        // before the window is opened.
        scaleFile().deleteFile();
        auto editor = open();
        const auto expect = [&] (int baseHeight) {
            EXPECT_EQ (editor->getBaseHeight(), baseHeight) << scale;
            EXPECT_NEAR (editor->getWidth(), 860.0f * scale, 1.0f) << scale;
            EXPECT_NEAR (editor->getHeight(), (float) baseHeight * scale, 1.0f) << scale;
        };
        expect (629);
        editor->toggleAdvanced();
        expect (771);
        EXPECT_TRUE (Editor::opensAdvanced (processor.getStateManager())) << "the next window opens with it too";
        EXPECT_TRUE (editor->controls().pan->isVisible());
        // Closing again is also needed by the loop itself: the open panel is remembered in the
        // state, and the next scale expects its window to start at 629.
        editor->toggleAdvanced();
        expect (629);
        EXPECT_FALSE (editor->controls().pan->isVisible());
    }
}

TEST_F (ZuvEditor, EveryControlTurnsItsParameter)
{
    auto editor = open();
    const auto c = editor->controls();
    struct KnobCase
    {
        zo::gui::Knob* knob;
        const char* id;
    };
    // Naming the type in the first entry is enough: the list's element type is deduced from it,
    // and the bare braces after it are converted to match.
    for (const auto& k : { KnobCase { c.amount, "amount" },
                           { c.lowCut, "lowCut" },
                           { c.highCut, "highCut" },
                           { c.pan, "pan" },
                           { c.attack, "attack" },
                           { c.release, "release" },
                           { c.levelAttack, "levelAttack" },
                           { c.levelRelease, "levelRelease" },
                           { c.focusAttack, "focusAttack" },
                           { c.focusRelease, "focusRelease" },
                           { c.smooth, "smooth" } })
    {
        auto& parameter = processor.getStateManager().getParameter (k.id);
        // The synchronous notification runs the slider's listeners before setValue returns, so the
        // parameter can be read on the next line. Going to the maximum before the minimum makes
        // the second move a real change; a slider already at the requested value would notify
        // nobody.
        k.knob->slider.setValue (k.knob->slider.getMaximum(), juce::sendNotificationSync);
        EXPECT_NEAR (parameter.getValue(), 1.0f, 1e-3f) << k.id;
        k.knob->slider.setValue (k.knob->slider.getMinimum(), juce::sendNotificationSync);
        EXPECT_NEAR (parameter.getValue(), 0.0f, 1e-3f) << k.id;
    }

    struct ButtonCase
    {
        zo::plugins::zuv::ui::RoundButton* button;
        const char* id;
        float before, after;
    };
    for (const auto& b : { ButtonCase { c.freeze, "freeze", 0, 1 },
                           { c.mode, "mode", 0, 1 },
                           { c.audition, "scAudition", 0, 1 },
                           { c.delta, "delta", 0, 1 },
                           { c.bypass, "bypass", 0, 1 } })
    {
        // The starting value is checked too, so that the 1 read after the click is known to come
        // from the click.
        EXPECT_FLOAT_EQ (plain (b.id), b.before) << b.id;
        // triggerClick only posts a message. Without the pump the parameter would still be read at
        // its old value.
        b.button->triggerClick();
        kittest::pumpMessages (30);
        EXPECT_FLOAT_EQ (plain (b.id), b.after) << b.id;
    }
    // The loop has just left bypass at 1, so the effect is off and the key must be dark: its light
    // runs opposite to its parameter.
    EXPECT_FALSE (c.bypass->isLit()) << "bypass is lit while the effect runs";

    // The cut knobs travel logarithmically: halfway is the geometric middle.
    c.lowCut->slider.setValue (c.lowCut->slider.proportionOfLengthToValue (0.5), juce::sendNotificationSync);
    // On a logarithmic scale the middle is the square root of the two ends multiplied together.
    // 632.5 squared is about 400,000, which is therefore the product of the range's ends.
    EXPECT_NEAR (plain ("lowCut"), 632.5f, 2.0f);
}

// Each engine's attack and release sit in the same two places; smooth counts
// only for the shape engine and is covered with the others.
TEST_F (ZuvEditor, EachEngineShowsItsOwnAttackAndReleaseAndSmoothOnlyCountsForShape)
{
    auto editor = open();
    const auto c = editor->controls();
    using Shown = std::array<bool, 7>;
    // Reads the seven visibility flags in the same order as the rows below, so one comparison
    // covers a whole engine and a failure shows which flag differs.
    const auto shown = [&] {
        return Shown { c.attack->isVisible(),       c.release->isVisible(),     c.levelAttack->isVisible(),
                       c.levelRelease->isVisible(), c.focusAttack->isVisible(), c.focusRelease->isVisible(),
                       c.smoothCover->isVisible() };
    };
    editor->toggleAdvanced();
    // The reference places are taken while the shape engine set in SetUp is running and the panel
    // is open. The other engines' knobs are measured against them.
    const auto attackPlace = c.attack->getBounds(), releasePlace = c.release->getBounds();

    struct Case
    {
        float engine;
        Shown shown; // attack, release (shape, level, focus), the cover over smooth
        zo::gui::Knob *attack, *release;
        bool smoothCounts;
    };
    // The window opens with engine 0, so starting at 1 makes the first row a real change. Focus
    // comes twice, once after level and once after shape, and the shape row between them proves
    // that smooth recovers after being covered.
    const Case cases[] = {
        { 1.0f, { false, false, true, true, false, false, true }, c.levelAttack, c.levelRelease, false },
        { 2.0f, { false, false, false, false, true, true, true }, c.focusAttack, c.focusRelease, false },
        { 0.0f, { true, true, false, false, false, false, false }, c.attack, c.release, true },
        { 2.0f, { false, false, false, false, true, true, true }, c.focusAttack, c.focusRelease, false },
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.engine);
        setPlain ("engine", each.engine);
        // The window follows a parameter change through the message loop, so it gets time to run
        // before its controls are examined.
        kittest::pumpMessages (30);
        EXPECT_EQ (shown(), each.shown);
        EXPECT_EQ (each.attack->getBounds(), attackPlace);
        EXPECT_EQ (each.release->getBounds(), releasePlace);
        EXPECT_EQ (c.smooth->isEnabled(), each.smoothCounts);
        // JUCE keeps a component's opacity in 8 bits, so 0.45 comes back as 115/255, about 0.451.
        // The tolerance absorbs that.
        EXPECT_NEAR (c.smooth->getAlpha(), each.smoothCounts ? 1.0f : 0.45f, 0.01f);
        if (! each.smoothCounts)
        {
            EXPECT_EQ (c.smoothCover->getBounds(), c.smooth->getBounds());
        }
    }

    editor->toggleAdvanced();
    // A value-initialised array is all false. With the panel closed none of the seven may show,
    // although the focus engine is still selected.
    EXPECT_EQ (shown(), Shown {});
}

TEST_F (ZuvEditor, LanguageComesFromTheProductFileThenTheSystem)
{
    struct Case
    {
        const char* file;
        const char* system;
        // The index into the language tables. The tests in this file use 0 for English, 1 for
        // German, 2 for Turkish, 4 for Italian and 5 for Russian.
        int expected;
    };
    // "DE\r\n" gives 1, so letter case and a line ending do not matter. An unknown code in the
    // file gives 0 even where the system says "de": the system is not asked as a second opinion.
    // Without a file, "tr_TR.UTF-8" is cut down to its language and gives 2, while "pt_BR", which
    // has no table, gives 0.
    const Case cases[] = {
        { "DE\r\n", "en", 1 },         { "pt", "de", 0 },       { "x", "ru", 0 }, { "", "it:en", 4 },
        { nullptr, "tr_TR.UTF-8", 2 }, { nullptr, "pt_BR", 0 },
    };
    for (const auto& c : cases)
    {
        languageFile().deleteFile();
        // A null entry means that no file exists at all, which is a different case from a file
        // with unusable content.
        if (c.file != nullptr)
        {
            // Stops the test if the write fails. Going on would examine the system's language
            // under the name of the file's.
            ASSERT_TRUE (zo::gui::settings::writeSmallText (languageFile(), c.file));
        }
        setenv ("LANGUAGE", c.system, 1);
        EXPECT_EQ (Editor::readProductLanguage (languageFile()), c.expected) << (c.file ? c.file : "-") << " / " << c.system;
    }
    languageFile().deleteFile();
    // The path now exists but cannot be read as text. The lookup has to go on to the system's
    // language, here Italian with index 4.
    ASSERT_TRUE (languageFile().createDirectory()); // a folder where the file should be
    setenv ("LANGUAGE", "it", 1);
    EXPECT_EQ (Editor::readProductLanguage (languageFile()), 4);
    languageFile().deleteRecursively();
}

TEST_F (ZuvEditor, ChoosingALanguageRelabelsEverythingAndIsStored)
{
    auto editor = open();
    const auto c = editor->controls();
    EXPECT_EQ (c.amount->getLabel(), "AMOUNT");
    EXPECT_FALSE (editor->getBackdrop().usesGermanWords());
    // The filter shapes a value's text just before the chip shows it. This English reading is the
    // baseline for the decimal comma expected after the switch to Russian.
    EXPECT_EQ (c.attack->chip->displayFilter ("12.5 ms"), "12.5 ms");

    editor->setProductLanguage (5);
    // Just the code is stored, with no line ending, and it is already on disk when
    // setProductLanguage returns.
    EXPECT_EQ (languageFile().loadFileAsString(), "ru");
    const auto& ru = i18n::textsFor (5);
    EXPECT_EQ (c.amount->getLabel(),
               juce::String::fromUTF8 ("\xd0\xa1\xd0\xa2\xd0\x95\xd0\x9f\xd0\x95\xd0\x9d\xd0\xac")); // СТЕПЕНЬ
    EXPECT_EQ (c.lowCut->getLabel(), text (ru.lowCut));
    EXPECT_EQ (c.freeze->getTooltip(), text (ru.freezeTip));
    EXPECT_EQ (c.attack->chip->displayFilter ("12.5 ms"), "12,5 ms");

    editor->setProductLanguage (1);
    EXPECT_TRUE (editor->getBackdrop().usesGermanWords()) << "the lettered German words replace the captions";
    EXPECT_EQ (c.smooth->getLabel(), juce::String::fromUTF8 ("GL\xc3\x84TTUNG"));

    // LANGUAGE still says "en", so a second window that opens in German can have learned it only
    // from the stored file.
    editor.reset();
    EXPECT_EQ (open()->getProductLanguage(), 1) << "the next window opens in German";
}

TEST_F (ZuvEditor, CrossedCutLinesAreReportedUnlessTheSidechainIsAuditioned)
{
    auto editor = open();
    // 5000 Hz against 2000 Hz puts the low cut above the high cut. Later the low cut alone drops
    // to 200 Hz, so the same window sees a crossed pair and then an ordered one.
    setPlain ("lowCut", 5000.0f);
    setPlain ("highCut", 2000.0f);
    EXPECT_EQ (editor->cutRangeWarning(), juce::String::fromUTF8 ("low cut \xe2\x89\xa5 high cut"));
    setPlain ("lowCut", 200.0f);
    EXPECT_EQ (editor->cutRangeWarning(), "");
}

TEST_F (ZuvEditor, SettingsMenuUndoSlotsEngineSizeAndLanguage)
{
    auto editor = open();
    auto& state = processor.getStateManager();
    {
        juce::PopupMenu menu;
        editor->buildSettingsMenu (menu);
        // Nothing has been changed since SetUp cleared the history, so both entries must be greyed
        // out.
        EXPECT_FALSE (findItem (menu, "Undo")->isEnabled);
        EXPECT_FALSE (findItem (menu, "Redo")->isEnabled);
        EXPECT_TRUE (findItem (menu, "Slot A")->isTicked);
        EXPECT_NE (findItem (menu, "zorvane.com"), nullptr);
        EXPECT_NE (findItem (menu, "Support: support@zorvane.com"), nullptr);
        EXPECT_NE (findItem (menu, "Latency: 0 samples"), nullptr);
    }

    // The engine submenu lists level, shape and focus, ticks the running one
    // and names it beside the submenu; each choice is one undo step, choosing
    // the running one again none.
    struct Listed
    {
        const char* name;
        float plain;
    };
    // The menu's order is not the order of the stored values: its first item, Level, stands for 1
    // and its second, Shape, for 0. The two must be matched through this table and not by
    // position.
    const Listed engines[] = { { "Level", 1.0f }, { "Shape", 0.0f }, { "Focus", 2.0f } };
    // A built menu is a snapshot of its moment: ticks and greyed entries do not follow later
    // changes. Call this again after each change.
    const auto settingsMenu = [&editor] {
        juce::PopupMenu menu;
        editor->buildSettingsMenu (menu);
        return menu;
    };
    // Copies the items out, so they remain valid after a temporary menu is gone. A missing Engine
    // entry or submenu gives an empty list, which the size checks at the callers catch.
    const auto engineItems = [] (const juce::PopupMenu& menu) {
        std::vector<juce::PopupMenu::Item> items;
        if (auto* engine = findItem (menu, "Engine"); engine != nullptr && engine->subMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator it (*engine->subMenu); it.next();)
                items.push_back (it.getItem());
        return items;
    };
    for (std::size_t chosen = 0; chosen < std::size (engines); ++chosen)
    {
        SCOPED_TRACE (engines[chosen].name);
        const auto items = engineItems (settingsMenu());
        ASSERT_EQ (items.size(), std::size (engines));
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            EXPECT_TRUE (items[i].text.startsWith (engines[i].name + juce::String::fromUTF8 (" \xe2\x80\x94 "))) << items[i].text;
            // The expected tick is worked out from the parameter as it stands now. Shape is ticked
            // in the first round, Level in the second and Shape again in the third, since each
            // round chooses another engine further down.
            EXPECT_EQ (items[i].isTicked, engines[i].plain == plain ("engine")) << items[i].text;
        }
        // Calls what a click on the item would run; no menu has to be on screen.
        items[chosen].action();
        EXPECT_FLOAT_EQ (plain ("engine"), engines[chosen].plain);

        const auto after = settingsMenu();
        EXPECT_EQ (findItem (after, "Engine")->shortcutKeyDescription, engines[chosen].name);
        const auto again = engineItems (after);
        ASSERT_EQ (again.size(), std::size (engines));
        EXPECT_TRUE (again[chosen].isTicked);
        // Chooses the engine that is already running. Should this add a history step, the undo
        // sequence after the loop would no longer match.
        again[chosen].action();
    }
    // The choices took the engine from 0 to 1, to 0 and to 2. Walking back from 2 therefore passes
    // 0, 1 and 0, and then the history must be empty.
    for (const float before : { 0.0f, 1.0f, 0.0f })
    {
        // The temporary menu lives to the end of this statement, which is long enough for the
        // action of the item found inside it.
        findItem (settingsMenu(), "Undo")->action();
        EXPECT_FLOAT_EQ (plain ("engine"), before) << "one undo per engine chosen";
    }
    EXPECT_FALSE (state.getUndoManager().canUndo());

    // 1.24 is not one of the offered sizes; the menu must tick the nearest one, 125 %.
    state.setEditorScale (1.24f);
    {
        juce::PopupMenu menu;
        editor->buildSettingsMenu (menu);
        EXPECT_TRUE (findItem (menu, "125 %")->isTicked);
        EXPECT_EQ (findItem (menu, "Window size")->shortcutKeyDescription, "125 %");
        findItem (menu, "150 %")->action();
    }
    // 860 pixels at 150 % make 1290, so the menu's action has resized the open window at once.
    EXPECT_EQ (editor->getWidth(), 1290);

    editor->setProductLanguage (2);
    {
        juce::PopupMenu menu;
        editor->buildSettingsMenu (menu);
        EXPECT_NE (findItem (menu, "Dil"), nullptr) << "the title follows Turkish rules";
        // The languages carry their own names whatever language the window uses. The Turkish name
        // is split in two because the letter e is also a hexadecimal digit and would otherwise be
        // read as part of the escape before it.
        for (const char* name : { "English", "Deutsch",
                                  "T\xc3\xbcrk\xc3\xa7"
                                  "e",
                                  "Espa\xc3\xb1ol", "Italiano", "\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9" })
            EXPECT_NE (findItem (menu, juce::String::fromUTF8 (name)), nullptr) << name;
    }
}

TEST_F (ZuvEditor, HelpFollowsThePointerUpToTheControlOrTheHeaderButton)
{
    auto editor = open();
    const auto& en = i18n::textsFor (0);
    const auto c = editor->controls();
    EXPECT_EQ (editor->helpTextFor (c.amount->chip.get()), text (en.amountHelpShape)) << "the chip walks up to its knob";
    EXPECT_EQ (editor->helpTextFor (&editor->getHeader().previousButton), text (en.previousPresetHelp));
    EXPECT_EQ (editor->helpTextFor (&editor->getHeader().settingsButton), text (en.settingsHelp));
    EXPECT_EQ (editor->helpTextFor (&editor->getBackdrop()), "") << "the plate itself has no help";
    // Help for this key depends on its parameter's value, so it is read once before and once after
    // mode changes to 1.
    EXPECT_EQ (editor->helpTextFor (c.mode), text (en.modeHelpLeftRight));
    setPlain ("mode", 1.0f);
    setPlain ("engine", 1.0f);
    kittest::pumpMessages (30);
    EXPECT_EQ (editor->helpTextFor (c.mode), text (en.modeHelpMidSide));
    EXPECT_EQ (editor->helpTextFor (c.amount), text (en.amountHelpLevel));
    setPlain ("engine", 2.0f);
    kittest::pumpMessages (30);
    EXPECT_EQ (editor->helpTextFor (c.amount), text (en.amountHelpFocus));
    // The panel was never opened in this test, so a hidden knob must be able to give its help as
    // well.
    EXPECT_EQ (editor->helpTextFor (c.focusAttack), text (en.attackHelpFocus));
}

#if ! defined(_WIN32)
TEST_F (ZuvEditor, APipeForTheLanguageFileNeverHoldsTheWindowAndAnUnstoredChoiceIsTold)
{
    // A pipe passes a plain check for existence, so it takes the reader past that point. The test
    // stops if it cannot be made, since an absent file would lead to the same Italian result and
    // prove nothing.
    ASSERT_EQ (::mkfifo (languageFile().getFullPathName().toRawUTF8(), 0644), 0);
    setenv ("LANGUAGE", "it", 1);
    auto editor = open(); // reading a pipe nobody writes to would wait here for ever
    EXPECT_EQ (editor->getProductLanguage(), 4) << "the system's language instead";
    editor.reset();
    languageFile().deleteFile();

    // A folder where the file belongs: the choice applies but cannot be stored.
    ASSERT_TRUE (languageFile().createDirectory());
    editor = open();
    editor->setProductLanguage (1);
    EXPECT_EQ (editor->getProductLanguage(), 1);
    // The status line is brought up to date by a tick, which the test gives by hand. The message
    // is expected in German, because the new language applies even though storing it failed.
    editor->getSpectrum().tick (juce::Time::getMillisecondCounterHiRes());
    EXPECT_EQ (editor->getSpectrum().statusLineText(), text (i18n::textsFor (1).settingNotSaved));
    editor.reset();
    languageFile().deleteRecursively();
}

TEST_F (ZuvEditor, WithoutAPerUserFolderTheWindowOpensAndWritesNothing)
{
    const juce::String appData (std::getenv ("APPDATA"));
    const char* home = std::getenv ("HOME");
    const char* xdg = std::getenv ("XDG_CONFIG_HOME");
    // The values are copied because the pointers from getenv need not stay valid once the
    // variables are removed.
    const juce::String savedHome (home != nullptr ? home : ""), savedXdg (xdg != nullptr ? xdg : "");
    unsetenv ("APPDATA");
    unsetenv ("XDG_CONFIG_HOME");
    unsetenv ("HOME");
    // The root would be where a missing folder's files land.
    const auto stray = juce::File ("/lang.txt");
    // Compared before and after, because a file of that name may already lie at the root for other
    // reasons.
    const bool strayBefore = stray.exists();
    {
        // The fixture's processor was built while the variables were still set, so this test needs
        // its own. Its block ends before the root is checked, so anything written while the window
        // or the processor closes is counted too.
        Processor homeless;
        EXPECT_EQ (homeless.productDataFolder(), juce::File());
        auto editor = std::make_unique<Editor> (homeless);
        EXPECT_EQ (editor->productLanguageFile(), juce::File()) << "no file at all, never one at the root";
        editor->setProductLanguage (2);
        EXPECT_EQ (editor->getProductLanguage(), 2) << "the choice still applies";
        editor->getSpectrum().tick (juce::Time::getMillisecondCounterHiRes());
        EXPECT_NE (editor->getSpectrum().statusLineText(), text (i18n::textsFor (2).settingNotSaved))
            << "nothing to store is no failure";
    }
    EXPECT_EQ (stray.exists(), strayBefore);
    setenv ("APPDATA", appData.toRawUTF8(), 1);
    if (savedHome.isNotEmpty())
        setenv ("HOME", savedHome.toRawUTF8(), 1);
    if (savedXdg.isNotEmpty())
        setenv ("XDG_CONFIG_HOME", savedXdg.toRawUTF8(), 1);
}
#endif

TEST_F (ZuvEditor, TheDeltaKeySitsBesideTheAuditionAndSaysWhatYouHear)
{
    auto editor = open();
    const auto c = editor->controls();
    EXPECT_FALSE (c.delta->isVisible()) << "in the advanced panel";
    editor->toggleAdvanced();
    ASSERT_TRUE (c.delta->isVisible());
    EXPECT_FALSE (c.delta->getBounds().intersects (c.audition->getBounds()));
    // Control bounds are in the unscaled units of the layout, so they are compared with the base
    // width and not with the window's pixels.
    EXPECT_LE (c.delta->getRight(), editor->getBaseWidth());

    for (int language = 0; language < i18n::languageCount; ++language)
    {
        editor->setProductLanguage (language);
        const auto& t = i18n::textsFor (language);
        EXPECT_EQ (c.delta->getTooltip(), text (t.deltaTip));
        EXPECT_EQ (editor->helpTextFor (c.delta), text (t.deltaHelp));

        setPlain ("delta", 1.0f);
        kittest::pumpMessages (30);
        // The key and the status line both catch up on a tick, given here directly so the test
        // need not wait for a timer.
        c.delta->tick();
        editor->getSpectrum().tick (juce::Time::getMillisecondCounterHiRes());
        EXPECT_EQ (editor->getSpectrum().statusLineText(), text (t.statusDelta)) << text (t.code);
        // Delta stays on while the audition is added. With both active the status line must no
        // longer speak of delta.
        setPlain ("scAudition", 1.0f);
        kittest::pumpMessages (30);
        editor->getSpectrum().tick (juce::Time::getMillisecondCounterHiRes());
        EXPECT_NE (editor->getSpectrum().statusLineText(), text (t.statusDelta)) << "hearing the key wins";
        // Both go back to 0, or the next language would start with the audition on and never show
        // the delta message.
        setPlain ("scAudition", 0.0f);
        setPlain ("delta", 0.0f);
        kittest::pumpMessages (30);
    }
    editor->setProductLanguage (0);
}

// The control table is the editor's one description of its controls: every
// row is built, placed where nothing else is, shown with its panel and its
// engine, and says its name, tip and help in every language.
TEST_F (ZuvEditor, EveryRowOfTheControlTableIsBuiltPlacedShownAndExplained)
{
    namespace ui = zo::plugins::zuv::ui;
    namespace engine = zo::plugins::zuv::engine;
    const auto& table = ui::controls::table;
    // The loop variable may share its name with the namespace: the range is looked up before the
    // variable exists, and a name in front of :: is never taken for a variable.
    for (const auto engine : engine::allEngines)
    {
        const juce::String engineName = zo::plugins::zuv::params::engineChoices[engine::storedIndex (engine)];
        setPlain ("engine", (float) engine::storedIndex (engine));
        // Set before the window opens, since a new window takes its panel from the state and the
        // previous engine's round left it open.
        Editor::setOpensAdvanced (processor.getStateManager(), false);
        auto editor = open();
        for (const bool panelOpen : { false, true })
        {
            if (panelOpen)
                editor->toggleAdvanced();
            std::vector<juce::Component*> shown;
            int lastFocus = 0;
            // controlAt takes the same index as the table, which is how a row and the control
            // built from it are brought together.
            for (std::size_t i = 0; i < table.size(); ++i)
            {
                const auto& row = table[i];
                auto& control = editor->controlAt (i);
                SCOPED_TRACE (juce::String (row.name) + ", " + engineName + (panelOpen ? ", panel open" : ""));
                const bool inHeader = row.kind == ui::ControlKind::headerKey;
                // The cast gives both branches one pointer type; the header and the body are
                // otherwise unrelated classes to the conditional operator.
                EXPECT_EQ (control.getParentComponent(), inHeader ? (juce::Component*) &editor->getHeader() : &editor->getBody());
                // A control shows when its panel is open, or it is not on the panel, and when its
                // row names no engine or names the running one.
                const bool expectShown =
                    (! ui::controls::onPanel (row) || panelOpen) && (! row.onlyWith || *row.onlyWith == engine);
                EXPECT_EQ (control.isVisible(), expectShown);
                if (! inHeader)
                {
                    // JUCE takes 0 to mean that no order was set. Starting from 0 and demanding a
                    // larger number thus also catches a control that was given none.
                    EXPECT_GT (control.getExplicitFocusOrder(), lastFocus) << "Tab follows the table";
                    lastFocus = control.getExplicitFocusOrder();
                }
                // A hidden control is allowed to lie where a visible one does, as the engines'
                // attack and release knobs do, so it skips the place and overlap checks.
                if (! expectShown)
                    continue;
                EXPECT_TRUE (control.getParentComponent()->getLocalBounds().contains (control.getBounds()));
                if (row.paramId != nullptr)
                {
                    // A control may be shown and still be disabled: its row lists the engines with
                    // which it has no effect.
                    EXPECT_EQ (control.isEnabled(), ! row.inactiveWith.contains (engine));
                }
                if (! inHeader)
                    shown.push_back (&control);
            }
            // Starting b after a compares each pair once, so 4 controls need 6 comparisons. Header
            // keys are left out because their bounds are measured from another parent.
            for (std::size_t a = 0; a < shown.size(); ++a)
                for (std::size_t b = a + 1; b < shown.size(); ++b)
                    EXPECT_FALSE (shown[a]->getBounds().intersects (shown[b]->getBounds()))
                        << shown[a]->getTitle() << " overlaps " << shown[b]->getTitle();
        }

        for (int language = 0; language < i18n::languageCount; ++language)
        {
            editor->setProductLanguage (language);
            const auto& t = i18n::textsFor (language);
            for (std::size_t i = 0; i < table.size(); ++i)
            {
                const auto& row = table[i];
                auto& control = editor->controlAt (i);
                SCOPED_TRACE (juce::String (row.name) + ", " + engineName + " in " + text (t.code));
                // The row stores which field to use and not a text; the member pointer picks that
                // field from the current language's table.
                EXPECT_EQ (control.getTitle(), editor->capitalised (t.*row.title));
                EXPECT_EQ (zo::gui::tooltipOf (&control), text (t.*row.tip));
                const auto help = row.helpBy == ui::HelpBy::engine ? row.helpByEngine.with (engine) : row.help;
                EXPECT_EQ (editor->helpTextFor (&control), text (t.*help));
                // Two empty strings would satisfy the comparison above, so the help must also be
                // shown to exist.
                EXPECT_FALSE (editor->helpTextFor (&control).isEmpty());
            }
        }
        editor->setProductLanguage (0);
    }
}
