// The update prompt off screen, and the editor's side of the update check:
// the remembered release, the menu entries, a manual check against a local
// server and closing the window while a check hangs.
#include <cstdlib>
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "plugins/zuv/Processor.h"
#include "plugins/zuv/ui/Editor.h"
#include "plugins/zuv/ui/UpdatePanel.h"
#include "plugins/zuv/ui/ZuvLookAndFeel.h"
#include "support/LocalHttpServer.h"

using zo::plugins::zuv::Processor;
using zo::plugins::zuv::ui::Editor;
using zo::plugins::zuv::ui::UpdatePanel;
namespace update = zo::plugins::zuv::update;
namespace i18n = zo::plugins::zuv::ui::i18n;

namespace
{
using zuvtest::pumpUntil;

// The download address differs from the installer address on purpose: a test that expects
// download.address fails if the panel hands out the installer instead. The 64 letters give the
// checksum the length of a SHA-256 in hex.
const update::Release newer { "99.0.0",
                              "https://zorvane.com/zuv",
                              "https://zorvane.com/downloads/zuv-99.0.0.exe",
                              { "https://zorvane.com/downloads/zuv_99.0.0_amd64.deb", 4096, std::string (64, 'a') } };
// Unlike the constant above, this feed has no downloads block, so a check that reads it must
// manage with version, page and installer alone.
constexpr const char* newerFeed =
    R"({"zuv":{"version":"99.0.0","page":"https://zorvane.com/zuv","installer":"https://zorvane.com/downloads/zuv-99.0.0.exe"}})";

// The expected texts hold raw UTF-8 bytes, which juce::String's plain const char* constructor does
// not decode, so they have to pass through here before a comparison.
juce::String fromUtf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// Drives a panel that has no parent and no window. The callbacks only record what they receive, so
// a test can check how often and with what values the panel reported. The theme is declared before
// the panel because members are built in that order and the panel's constructor takes it.
struct UpdatePrompt : ::testing::Test
{
    zo::gui::Theme theme = zo::plugins::zuv::ui::productTheme();
    UpdatePanel panel { theme, 22.0f };
    int closes = 0;
    juce::StringArray installs;
    std::vector<bool> ticks;

    void SetUp() override
    {
        panel.setBounds (0, 0, 860, 532);
        panel.setVisible (true);
        panel.onClose = [this] { ++closes; };
        panel.onInstall = [this] (const juce::String& address) { installs.add (address); };
        panel.onDontAskChanged = [this] (bool ticked) { ticks.push_back (ticked); };
    }

    // Calls mouseDown on the panel directly, in panel coordinates. JUCE's hit test is skipped and
    // no mouseUp follows, so what the tests see must happen on the press itself.
    void click (juce::Point<int> at)
    {
        const auto p = at.toFloat();
        panel.mouseDown (kittest::mouseAt (panel, p, p));
    }
};
} // namespace

