// ZUV's editor without a mouse and with the right mouse button, in a real
// window: Tab walks every control in reading order, each tells a screen
// reader its name and value, the keys change values as one undo step each,
// the focus ring shows only after keyboard use, and a right-click on any
// control opens the host's menu for its parameter (or ZUV's own without one).
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "gui/UserSettings.h"
#include "plugins/zuv/Processor.h"
#include "plugins/zuv/ui/Editor.h"
#include "support/PlainParameters.h"

using zo::plugins::zuv::Processor;
using zo::plugins::zuv::ui::Editor;
using Line = zo::plugins::zuv::ui::spectrum::CutLine;

namespace
{
// A host that offers a menu of its own for every parameter, as DAWs do.
class MenuOfferingHost : public juce::AudioProcessorEditorHostContext
{
public:
    // Stands in for the menu object a host hands out. It refers to the host without owning it, so
    // the host must outlive it.
    class Menu : public juce::HostProvidedContextMenu
    {
    public:
        explicit Menu (const MenuOfferingHost& h) : host (h) { }
        juce::PopupMenu getEquivalentPopupMenu() const override
        {
            juce::PopupMenu menu;
            // The action holds a pointer to the host and not to this Menu, so it still works when
            // it runs after the Menu object is gone.
            menu.addItem ("Automate", [h = &host] { ++h->automateChosen; });
            menu.addItem ("Learn MIDI", [] {});
            return menu;
        }
        void showNativeMenu (juce::Point<int>) const override { }

    private:
        const MenuOfferingHost& host;
    };

    std::unique_ptr<juce::HostProvidedContextMenu> getContextMenuForParameter (
        const juce::AudioProcessorParameter* p) const override
    {
        // Only ranged parameters carry an ID. Anything else is recorded as "?", which matches no
        // expected ID and so shows up as a failure.
        const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (p);
        asked.add (ranged != nullptr ? ranged->getParameterID() : juce::String ("?"));
        return std::make_unique<Menu> (*this);
    }

