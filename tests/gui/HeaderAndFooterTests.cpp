// Header bar and bottom bar.
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "gui/BottomBar.h"
#include "gui/HeaderBar.h"

using namespace zo::gui;

namespace
{
// The fixture shared by the header tests. The processor is declared before the state reference and
// the header that use it, so it is built first and destroyed last; whatever a test declares
// locally dies even earlier, before the header.
struct Header : ::testing::Test
{
    kittest::TestProcessor processor;
    zo::core::StateManager& state = processor.getStateManager();
    HeaderBar header { processor, {} };

    void SetUp() override { header.setBounds (0, 0, 860, 56); }

    // Collects the texts of the top level only, since the iterator does not enter submenus unless
    // asked to. Section headers are included, so a test can look for them by name and compare
    // positions.
    juce::StringArray menuTexts (juce::PopupMenu menu)
    {
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            texts.add (it.getItem().text);
        return texts;
    }
};
} // namespace

TEST_F (Header, NameShowsDefaultAndTheModifiedMarkerComesAndGoes)
{
    EXPECT_EQ (header.nameBox.getButtonText(), "default");
    // The name is shown in lower case unless the style keeps the preset's own case, so the same
    // untouched state reads "default" and then "Default".
    auto style = header.getStyle();
    style.keepPresetCase = true;
    header.setStyle (style);
    EXPECT_EQ (header.nameBox.getButtonText(), "Default");

    // The order matters: the step is opened before the change, and syncParameters() flushes the
    // parameter into the state tree, without which the undo history would not see it. Only then
    // can refresh() show the marker and an enabled undo button.
    state.beginUndoStep();
    processor.setPlain ("amount", 70.0f);
    state.syncParameters();
    header.refresh();
    EXPECT_EQ (header.nameBox.getButtonText(), "Default *");
    EXPECT_TRUE (header.undoButton.isEnabled());
    EXPECT_FALSE (header.redoButton.isEnabled());

    // triggerClick() posts the click instead of running it at once, so the message loop has to be
    // pumped before the result is checked.
    header.undoButton.triggerClick();
    kittest::pumpMessages (20);
    EXPECT_EQ (header.nameBox.getButtonText(), "Default");
    processor.getBypassParameter()->setValueNotifyingHost (1.0f); // presets never carry bypass
    header.refresh();
    EXPECT_EQ (header.nameBox.getButtonText(), "Default");
    processor.getBypassParameter()->setValueNotifyingHost (0.0f);
    // Redo is still on offer after bypass was switched on and off, so those changes have not cost
    // the history the step just undone.
    EXPECT_TRUE (header.redoButton.isEnabled());

    // The first click lands on "Default" and the second on "Loud". A pump between them lets the
    // first click take effect before the second is posted.
    header.nextButton.triggerClick(); // no preset current: the first one
    kittest::pumpMessages (50);
    header.nextButton.triggerClick();
    kittest::pumpMessages (50);
    EXPECT_EQ (processor.getPresetManager().getCurrentPresetName(), "Loud");
    EXPECT_EQ (header.nameBox.getButtonText(), "Loud");
}

// Each slot keeps its own amount: 20 in A and 60 in B. The second click on B separates "switch to
// B" from "toggle": a toggle would go back to slot 0 and read 20 instead of 60.
TEST_F (Header, SlotButtonsSwitchOnlyToTheOtherSlot)
{
    processor.setPlain ("amount", 20.0f);
    header.slotB.triggerClick();
    kittest::pumpMessages (20);
    EXPECT_EQ (state.getActiveSlot(), 1);
    EXPECT_TRUE (header.slotB.getToggleState());
    processor.setPlain ("amount", 60.0f);
    header.slotB.triggerClick(); // already B: nothing
    kittest::pumpMessages (20);
    EXPECT_EQ (state.getActiveSlot(), 1);
    EXPECT_NEAR (processor.plain ("amount"), 60.0f, 0.01f);
    header.slotA.triggerClick();
    kittest::pumpMessages (20);
    EXPECT_EQ (state.getActiveSlot(), 0);
    EXPECT_NEAR (processor.plain ("amount"), 20.0f, 0.01f);
}