TEST_F (UpdatePrompt, EachModeShowsItsSentenceAndButtons)
{
    EXPECT_EQ (panel.getMode(), UpdatePanel::looking) << "a new panel is looking";
    EXPECT_EQ (panel.getTitle(), "UPDATE");
    // The card is centred in the 860 by 532 panel: (860 - 480) / 2 = 190 and (532 - 170) / 2 =
    // 181.
    EXPECT_EQ (panel.getCardBounds(), juce::Rectangle<int> (190, 181, 480, 170));

    struct Case
    {
        int mode;
        const char* text;
        bool offer;
    };
    // Only the available mode offers a choice; the other three swap yes, no and the tick for the
    // close button. Looking comes last so that the panel has to return to its starting mode from
    // another one.
    const Case cases[] = {
        { UpdatePanel::available, "ZUV 99.0.0 is available. Install it now?", true },
        { UpdatePanel::upToDate, "ZUV is up to date.", false },
        { UpdatePanel::noConnection, "No connection \xe2\x80\x94 zorvane.com could not be reached.", false },
        { UpdatePanel::looking, "Looking for updates \xe2\x80\xa6", false },
    };
    // The release must be known before the first row, whose sentence quotes its version.
    panel.setRelease (newer);
    for (const auto& c : cases)
    {
        panel.setMode (c.mode);
        EXPECT_EQ (panel.bodyText(), fromUtf8 (c.text)) << c.mode;
        EXPECT_EQ (panel.yesButton.isVisible(), c.offer) << c.mode;
        EXPECT_EQ (panel.noButton.isVisible(), c.offer) << c.mode;
        EXPECT_EQ (panel.tick.isVisible(), c.offer) << c.mode;
        EXPECT_EQ (panel.closeButton.isVisible(), ! c.offer) << c.mode;
        // The casts give the braced list a single element type, which the range loop needs.
        for (auto* button : { (juce::Component*) &panel.yesButton, (juce::Component*) &panel.noButton,
                              (juce::Component*) &panel.closeButton, (juce::Component*) &panel.tick })
        {
            if (button->isVisible())
            {
                // Allows buttons to overhang the card by 8 pixels: with the card at 190, 181 and
                // 480 by 170, they must lie within x 182 to 678 and y 173 to 359.
                EXPECT_TRUE (panel.getCardBounds().expanded (8).contains (button->getBounds())) << button->getName();
            }
        }
        // Taking the snapshot runs the paint code once in each mode. The drawn pixels are not
        // compared, only the size.
        const auto picture = panel.createComponentSnapshot (panel.getLocalBounds());
        EXPECT_EQ (picture.getWidth(), 860);
    }
    EXPECT_EQ (panel.yesButton.getName(), "update yes");
    EXPECT_EQ (panel.noButton.getName(), "update no");
    EXPECT_EQ (panel.closeButton.getName(), "update close");
    EXPECT_EQ (panel.tick.getName(), "update ask");
    EXPECT_EQ (panel.yesButton.getButtonText(), "YES");
    EXPECT_EQ (panel.closeButton.getButtonText(), "CLOSE");

    // A small window shrinks the card to fit.
    panel.setBounds (0, 0, 300, 150);
    // A margin of 16 remains on each side: 300 - 32 = 268 and 150 - 32 = 118.
    EXPECT_EQ (panel.getCardBounds(), juce::Rectangle<int> (16, 16, 268, 118));
}

TEST_F (UpdatePrompt, TextsFollowTheLanguageAndItsCaseRules)
{
    struct Case
    {
        int language;
        const char *title, *yes, *tick;
    };
    // A hex escape runs on for as long as hex digits follow. In the second title the N ends the
    // escape before it; a letter from A to F in that place would be swallowed, and the literal
    // would have to be split there.
    const Case cases[] = {
        { 1, "UPDATE", "JA", "Nicht mehr fragen" },
        { 2, "G\xc3\x9cNCELLEME", "EVET", "Bir daha sorma" },
        { 5, "\xd0\x9e\xd0\x91\xd0\x9d\xd0\x9e\xd0\x92\xd0\x9b\xd0\x95\xd0\x9d\xd0\x98\xd0\x95", "\xd0\x94\xd0\x90",
          "\xd0\x91\xd0\xbe\xd0\xbb\xd1\x8c\xd1\x88\xd0\xb5 \xd0\xbd\xd0\xb5 "
          "\xd1\x81\xd0\xbf\xd1\x80\xd0\xb0\xd1\x88\xd0\xb8\xd0\xb2\xd0\xb0\xd1\x82\xd1\x8c" },
    };
    for (const auto& c : cases)
    {
        // One panel serves all rows, so each call must replace every checked text left by the row
        // before.
        panel.setTexts (i18n::textsFor (c.language), c.language);
        EXPECT_EQ (panel.getTitle(), fromUtf8 (c.title)) << c.language;
        EXPECT_EQ (panel.yesButton.getButtonText(), fromUtf8 (c.yes)) << c.language;
        // getTitle is the component's accessible title, so this checks the wording offered to
        // screen readers.
        EXPECT_EQ (panel.tick.getTitle(), fromUtf8 (c.tick)) << c.language;
    }
}