    // Both records are mutable because JUCE declares the callback const. Joining the list and
    // comparing it with a single ID also proves that the host was asked exactly once.
    mutable juce::StringArray asked;
    mutable int automateChosen = 0;
};

class ZuvKeyboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both files are removed before the editor is made, because a new window would take its
        // size and language from them.
        zo::gui::settings::scaleFile ("zorvane", "ZUV").deleteFile();
        processor.productDataFolder().getChildFile ("lang.txt").deleteFile();
        // Lines away from the plot's edges, so a click finds each.
        zuvtest::setPlainValue (state(), "lowCut", 200.0f);
        zuvtest::setPlainValue (state(), "highCut", 5000.0f);
        // The caller owns the editor that createEditorIfNeeded returns. window holds it, and
        // editor is just a typed pointer to the same object.
        window.reset (processor.createEditorIfNeeded());
        editor = dynamic_cast<Editor*> (window.get());
        ASSERT_NE (editor, nullptr);
        editor->setTopLeftPosition (20, 20);
        // Creates the native window. The helpers below send keys and clicks through its peer,
        // which does not exist before this.
        editor->addToDesktop (juce::ComponentPeer::windowHasDropShadow);
        editor->setVisible (true);
        kittest::pumpMessages (250);
        ASSERT_NE (editor->getPeer(), nullptr);
        // X answers the window's first focus request with a FocusIn that JUCE
        // reads only once more X traffic arrives, and then hands the focus to
        // the window itself. Have it land now (a repaint makes traffic), not
        // in the middle of a test.
        editor->grabKeyboardFocus();
        ASSERT_TRUE (zuvtest::pumpUntil ([this] { return editor->getPeer()->isFocused(); }, 3000));
        editor->controls().amount->grabKeyboardFocus();
        // The result is deliberately not asserted: where the late focus never arrives, the wait
        // runs out after its limit and the test goes on.
        zuvtest::pumpUntil (
            [this] {
                editor->repaint();
                return juce::Component::getCurrentlyFocusedComponent() == editor;
            },
            3000);
        // Puts the focus on the editor itself, so every test begins from the same place whichever
        // way the wait ended.
        editor->grabKeyboardFocus();
        kittest::pumpMessages (30);
    }

    void TearDown() override
    {
        // Menus go first, and the pump lets them finish closing while the editor they were opened
        // from still exists.
        juce::PopupMenu::dismissAllActiveMenus();
        kittest::pumpMessages (60);
        // GoogleTest runs TearDown even when SetUp stopped at a fatal check, so the editor may
        // never have been found.
        if (editor != nullptr)
            editor->removeFromDesktop();
        // The editor has to be destroyed before the processor it was created by.
        window.reset();
        kittest::pumpMessages (60);
    }

    zo::core::StateManager& state() { return processor.getStateManager(); }
    float plain (const char* id) { return zuvtest::plainValue (state(), id); }

    // A key as the window's peer receives it from X: down, pressed.
    void press (const juce::KeyPress& key)
    {
        // Going through the peer makes JUCE route the key to whichever component has the focus, so
        // these tests cover the routing as well as the reaction.
        editor->getPeer()->handleKeyUpOrDown (true);
        editor->getPeer()->handleKeyPress (key);
        editor->getPeer()->handleKeyUpOrDown (false);
        kittest::pumpMessages (20);
    }
    void press (int keyCode, juce::ModifierKeys mods = {}) { press (juce::KeyPress (keyCode, mods, 0)); }

    void click (juce::Component& c, juce::Point<float> local, juce::ModifierKeys button)
    {
        auto* peer = editor->getPeer();
        // The point passes from the component to the screen and then to the window, because the
        // peer expects positions measured from its own corner.
        const auto at = peer->globalToLocal (c.localPointToGlobal (local));
        const auto time = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, button,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
        // Empty modifiers mean that no button is held any more, which is the release. It comes at
        // the same position and 60 ms later, so the pair counts as a click and not as a drag.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time + 60);
        kittest::pumpMessages (80);
    }

    // The window of an open pop-up menu, or null.
    static juce::Component* openMenu()
    {
        auto& desktop = juce::Desktop::getInstance();
        // A pop-up is a top-level window of its own. Anything showing on the desktop that is not a
        // plug-in editor is taken to be the menu, so a test must have no other window open when it
        // calls this.
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent (i); c->isShowing() && dynamic_cast<juce::AudioProcessorEditor*> (c) == nullptr)
                return c;
        return nullptr;
    }

    // Chooses the open menu's item at this position (1 is the first) with
    // the keyboard, as a user would; false without a menu.
    bool chooseMenuItem (int position)
    {
        auto* menu = openMenu();
        if (menu == nullptr)
            return false;
        // A menu that has just opened has nothing highlighted, so the first Down lands on item 1
        // and position 2 takes two presses.
        for (int i = 0; i < position; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        // The chosen item's action runs from the message loop after the menu closes, so callers
        // may look at the result only after this.
        kittest::pumpMessages (100);
        return true;
    }

    // Where a user points at a control: a knob's face, a key, a line, a chip.
    static juce::Point<float> target (juce::Component& c)
    {
        // A control's bounds can take in more than the part a user aims at. Those that describe
        // their own focus area are hit in its centre, the rest in the middle of their bounds.
        if (auto* outline = dynamic_cast<zo::gui::FocusOutline*> (&c))
            return outline->focusArea().getCentre();
        return c.getLocalBounds().toFloat().getCentre();
    }

    // Every stop Tab reaches from the first, in order, until it comes round.
    std::vector<juce::Component*> tabWalk()
    {
        std::vector<juce::Component*> walk;
        editor->grabKeyboardFocus();
        // The walk normally ends when the first stop comes round again. The limit of 80 ends it if
        // Tab gets caught in a loop that never returns there.
        for (int i = 0; i < 80; ++i)
        {
            press (juce::KeyPress::tabKey);
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            // Tested before the control is added, so the first stop is not listed twice.
            if (focused == nullptr || (! walk.empty() && focused == walk.front()))
                break;
            walk.push_back (focused);
        }
        return walk;
    }

    // Members are destroyed in reverse order, so the window would still go before the processor
    // without the reset in TearDown.
    Processor processor;
    std::unique_ptr<juce::AudioProcessorEditor> window;
    Editor* editor = nullptr;
};

} // namespace