TEST_F (Header, DefaultLayoutPlacesTheClusterFromTheRight)
{
    // The cluster spans 676..848: settings, 3, help, 8, redo, undo, 8, b, 4, a.
    EXPECT_EQ (header.settingsButton.getBounds(), juce::Rectangle<int> (820, 14, 28, 28));
    // Each item is centred in the 56 px bar by its own height: (56 - 28) / 2 = 14 for the icons
    // and arrows, (56 - 24) / 2 = 16 for the slots. Horizontally, help ends at 789 + 28 = 817,
    // which is 3 short of settings at 820.
    EXPECT_EQ (header.helpButton.getBounds(), juce::Rectangle<int> (789, 14, 28, 28));
    EXPECT_EQ (header.redoButton.getBounds(), juce::Rectangle<int> (759, 14, 22, 28));
    EXPECT_EQ (header.undoButton.getBounds(), juce::Rectangle<int> (737, 14, 22, 28));
    EXPECT_EQ (header.slotB.getBounds(), juce::Rectangle<int> (705, 16, 24, 24));
    EXPECT_EQ (header.slotA.getBounds(), juce::Rectangle<int> (677, 16, 24, 24));
    EXPECT_EQ (header.previousButton.getWidth(), 22);
    EXPECT_EQ (header.nameBox.getX(), header.previousButton.getRight() + 3);
    EXPECT_EQ (header.nextButton.getX(), header.nameBox.getRight() + 3);
    // The preset row is 330 wide in all: two arrows of 22 and two gaps of 3 leave 330 - 50 = 280
    // for the name box.
    EXPECT_EQ (header.nextButton.getRight() - header.previousButton.getX(), 330);

    // In a bar this narrow the preset row finds no room beside the cluster. Its widths must end at
    // 0 and not go negative.
    header.setBounds (0, 0, 208, 56);
    EXPECT_EQ (header.nameBox.getWidth(), 0);
    EXPECT_EQ (header.previousButton.getWidth(), 0);
}

TEST_F (Header, CompactLayoutWithAnExtraComponent)
{
    juce::Component extra;
    auto style = header.getStyle();
    style.historyInMenu = true;
    header.setStyle (style);
    // The extra component brings in the compact measures: settings ends at 844, so 16 from the
    // edge, and the gaps are 8. Help therefore starts at 816 - 8 - 28 = 780 and the extra at 780 -
    // 8 - 30 = 742. Its top is (56 - 30) / 2 = 13.
    header.setExtraComponent (&extra, 30);
    EXPECT_EQ (header.settingsButton.getBounds(), juce::Rectangle<int> (816, 14, 28, 28));
    EXPECT_EQ (header.helpButton.getBounds(), juce::Rectangle<int> (780, 14, 28, 28));
    EXPECT_EQ (extra.getBounds(), juce::Rectangle<int> (742, 13, 30, 30));
    EXPECT_FALSE (header.undoButton.isVisible());
    EXPECT_EQ (header.nameBox.getWidth(), 106);
    EXPECT_EQ (header.previousButton.getHeight(), 24);
    // The extra component is a local and is destroyed before the fixture's header, so it is
    // detached first.
    header.setExtraComponent (nullptr, 0);
}