TEST_F (UpdatePrompt, ButtonsKeysAndClicksCloseOrInstall)
{
    panel.setRelease (newer);
    panel.setMode (UpdatePanel::available);

    // triggerClick only posts the click, so messages must be pumped before the callback can be
    // seen.
    panel.tick.triggerClick();
    pumpUntil ([this] { return ! ticks.empty(); }, 1000);
    EXPECT_TRUE (panel.getDontAsk());
    // Runs the handler without a real click, so the button's own toggle state does not change. The
    // expected false therefore shows that the handler flips the panel's flag itself.
    panel.tick.onClick();
    EXPECT_EQ (ticks, (std::vector<bool> { true, false }));
    EXPECT_TRUE (panel.isVisible()) << "the tick does not close";

    click (panel.getCardBounds().getCentre());
    EXPECT_TRUE (panel.isVisible()) << "a press on the card does nothing";
    // Escape counts only without modifiers; with shift held the key is left unhandled and nothing
    // closes.
    EXPECT_FALSE (panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (closes, 0);

    // Yes does both jobs: it reports the address and then counts as a close, which is the first of
    // the five expected below.
    panel.yesButton.onClick();
    EXPECT_EQ (installs, juce::StringArray { newer.download.address }) << "this platform's download";
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (closes, 1);

    // Each way of closing hides the panel, so it has to be shown again before the next one is
    // tried.
    const auto reopen = [this] (int mode) {
        panel.setMode (mode);
        panel.setVisible (true);
    };
    reopen (UpdatePanel::available);
    panel.noButton.onClick();
    reopen (UpdatePanel::upToDate);
    panel.closeButton.onClick();
    reopen (UpdatePanel::noConnection);
    // This point lies well outside the card, which starts at 190, 181, so the press closes the
    // panel.
    click ({ 5, 5 });
    reopen (UpdatePanel::looking);
    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (panel.isVisible());
    // One close from yes, then one each from no, the close button, the press outside and Escape.
    EXPECT_EQ (closes, 5);
    EXPECT_EQ (installs.size(), 1) << "only yes installs";
}

namespace
{
// Editors with their own update state; the test main's state (do not ask)
// comes back afterwards, so no other editor test ever asks a feed.
struct EditorUpdate : ::testing::Test
{
    juce::File stateFile() { return processor.productDataFolder().getChildFile ("update.txt"); }

    // The stored state is saved before a test overwrites it. The language is settled here too,
    // before any editor opens, because the tests look up menu entries by their English text.
    void SetUp() override
    {
        original = stateFile().loadFileAsString();
        update::Check::resetProcessWideValues();
        setenv ("LANGUAGE", "en", 1);
        processor.productDataFolder().getChildFile ("lang.txt").deleteFile();
    }
    // Editors and servers are locals of the test bodies and are gone by now, so no editor can
    // write over the restored state. The processor is a member and still exists, which stateFile
    // needs.
    void TearDown() override
    {
        stateFile().replaceWithText (original);
        unsetenv (update::Check::overrideVariable);
        unsetenv ("LANGUAGE");
        update::Check::resetProcessWideValues();
    }

    // A failed ASSERT in a helper returns from the helper only; the calling test is marked as
    // failed but runs on.
    void writeState (const juce::String& lastSeen, bool dontAsk)
    {
        // Checked just now: opening the editor starts no check.
        ASSERT_TRUE (update::writeState (processor.productDataFolder(), { update::Check::nowSeconds(), lastSeen, dontAsk }));
    }

    // Searches submenus as well and returns the first entry whose text starts with the prefix. The
    // pointer refers into the menu, so it is valid only while that menu lives and is unchanged.
    // Null means no such entry.
    static const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& prefix)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text.startsWith (prefix))
                return &it.getItem();
        return nullptr;
    }

    // JUCE reads the wrapper type while the processor is being constructed, so it is set just
    // before and put back at once, or later processors would be standalone too. Tests with a local
    // server need this type, since the fixture's own processor ignores the feed override.
    static std::unique_ptr<Processor> standalone()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        auto p = std::make_unique<Processor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return p;
    }

    // Pixels of the accent colour in the settings button's top right quarter,
    // where the update dot sits, as the button really paints.
    static int badgePixels (Editor& editor)
    {
        auto& button = editor.getHeader().settingsButton;
        // Drawn at double scale for more pixels to count: a 30 by 30 button would give a 60 by 60
        // image, scanned over x 30 to 59 and y 0 to 29.
        const auto image = button.createComponentSnapshot (button.getLocalBounds(), true, 2.0f);
        const auto accent = button.theme->accent;
        int count = 0;
        for (int y = 0; y < image.getHeight() / 2; ++y)
            for (int x = image.getWidth() / 2; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                // Each channel may differ by up to 23, which lets slightly blended pixels count.
                // An accent red of 200 accepts 177 to 223.
                if (std::abs (p.getRed() - accent.getRed()) < 24 && std::abs (p.getGreen() - accent.getGreen()) < 24
                    && std::abs (p.getBlue() - accent.getBlue()) < 24)
                    ++count;
            }
        return count;
    }

    Processor processor;
    juce::String original;
};
} // namespace