TEST_F (ZuvKeyboard, TabReachesEveryControlInReadingOrderEachWithANameAndAValue)
{
    editor->toggleAdvanced();
    kittest::pumpMessages (400);
    auto c = editor->controls();
    auto& header = editor->getHeader();
    auto& spectrum = editor->getSpectrum();

    // The advanced panel holds the running engine's times; smooth only
    // counts for the shape engine.
    struct Case
    {
        const char* name;
        float plain;
        std::vector<juce::Component*> panelStops;
    };
    // Each row lists the stops that appear only with that engine, in the order Tab should meet
    // them.
    const Case engines[] = { { "shape", 0.0f, { c.attack, c.release, c.smooth } },
                             { "level", 1.0f, { c.levelAttack, c.levelRelease } },
                             { "focus", 2.0f, { c.focusAttack, c.focusRelease } } };
    for (const auto& engine : engines)
    {
        SCOPED_TRACE (engine.name);
        zuvtest::setPlainValue (state(), "engine", engine.plain);
        // Gives the window time to swap the engine's knobs, or the walk could still meet those of
        // the engine before.
        kittest::pumpMessages (100);
        const auto walk = tabWalk();

        std::vector<juce::Component*> expected { &header.previousButton,
                                                 &header.nameBox,
                                                 &header.nextButton,
                                                 c.bypass,
                                                 &header.helpButton,
                                                 &header.settingsButton,
                                                 spectrum.handleOf (Line::low),
                                                 spectrum.handleOf (Line::high),
                                                 c.freeze,
                                                 c.lowCut,
                                                 c.amount,
                                                 c.highCut,
                                                 c.advanced,
                                                 c.pan,
                                                 c.mode };
        // The engine's own stops fall between mode and the audition key. With the 15 fixed stops
        // and the last two, shape comes to 20 and the others to 19.
        expected.insert (expected.end(), engine.panelStops.begin(), engine.panelStops.end());
        expected.push_back (c.audition);
        expected.push_back (c.delta);
        // Has to stop the test when it fails, because the loop after it uses one index for both
        // lists.
        ASSERT_EQ (walk.size(), expected.size());
        for (size_t i = 0; i < walk.size(); ++i)
            EXPECT_EQ (walk[i], expected[i])
                << "stop " << i << ": " << walk[i]->getTitle() << " instead of " << expected[i]->getTitle();

        for (auto* stop : walk)
        {
            auto* handler = stop->getAccessibilityHandler();
            ASSERT_NE (handler, nullptr) << stop->getName();
            // Value texts are demanded in a narrower group than titles: a plain button performs an
            // action and has no state to read out.
            EXPECT_TRUE (handler->getTitle().isNotEmpty()) << stop->getName();
            // Everything but the plain buttons (presets, help, menu, the panel's key) has a value.
            const bool plainButton = dynamic_cast<juce::TextButton*> (stop) != nullptr || stop == c.advanced
                || stop == &header.helpButton || stop == &header.settingsButton;
            if (! plainButton)
            {
                ASSERT_NE (handler->getValueInterface(), nullptr) << handler->getTitle();
                EXPECT_TRUE (handler->getValueInterface()->getCurrentValueAsString().isNotEmpty()) << handler->getTitle();
            }
        }
    }

    // What a screen reader says of a few of them.
    struct Spoken
    {
        juce::Component* control;
        const char* title;
        const char* value;
    };
    // Amount is read at its default, while the two frequencies come from SetUp. 5000 Hz must be
    // spoken as "5.0 kHz", so the value passes through the display format and is not the bare
    // number.
    for (const auto& s :
         { Spoken { c.amount, "Amount", "15 %" }, Spoken { spectrum.handleOf (Line::low), "Low cut", "200 Hz" },
           Spoken { spectrum.handleOf (Line::high), "High cut", "5.0 kHz" }, Spoken { c.freeze, "Freeze", "Off" } })
    {
        auto* handler = s.control->getAccessibilityHandler();
        ASSERT_NE (handler, nullptr);
        EXPECT_EQ (handler->getTitle(), s.title);
        EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), s.value) << s.title;
    }
    // The cut lines moved in SetUp: the preset is marked changed.
    EXPECT_EQ (header.nameBox.getAccessibilityHandler()->getTitle(), "Preset, Default *");
}