TEST_F (Header, CompactLayoutKeepsHistoryInTheBarUnlessItMovesToTheMenu)
{
    juce::Component extra;
    // The extra component alone selects the compact layout here; historyInMenu keeps its default,
    // so undo and redo stay in the bar.
    header.setExtraComponent (&extra, 28);
    EXPECT_TRUE (header.undoButton.isVisible());
    // From the right: settings, help, extra, then 8 more before redo, undo, b, a.
    EXPECT_EQ (extra.getBounds(), juce::Rectangle<int> (744, 14, 28, 28));
    EXPECT_EQ (header.redoButton.getBounds(), juce::Rectangle<int> (714, 14, 22, 28));
    EXPECT_EQ (header.undoButton.getBounds(), juce::Rectangle<int> (684, 14, 22, 28));
    // Compact slots are 22 by 26 rather than 24 by 24, hence the top at (56 - 26) / 2 = 15. B ends
    // at 676, 8 before undo, while A ends at 652, only 2 before B.
    EXPECT_EQ (header.slotB.getBounds(), juce::Rectangle<int> (654, 15, 22, 26));
    EXPECT_EQ (header.slotA.getBounds(), juce::Rectangle<int> (630, 15, 22, 26));
    header.setExtraComponent (nullptr, 0);
}

TEST_F (Header, DefaultMenuSections)
{
    auto texts = menuTexts (header.buildSettingsMenu());
    EXPECT_TRUE (texts[0].startsWith ("kittest  \xc2\xb7  v3.1.4  \xc2\xb7  ")) << texts[0];
    EXPECT_FALSE (texts.contains ("english")); // no language callback: no section
    EXPECT_TRUE (texts.contains ("125 %"));
    EXPECT_TRUE (texts.contains ("latency: 0 samples"));
    EXPECT_FALSE (texts.contains ("undo"));

    // An empty callback is enough to bring in the language section: what counts is that one is
    // set.
    header.onLanguage = [] (i18n::Lang) {};
    header.setLanguage (i18n::Lang::german);
    auto style = header.getStyle();
    style.historyInMenu = true;
    style.menuNote = "update ready";
    header.setStyle (style);
    // Once a sample rate is known, the latency line also gives milliseconds; 0 samples at 48000 Hz
    // make 0.00 ms.
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    texts = menuTexts (header.buildSettingsMenu());
    EXPECT_EQ (texts[1], "update ready");
    // History and slot words stay English in the German menu, and each language is listed under
    // its own name. The window size literal is split before its last "e" because that letter is a
    // hex digit and would otherwise be read as part of the escape \x9f.
    for (auto* expected : { "undo", "redo", "slot a", "slot b", "sprache", "english", "deutsch",
                            "fenstergr\xc3\xb6\xc3\x9f"
                            "e",
                            "latenz: 0 samples  (0.00 ms)", "support: support@zorvane.com" })
        EXPECT_TRUE (texts.contains (juce::String::fromUTF8 (expected))) << expected;

    // The maker's web site and support address carry their small icons.
    int iconItems = 0;
    // The menu is held in a local because the iterator refers to its items and does not keep the
    // menu alive.
    const auto full = header.buildSettingsMenu();
    for (juce::PopupMenu::MenuItemIterator it (full); it.next();)
    {
        const auto& item = it.getItem();
        if (item.text == "zorvane.com" || item.text.startsWith ("support: "))
        {
            EXPECT_TRUE (item.isEnabled && item.action != nullptr) << item.text;
            EXPECT_NE (item.image, nullptr) << item.text;
            ++iconItems;
        }
    }
    EXPECT_EQ (iconItems, 2);

    // Running the item's action directly stands for choosing it, with no menu on screen: "150 %"
    // must arrive as the factor 1.5.
    float chosen = 0.0f;
    header.onWindowSize = [&] (float scale) { chosen = scale; };
    const auto menu = header.buildSettingsMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "150 %")
            it.getItem().action();
    EXPECT_FLOAT_EQ (chosen, 1.5f);

    // A product's hook sees the kit's content: it changes words and adds its
    // own items, which come before the info section.
    header.onMenuContent = [] (settingsMenu::Content& content) {
        content.history.undo = "Undo";
        content.addProductItems = [] (juce::PopupMenu& m) { m.addItem ("check for updates", [] {}); };
    };
    texts = menuTexts (header.buildSettingsMenu());
    EXPECT_TRUE (texts.contains ("Undo"));
    EXPECT_FALSE (texts.contains ("undo"));
    // This has to be an ASSERT: a missing item has index -1, which would pass the "comes before
    // info" comparison below.
    ASSERT_TRUE (texts.contains ("check for updates"));
    EXPECT_LT (texts.indexOf ("check for updates"), texts.indexOf ("info"));
    header.onMenuContent = nullptr;
}