TEST_F (EditorUpdate, ARememberedNewerReleaseShowsTheBadgeAndTheMenuEntry)
{
    struct Case
    {
        const char* lastSeen;
        bool dontAsk, available, badge;
    };
    // The second row separates the two flags: do not ask hides the badge, but the release still
    // counts as available and keeps its menu entry.
    const Case cases[] = {
        { "99.0.0", false, true, true },
        { "99.0.0", true, true, false },
        { JucePlugin_VersionString, false, false, false }, // the running version
        { "", false, false, false },
    };
    for (const auto& c : cases)
    {
        // The state must be on disk before the editor is built, as the editor takes the remembered
        // release from it when it opens.
        writeState (c.lastSeen, c.dontAsk);
        Editor editor (processor);
        EXPECT_EQ (editor.isUpdateAvailable(), c.available) << c.lastSeen << c.dontAsk;
        EXPECT_EQ (editor.getHeader().settingsButton.badge, c.badge) << c.lastSeen << c.dontAsk;
        // More than 12 matching pixels are required, so a few stray ones of a similar colour do
        // not pass for a dot.
        EXPECT_EQ (badgePixels (editor) > 12, c.badge) << "the dot is painted, not only flagged: " << badgePixels (editor);
        EXPECT_FALSE (editor.getUpdateCheck()->isRunning()) << "checked just now";
        juce::PopupMenu menu;
        editor.buildSettingsMenu (menu);
        EXPECT_EQ (findItem (menu, fromUtf8 ("Update to 99.0.0 \xe2\x80\xa6")) != nullptr, c.available);
        EXPECT_NE (findItem (menu, "Check for updates"), nullptr);
    }
}

TEST_F (EditorUpdate, ResultsSetTheBadgeAndTheMenuShowsTheKeptRelease)
{
    writeState ("", false);
    Editor editor (processor);
    // A reference, so every later check reads the button's current flag.
    auto& badge = editor.getHeader().settingsButton.badge;

    // Results are fed in by hand, so this test needs no server and no waiting.
    editor.onUpdateResult (update::Outcome::newerAvailable, newer);
    EXPECT_TRUE (editor.isUpdateAvailable());
    EXPECT_TRUE (badge);
    // The failure carries an empty release. The menu built next still names 99.0.0, so the editor
    // must not overwrite the kept release with it.
    editor.onUpdateResult (update::Outcome::failed, {});
    EXPECT_TRUE (badge) << "a failure leaves the marker";
    EXPECT_FALSE (editor.getUpdatePanel().isVisible()) << "nobody asked";

    {
        juce::PopupMenu menu;
        editor.buildSettingsMenu (menu);
        auto* item = findItem (menu, fromUtf8 ("Update to 99.0.0 \xe2\x80\xa6"));
        ASSERT_NE (item, nullptr);
        // Runs the entry's callback as choosing it would, without opening a menu on screen.
        item->action();
    }
    auto& panel = editor.getUpdatePanel();
    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.getMode(), UpdatePanel::available);
    EXPECT_EQ (panel.getRelease(), newer);
    EXPECT_EQ (panel.getBounds(), editor.getBody().getBounds());
    EXPECT_EQ (panel.getParentComponent(), &editor.getContent());
    // JUCE keeps children in z-order with the topmost last. The veil is found by that position, so
    // a child placed above it in the header would break this lookup.
    auto* veil = editor.getHeader().getChildren().getLast();
    EXPECT_TRUE (veil->isVisible()) << "the header is veiled while the prompt is open";

    // Ticking "do not ask again" hides the marker and is stored.
    panel.tick.onClick();
    EXPECT_FALSE (badge);
    EXPECT_TRUE (update::readState (processor.productDataFolder()).dontAsk);
    panel.noButton.onClick();
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (veil->isVisible());

    // The newer release is passed along on purpose: the outcome alone must decide, and up to date
    // clears the marker.
    editor.onUpdateResult (update::Outcome::upToDate, newer);
    EXPECT_FALSE (editor.isUpdateAvailable());
    EXPECT_FALSE (badge);
    juce::PopupMenu menu;
    editor.buildSettingsMenu (menu);
    EXPECT_EQ (findItem (menu, "Update to"), nullptr);
}