TEST_F (ZuvKeyboard, ScreenReaderChangesAValueAndPressesAKeyAsOneUndoStepEach)
{
    auto c = editor->controls();
    auto* amount = c.amount->getAccessibilityHandler();
    ASSERT_NE (amount, nullptr);
    // The number is given without its unit, as someone might type it; the control has to read it
    // as 40 %.
    amount->getValueInterface()->setValueAsString ("40");
    kittest::pumpMessages (30);
    EXPECT_NEAR (plain ("amount"), 40.0f, 0.01f);

    auto* freeze = c.freeze->getAccessibilityHandler();
    ASSERT_NE (freeze, nullptr);
    EXPECT_FALSE (freeze->getCurrentState().isChecked());
    // invoke returns false when the control offers no such action, so this also proves that the
    // key declares one.
    ASSERT_TRUE (freeze->getActions().invoke (juce::AccessibilityActionType::press));
    kittest::pumpMessages (30);
    EXPECT_GT (plain ("freeze"), 0.5f);
    EXPECT_TRUE (freeze->getCurrentState().isChecked());

    // Undo runs backwards, so freeze is released first. The second undo must bring amount from 40
    // straight to 15; any extra step written by either change would break this sequence.
    ASSERT_TRUE (state().undo());
    EXPECT_LT (plain ("freeze"), 0.5f);
    ASSERT_TRUE (state().undo());
    EXPECT_NEAR (plain ("amount"), 15.0f, 0.01f);
}

TEST_F (ZuvKeyboard, KeysNudgeResetAndToggleLikeTheMouse)
{
    auto c = editor->controls();
    auto& amount = state().getParameter ("amount");

    c.amount->grabKeyboardFocus();
    // Kept as the normalised 0 to 1 value, so the steps below are fractions of the whole range and
    // not percent of amount.
    const float start = amount.getValue();
    press (juce::KeyPress::upKey);
    EXPECT_NEAR (amount.getValue() - start, 0.01f, 1e-4f);
    press (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier);
    // One step up adds 0.01 and the Shift step takes back 0.001, which leaves 0.009 above the
    // start.
    EXPECT_NEAR (amount.getValue() - start, 0.009f, 1e-4f) << "Shift: a tenth of the step";
    press (juce::KeyPress::deleteKey);
    EXPECT_NEAR (amount.getValue(), amount.getDefaultValue(), 1e-6f);
    // Undo returns to 0.009 and not to the start. Had the three keys been merged into one step,
    // the difference here would be 0.
    ASSERT_TRUE (state().undo());
    EXPECT_NEAR (amount.getValue() - start, 0.009f, 1e-4f) << "each key is its own undo step";

    press (juce::KeyPress::returnKey);
    EXPECT_TRUE (c.amount->chip->isEditing()) << "Return types a value";
    // Closes the text field again, so the keys that follow are not typed into it.
    c.amount->chip->commitEditor (false);

    c.freeze->grabKeyboardFocus();
    // Space switches freeze on and Return switches it off, so both keys are shown to press a
    // button, while on a knob Return opens the text field.
    press (juce::KeyPress::spaceKey);
    EXPECT_GT (plain ("freeze"), 0.5f);
    press (juce::KeyPress::returnKey);
    EXPECT_LT (plain ("freeze"), 0.5f);

    c.advanced->grabKeyboardFocus();
    press (juce::KeyPress::spaceKey);
    EXPECT_TRUE (editor->isAdvancedOpen());

    // A cut line moves like a knob but, as with the mouse, never past the other line.
    auto* low = editor->getSpectrum().handleOf (Line::low);
    low->grabKeyboardFocus();
    press (juce::KeyPress::rightKey);
    EXPECT_GT (plain ("lowCut"), 200.0f);
    // Leaves a gap of 1 Hz and then asks for five steps, which would carry the line across if
    // nothing held it back. Touching the other line is allowed, hence the comparison below
    // includes equality.
    zuvtest::setPlainValue (state(), "highCut", plain ("lowCut") + 1.0f);
    for (int i = 0; i < 5; ++i)
        press (juce::KeyPress::rightKey);
    EXPECT_LE (plain ("lowCut"), plain ("highCut"));
    press (juce::KeyPress::backspaceKey);
    // The parameter stores its default normalised, so it is converted to hertz before being
    // compared with the plain value.
    EXPECT_NEAR (plain ("lowCut"),
                 state().getParameter ("lowCut").convertFrom0to1 (state().getParameter ("lowCut").getDefaultValue()), 0.01f);
}