// A menu can outlive its header (the editor closes while it is open): its
// items then do nothing.
TEST (SettingsMenuBuilder, ItemsOfAClosedHeaderDoNothing)
{
    kittest::TestProcessor processor;
    // The header lives on the heap so that it can be destroyed while the processor and the menu
    // live on.
    auto header = std::make_unique<HeaderBar> (processor, Theme {});
    auto style = header->getStyle();
    style.historyInMenu = true;
    header->setStyle (style);
    int calls = 0;
    header->onLanguage = [&] (i18n::Lang) { ++calls; };
    header->onWindowSize = [&] (float) { ++calls; };
    const auto menu = header->buildSettingsMenu();
    // The menu keeps its actions after the header and its callbacks are gone. Each action run
    // below must notice that and neither touch the header nor raise the call count.
    header.reset();
    int actions = 0;
    // The search is recursive so that actions inside submenus would be run too.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().action != nullptr && it.getItem().image == nullptr) // not the addresses: they open a browser
        {
            it.getItem().action();
            ++actions;
        }
    EXPECT_GE (actions, 10); // undo, redo, two slots, three languages, four sizes
    EXPECT_EQ (calls, 0);
}

// The builder's order and separators in both styles, top level only: "---" a
// separator, "# " a section header, " > " a submenu and its value, " *" ticked.
TEST (SettingsMenuBuilder, SectionsOrSubmenusInOrder)
{
    // Turns a menu into one comparable line. The tests run from the special kinds to the plain
    // item, so a submenu entry is written with its value, which the builder puts in the shortcut
    // text, and not as an ordinary item.
    const auto describe = [] (const juce::PopupMenu& menu) {
        juce::StringArray lines;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                lines.add ("---");
            else if (item.isSectionHeader)
                lines.add ("# " + item.text);
            else if (item.subMenu != nullptr)
                lines.add (item.text + " > " + item.shortcutKeyDescription);
            else
                lines.add (item.text + (item.isTicked ? " *" : ""));
        }
        return lines.joinIntoString ("|");
    };
    struct Case
    {
        bool submenus, history, productItems;
        const char* expected;
    };
    // The expected lines also show that a left-out section takes its separator with it: without
    // history, "note" is followed by one "---" and then the size choice. The slots come and go
    // together with undo and redo.
    const Case cases[] = {
        { false, false, false, "# t|note|---|# size|100 %|200 % *|---|# lang|en *|de|---|# info|lat|site.org|support: a@b.c" },
        { false, true, true,
          "# t|note|---|undo|redo|---|slot a|slot b *|---|# size|100 %|200 % *|---|# lang|en *|de|---|extra|---|# "
          "info|lat|site.org|"
          "support: a@b.c" },
        { true, false, false, "# t|note|---|size > 200 %|lang > English|---|# info|lat|site.org|support: a@b.c" },
        { true, true, true,
          "# t|note|---|undo|redo|---|slot a|slot b *|---|size > 200 %|lang > English|---|extra|---|# info|lat|site.org|"
          "support: a@b.c" },
    };
    for (const auto& c : cases)
    {
        settingsMenu::Content content;
        content.title = "t";
        content.note = "note";
        content.showHistory = c.history;
        content.history.activeSlot = 1;
        // With no value text given, the submenu line shows the selected option: index 1 gives
        // "size > 200 %". In the section style the same index ticks "200 % *".
        content.choices.push_back ({ "size", { "100 %", "200 %" }, 1, {}, {}, {} });
        // The value text "English" replaces the option's "en" on the submenu line only; the
        // section style still lists and ticks "en".
        content.choices.push_back ({ "lang", { "en", "de" }, 0, "English", {}, {} });
        content.choicesAsSubmenus = c.submenus;
        if (c.productItems)
            content.addProductItems = [] (juce::PopupMenu& m) { m.addItem ("extra", [] {}); };
        content.latencyLine = "lat";
        // The menu shows the address without its scheme, as "site.org".
        content.webSite = "https://site.org";
        content.supportEmail = "a@b.c";
        juce::PopupMenu menu;
        settingsMenu::build (menu, content);
        EXPECT_EQ (describe (menu), c.expected) << "submenus " << c.submenus << ", history " << c.history;
    }

    // A chosen item reaches the choice with its index.
    int chosen = -1;
    settingsMenu::Content content;
    content.choices.push_back ({ "size", { "100 %", "200 %" }, 0, {}, [&] (int i) { chosen = i; }, {} });
    // Both styles must report index 1 for "200 %". The iterator is recursive because in the second
    // pass the option sits inside a submenu.
    for (bool submenus : { false, true })
    {
        content.choicesAsSubmenus = submenus;
        juce::PopupMenu menu;
        settingsMenu::build (menu, content);
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == "200 %")
                it.getItem().action();
        EXPECT_EQ (chosen, 1);
        // Cleared so that the submenu pass cannot succeed on the value left by the section pass.
        chosen = -1;
    }
}