TEST_F (EditorUpdate, AManualCheckShowsLookingThenTheOutcome)
{
    struct Case
    {
        const char* what;
        zuvtest::LocalHttpServer::Answer answer;
        int mode;
    };
    // The version macro is a string literal and joins the raw strings around it, so the equal row
    // follows the version being built. The 404 row shows that a server which answers with an error
    // is reported as no connection.
    const Case cases[] = {
        { "newer", { 200, newerFeed, false }, UpdatePanel::available },
        { "equal",
          { 200,
            R"({"zuv":{"version":")" JucePlugin_VersionString
            R"(","page":"https://zorvane.com/zuv","installer":"https://zorvane.com/z.exe"}})",
            false },
          UpdatePanel::upToDate },
        { "404", { 404, "", false }, UpdatePanel::noConnection },
    };
    auto p = standalone();
    for (const auto& c : cases)
    {
        // Do not ask again: nothing starts by itself, a manual check still runs.
        update::writeState (p->productDataFolder(), { 0, "", true });
        // Declared before the editor, so it is destroyed after it and stays up for as long as the
        // editor could still be using it.
        zuvtest::LocalHttpServer server (c.answer);
        setenv (update::Check::overrideVariable, server.url().toRawUTF8(), 1);
        Editor editor (*p);
        EXPECT_FALSE (editor.getUpdateCheck()->isRunning()) << c.what;

        juce::PopupMenu menu;
        editor.buildSettingsMenu (menu);
        findItem (menu, "Check for updates")->action();
        auto& panel = editor.getUpdatePanel();
        EXPECT_TRUE (panel.isVisible()) << c.what;
        EXPECT_EQ (panel.getMode(), UpdatePanel::looking) << c.what;
        ASSERT_TRUE (pumpUntil ([&panel] { return panel.getMode() != UpdatePanel::looking; }, 60000)) << c.what;
        EXPECT_EQ (panel.getMode(), c.mode) << c.what;
        // A manual check may make just one request, with no automatic check beside it.
        EXPECT_EQ (server.requestCount(), 1) << c.what;
        EXPECT_EQ (editor.isUpdateAvailable(), c.mode == UpdatePanel::available) << c.what;
        EXPECT_FALSE (editor.getHeader().settingsButton.badge) << "do not ask keeps the marker off";
        EXPECT_TRUE (panel.getDontAsk()) << c.what;
    }
}

TEST_F (EditorUpdate, AVst3IgnoresTheFeedOverride)
{
    // Nothing is contacted here. The state says checked just now and do not ask, and only the
    // chosen address is compared.
    setenv (update::Check::overrideVariable, "http://127.0.0.1:9/versions.json", 1);
    writeState ("", true);
    Editor editor (processor);
    EXPECT_EQ (editor.getUpdateCheck()->feedUrl(), "https://zorvane.com/downloads/versions.json");
}