TEST_F (ZuvKeyboard, TheFocusRingShowsAfterKeyboardUseOnlyAndFollowsTheFocus)
{
    auto& ring = editor->getFocusRing();
    auto c = editor->controls();

    // The click gives the knob the focus, so this shows that having the focus is not enough to
    // draw the ring.
    click (*c.amount, target (*c.amount), juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (ring.ringedControl(), nullptr) << "a click never shows the ring";

    press (juce::KeyPress::tabKey);
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    ASSERT_NE (focused, nullptr);
    EXPECT_EQ (ring.ringedControl(), focused);
    EXPECT_TRUE (ring.isVisible());
    // Drawn in the accent colour around the control, nowhere else.
    const auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
    auto* outline = dynamic_cast<zo::gui::FocusOutline*> (focused);
    // The area is measured from the focused control and has to be moved into the editor's
    // coordinates before it can index the picture.
    const auto ringArea =
        editor->getLocalArea (focused, outline != nullptr ? outline->focusArea() : focused->getLocalBounds().toFloat());
    int accent = 0;
    // Reads one row of pixels, starting 6 to the left of the control and ending 6 to the right,
    // because the ring may lie outside the area it surrounds.
    for (int x = (int) ringArea.getX() - 6; x < (int) ringArea.getRight() + 6; ++x)
    {
        const auto p = picture.getPixelAt (x, (int) ringArea.getCentreY());
        // Accepts a band around the accent colour instead of one exact value, so pixels blended at
        // the line's edge can count. One hit on the left side and one on the right already make
        // the 2 required below.
        accent += p.getRed() > 200 && p.getGreen() > 120 && p.getGreen() < 190 && p.getBlue() < 110 ? 1 : 0;
    }
    EXPECT_GE (accent, 2) << "the ring crosses the row through the control's centre twice";

    click (*c.amount, target (*c.amount), juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (ring.ringedControl(), nullptr) << "the next click hides it";
}

TEST_F (ZuvKeyboard, RightClickOpensTheHostsMenuForEachControlsParameter)
{
    editor->toggleAdvanced();
    kittest::pumpMessages (400);
    // Lives in this test's body, while the editor lasts until TearDown. The context is therefore
    // taken away again in the last line, before the host is destroyed.
    MenuOfferingHost host;
    editor->setHostContext (&host);
    auto c = editor->controls();
    auto& spectrum = editor->getSpectrum();

    struct Case
    {
        juce::Component* control;
        const char* parameterId;
    };
    // Chips are listed beside their knobs because a click there lands on a different component,
    // yet has to lead to the same parameter.
    const Case cases[] = {
        { c.amount, "amount" },
        { c.amount->chip.get(), "amount" },
        { c.lowCut, "lowCut" },
        { c.highCut->chip.get(), "highCut" },
        { c.pan, "pan" },
        { c.levelAttack, "levelAttack" },
        { c.levelRelease->chip.get(), "levelRelease" },
        { c.freeze, "freeze" },
        { c.mode, "mode" },
        { c.audition, "scAudition" },
        { c.delta, "delta" },
        { c.bypass, "bypass" },
        { spectrum.handleOf (Line::low), "lowCut" },
        { spectrum.handleOf (Line::high), "highCut" },
    };
    // The rows for the level engine's knobs need them on screen to be clicked. If another engine
    // were running, the test stops here instead of failing later with a less clear message.
    ASSERT_TRUE (c.levelAttack->isShowing()) << "the level engine runs by default";
    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.parameterId);
        const auto before = state().getParameter (each.parameterId).getValue();
        host.asked.clear();
        // A cut line's handle stands for the line, but the mouse is received by the spectrum
        // behind it, so the click is sent there.
        auto* clicked = each.control == spectrum.handleOf (Line::low) || each.control == spectrum.handleOf (Line::high)
            ? static_cast<juce::Component*> (&spectrum)
            : each.control;
        // For a line this turns the handle's centre into a point on the spectrum. Elsewhere both
        // components are the same and the point stays as it is.
        const auto at = clicked->getLocalPoint (each.control, target (*each.control));
        click (*clicked, at, juce::ModifierKeys::rightButtonModifier);

        EXPECT_EQ (host.asked.joinIntoString (","), each.parameterId);
        EXPECT_NE (openMenu(), nullptr) << "a menu is open";
        EXPECT_EQ (state().getParameter (each.parameterId).getValue(), before) << "a right-click changes nothing";
        // Returns true only if a menu was open to dismiss. It must be gone before the next row, or
        // openMenu could find the old one.
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
        kittest::pumpMessages (60);
    }

    // The host's items come first and run the host's action.
    click (*c.amount, target (*c.amount), juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE (chooseMenuItem (1));
    EXPECT_EQ (host.automateChosen, 1);
    editor->setHostContext (nullptr);
}

TEST_F (ZuvKeyboard, WithoutAHostMenuOurOwnMenuResetsOrTypesAValue)
{
    auto c = editor->controls();
    // Moves amount away from its default of 15, so that the reset has something to change and the
    // undo a value to return to.
    zuvtest::setPlainValue (state(), "amount", 60.0f);
    kittest::pumpMessages (30);

    click (*c.amount, target (*c.amount), juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE (chooseMenuItem (1));
    EXPECT_NEAR (plain ("amount"), 15.0f, 0.01f) << "the first item resets to the default";
    // One undo has to restore 60, so a reset from the menu is a single step in the history.
    EXPECT_TRUE (state().undo());
    EXPECT_NEAR (plain ("amount"), 60.0f, 0.01f);

    // The second item opens the value field; on a cut line it is the matching knob's.
    auto& spectrum = editor->getSpectrum();
    auto* high = spectrum.handleOf (Line::high);
    // The line has no text field of its own. The request must therefore reach the high cut knob,
    // which shows the same parameter.
    click (spectrum, spectrum.getLocalPoint (high, target (*high)), juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE (chooseMenuItem (2));
    EXPECT_TRUE (c.highCut->chip->isEditing());
    c.highCut->chip->commitEditor (false);

    // A key's menu only resets: there is no value to type.
    zuvtest::setPlainValue (state(), "freeze", 1.0f);
    kittest::pumpMessages (30);
    click (*c.freeze, target (*c.freeze), juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE (chooseMenuItem (1));
    EXPECT_LT (plain ("freeze"), 0.5f) << "still frozen: the right-click pressed the key, or the menu did not reset it";
}

TEST_F (ZuvKeyboard, OurMenuSpeaksTheEditorsLanguageOnEveryControl)
{
    editor->setProductLanguage (1);
    editor->toggleAdvanced();
    kittest::pumpMessages (400);
    const auto& de = zo::plugins::zuv::ui::i18n::textsFor (1);
    // Built after the switch to German, with the editor's own capitalisation, so the expected text
    // is formed the way the editor forms its titles.
    const juce::StringArray withTyping { editor->capitalised (de.resetToDefault), editor->capitalised (de.typeValue) };
    const juce::StringArray resetOnly { editor->capitalised (de.resetToDefault) };
    // Guards the comparisons that follow: if the German text were the same as the English one,
    // they would pass without showing any translation.
    ASSERT_NE (withTyping[0], "Reset to default");

    // The titles of the open menu's items, top to bottom.
    const auto itemsOf = [] (juce::Component& menu) {
        juce::StringArray items;
        // The lambda calls itself, which needs a named type, so it is stored in a std::function
        // and captured by reference.
        std::function<void (juce::Component&)> walk = [&] (juce::Component& c) {
            for (auto* child : c.getChildren())
            {
                if (auto* handler = child->getAccessibilityHandler();
                    handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem)
                    items.add (handler->getTitle());
                walk (*child);
            }
        };
        walk (menu);
        return items;
    };

    auto c = editor->controls();
    auto& spectrum = editor->getSpectrum();
    struct Case
    {
        juce::Component* control;
        juce::Component* clicked;
        // Refers to one of the two lists above instead of copying it, so those lists must outlive
        // the rows.
        const juce::StringArray& items;
    };
    const Case cases[] = {
        { c.amount, c.amount, withTyping },
        { c.amount->chip.get(), c.amount->chip.get(), withTyping },
        { c.levelRelease, c.levelRelease, withTyping },
        { c.freeze, c.freeze, resetOnly },
        { c.delta, c.delta, resetOnly },
        { c.bypass, c.bypass, resetOnly },
        { spectrum.handleOf (Line::low), &spectrum, withTyping },
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.control->getTitle());
        click (*each.clicked, each.clicked->getLocalPoint (each.control, target (*each.control)),
               juce::ModifierKeys::rightButtonModifier);
        auto* menu = openMenu();
        ASSERT_NE (menu, nullptr);
        // Joining the titles makes one comparison cover their number, order and wording. An extra
        // item to type a value on a key such as freeze would fail here.
        EXPECT_EQ (itemsOf (*menu).joinIntoString (" | "), each.items.joinIntoString (" | "));
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
        kittest::pumpMessages (60);
    }
    editor->setProductLanguage (0);
}