TEST (BottomBar, TogglesFollowTheProductsParameters)
{
    // The processor is built with and without a delta parameter, and the bar must offer a delta
    // toggle only in the first case. That toggle moves the mark 36 px to the right, from 54 to 90.
    for (bool withDelta : { false, true })
    {
        kittest::TestProcessor processor (withDelta);
        BottomBar bar (processor, {});
        bar.setBounds (0, 0, 860, 44);
        EXPECT_EQ (bar.getBypassToggle().getBounds(), juce::Rectangle<int> (14, 8, 28, 28));
        EXPECT_EQ (bar.getDeltaToggle() != nullptr, withDelta);
        EXPECT_EQ (bar.markX(), withDelta ? 90 : 54);
        // The release is delivered directly to the toggle, at its centre, and is enough to switch
        // bypass on.
        bar.getBypassToggle().mouseUp (kittest::mouseAt (bar.getBypassToggle(), { 14, 14 }, { 14, 14 }));
        EXPECT_GT (processor.getBypassParameter()->getValue(), 0.5f);
        (void) bar.createComponentSnapshot (bar.getLocalBounds());
    }
}

namespace
{
// Counts the background calls instead of painting, so the test can tell which buttons consult the
// skin. The inset of 4 feeds the hit radius checked below.
struct RingSkin : HeaderBar::IconSkin
{
    int backgrounds = 0;
    void drawBackground (juce::Graphics&, juce::Rectangle<float>, bool, bool) override { ++backgrounds; }
    int hitInset() const override { return 4; }
    bool replacesGlyph() const override { return true; }
};

// Records what the preset row asks for, the names in order and the number of arrows, and paints
// nothing.
struct NameSkin : HeaderBar::PresetSkin
{
    juce::StringArray names;
    int arrows = 0;
    void drawBox (juce::Graphics&, juce::Rectangle<float>, bool, bool) override { }
    void drawArrow (juce::Graphics&, juce::Rectangle<float>, int, bool, bool) override { ++arrows; }
    bool hidesArrowText() const override { return true; }
    juce::Colour textColour() const override { return {}; }
    float textHeight() const override { return 0.0f; }
    bool drawName (juce::Graphics&, juce::Rectangle<float>, const juce::String& text, bool) override
    {
        names.add (text);
        return true;
    }
};
} // namespace