TEST_F (EditorUpdate, ClosingTheWindowDuringASlowCheckReturnsAndDropsTheResult)
{
    // The last value makes the server hold back its answer, so the check is still waiting when the
    // window closes.
    zuvtest::LocalHttpServer server ({ 200, "", true });
    setenv (update::Check::overrideVariable, server.url().toRawUTF8(), 1);
    auto p = standalone();
    update::writeState (p->productDataFolder(), { 0, "", false });
    auto editor = std::make_unique<Editor> (*p);
    EXPECT_TRUE (editor->getUpdateCheck()->isRunning()) << "never checked: it starts on opening";
    editor->checkForUpdatesNow();
    // Waits for the request to arrive; otherwise the editor might close before the check had
    // reached the network.
    ASSERT_TRUE (pumpUntil ([&server] { return server.requestCount() > 0; }, 30000));

    const auto start = juce::Time::getMillisecondCounter();
    editor.reset();
    // Closing must end the check before the stop timeout runs out, not because of it. The unsigned
    // subtraction stays right even if the counter wraps in between.
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, (juce::uint32) update::Check::stopTimeoutMs);
    // The condition is never true, so this pumps messages for the full 300 ms. A late result aimed
    // at the destroyed editor would be delivered here, while the processor still exists.
    pumpUntil ([] { return false; }, 300);
    p.reset();
}

// A Linux user who says YES is sent the Debian package the feed names, with
// the browser opened through the system's opener (a stand-in here that
// writes down what it was given), never the Windows installer.
TEST_F (EditorUpdate, YesOpensThisPlatformsDownloadInTheBrowser)
{
    const auto bin = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("zuv-opener", "");
    ASSERT_TRUE (bin.createDirectory());
    const auto opened = bin.getChildFile ("opened.txt");
    const auto opener = bin.getChildFile ("xdg-open");
    // The script appends its arguments to a file. Line endings are forced to a bare newline,
    // because a carriage return after the interpreter's path would keep the script from starting.
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\necho \"$@\" >> '" + opened.getFullPathName() + "'\n", false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));
    // Copied into a String, since the pointer from getenv may no longer be valid after setenv.
    const juce::String path (std::getenv ("PATH"));
    // The new folder goes first, so its xdg-open is found ahead of an installed one, while the
    // rest of the path still works.
    setenv ("PATH", (bin.getFullPathName() + ":" + path).toRawUTF8(), 1);

    const std::string sum (64, 'c');
    // The Windows entry repeats the installer address and only the Debian one differs, so the
    // address that gets opened shows which entry was used.
    const std::string feed = R"({"zuv":{"version":"99.0.0","page":"https://zorvane.com/zuv",)"
                             R"("installer":"https://zorvane.com/downloads/ZUV-99.0.0-win64-setup.exe","downloads":{)"
                             R"("windows":{"url":"https://zorvane.com/downloads/ZUV-99.0.0-win64-setup.exe","size":9,"sha256":")"
        + sum + R"("},"debian":{"url":"https://zorvane.com/downloads/zuv_99.0.0_amd64.deb","size":8,"sha256":")" + sum
        + R"("}}}})";
    zuvtest::LocalHttpServer server ({ 200, feed, false });
    setenv (update::Check::overrideVariable, server.url().toRawUTF8(), 1);
    auto p = standalone();
    update::writeState (p->productDataFolder(), { 0, "", true });
    Editor editor (*p);
    juce::PopupMenu menu;
    editor.buildSettingsMenu (menu);
    findItem (menu, "Check for updates")->action();
    auto& panel = editor.getUpdatePanel();
    ASSERT_TRUE (pumpUntil ([&panel] { return panel.getMode() == UpdatePanel::available; }, 60000));

    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::returnKey))) << "Return is YES";
    EXPECT_FALSE (panel.isVisible());
    // The opener runs as a process of its own, so its file appears some time after the key press.
    pumpUntil ([&opened] { return opened.existsAsFile(); }, 10000);
    setenv ("PATH", path.toRawUTF8(), 1);
    // trim drops the newline from echo. An exact match also shows that the opener ran once with a
    // single argument, as a second call would have added a line.
    EXPECT_EQ (opened.loadFileAsString().trim(), "https://zorvane.com/downloads/zuv_99.0.0_amd64.deb");
    bin.deleteRecursively();
}