TEST_F (Header, SkinsTakeOverTheIconsAndThePresetRow)
{
    RingSkin icons;
    NameSkin row;
    // The skins are handed over by address and stay owned by the test.
    header.setIconSkin (&icons);
    header.setPresetSkin (&row);
    (void) header.createComponentSnapshot (header.getLocalBounds());
    EXPECT_EQ (icons.backgrounds, 2); // help and settings only
    // One arrow for the previous button and one for the next, from a single paint: the snapshot
    // draws synchronously, so the counts are complete when it returns.
    EXPECT_EQ (row.arrows, 2);
    EXPECT_EQ (row.names, juce::StringArray ({ "default" }));

    // A round hit area inside the inset: (28 - 2 - 8) / 2 = 9 from the centre.
    auto& help = header.helpButton;
    // The point 9 below the centre is still inside. The corner (1, 1) lies 13 away on both axes,
    // about 18.4 from the centre, and misses; the undo button, which takes no icon skin, accepts
    // the same corner.
    EXPECT_TRUE (help.hitTest (14, 14 + 9));
    EXPECT_FALSE (help.hitTest (1, 1));
    EXPECT_TRUE (header.undoButton.hitTest (1, 1));

    // Both skins are removed before they go out of scope, because the fixture's header outlives
    // them. Help then takes its corner again.
    header.setPresetSkin (nullptr);
    header.setIconSkin (nullptr);
    EXPECT_TRUE (help.hitTest (1, 1));
}

TEST_F (Header, TitleAreaFollowsTheLogoOrTheTitleMode)
{
    juce::Image logo (juce::Image::ARGB, 104, 22, true);
    // Image copies share their pixels, so painting through this temporary Graphics fills the logo
    // that the style later receives.
    juce::Graphics (logo).fillAll (juce::Colours::red);
    const juce::String longTitle ("A title far too long to fit in the header's title area at all");

    struct Case
    {
        const char* what;
        bool withLogo;
        bool asText;
        juce::String title;
        int width;
        int expected;
    };
    // The 104 by 22 logo drawn 44 high doubles to 208 wide, giving 13 + 208 + 8 = 229. The other
    // rows use a title longer than its cap, so the expected width is the cap and does not depend
    // on the font's measurements. The bar's width alone makes the last two differ, 209 against
    // 205.
    const Case cases[] = {
        { "logo scaled to its height, then 8", true, false, "ZUV", 860, 13 + 208 + 8 },
        { "text title capped at 168", false, true, longTitle, 860, 13 + 168 },
        { "mark and title capped at 160, wide bar", false, false, longTitle, 860, 160 + 11 + 38 },
        { "mark and title capped at 160, narrow bar", false, false, longTitle, 500, 160 + 11 + 34 },
    };
    for (const auto& c : cases)
    {
        header.setBounds (0, 0, c.width, 97);
        auto layout = header.getLayout();
        layout.leftMargin = 13;
        header.setLayout (layout);
        auto style = header.getStyle();
        style.logoHeight = 44.0f;
        style.logo = c.withLogo ? logo : juce::Image();
        style.titleAsText = c.asText;
        style.title = c.title;
        header.setStyle (style);
        EXPECT_EQ (header.titleWidth(), c.expected) << c.what;
    }

    // The logo is drawn at the left margin, vertically centred, at its height.
    header.setBounds (0, 0, 860, 97);
    auto withLogo = header.getStyle();
    withLogo.logo = logo;
    header.setStyle (withLogo);
    // At scale 1 the picture's pixels match the header's coordinates. The logo covers x 13 to 221
    // and y 26.5 to 70.5, so (113, 48) falls inside it and (113, 18) above it.
    const auto picture = header.createComponentSnapshot (header.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (picture.getPixelAt (13 + 100, 97 / 2), juce::Colours::red);
    EXPECT_NE (picture.getPixelAt (13 + 100, 97 / 2 - 30), juce::Colours::red);
    withLogo.logo = juce::Image();
    header.setStyle (withLogo);
    header.setBounds (0, 0, 860, 56);
}
