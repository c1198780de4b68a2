// The update check: version rules, the feed, the state file, the daily
// schedule, and whole checks against a local HTTP server.
#include "core/Platform.h"
#include "core/TextBytes.h"
#include "plugins/zuv/update/Check.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "support/LocalHttpServer.h"
#include "support/Environment.h"
#include "support/TestAppData.h"
#include "support/Wine.h"

using namespace zo::plugins::zuv::update;

namespace
{
using zuvtest::pumpUntil;

// The spaces inside " 1.3.0 " are deliberate: tests expect the plain "1.3.0" back, so they cover
// trimming as well. The "other" entry carries a higher version and must be passed over, because
// the tests ask for "zuv".
constexpr const char* newerFeed =
    R"({"other":{"version":"9.9.9"},"zuv":{"version":" 1.3.0 ","page":"https://zorvane.com/zuv","installer":"https://zorvane.com/downloads/zuv-1.3.0.exe"}})";

// Pastes its arguments into the JSON as they are, without escaping. A quote or backslash in one of
// them would change the structure of the feed and not just a value.
std::string feedWith (const std::string& version, const std::string& installer,
                      const std::string& page = "https://www.zorvane.com/zuv")
{
    return R"({"zuv":{"version":")" + version + R"(","page":")" + page + R"(","installer":")" + installer + R"("}})";
}

juce::File freshFolder (const char* name)
{
    // One folder per test process: ctest runs these side by side.
    static const juce::String run = juce::Uuid().toString();
    auto folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("zuv-update-tests-" + run).getChildFile (name);
    folder.deleteRecursively();
    return folder;
}

// Reads the raw bytes, so that line ends are compared exactly as stored. A file that cannot be
// read gives an empty block.
juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}
} // namespace

TEST (UpdateVersion, ParsesNormalisesAndCaps)
{
    struct Case
    {
        const char* text;
        const char* normalised; // "" = invalid
    };
    // The text is trimmed and must then start with a digit, so ".5" and "v1.2.3" are invalid.
    // After that the reading is lenient: a part without leading digits counts as 0 ("1..5" gives
    // 1.0.5, "3.x" gives 3.0.0), missing parts are 0 and a fourth is ignored. Each part is capped
    // at 999999, so 1234567 becomes 999999 instead of overflowing.
    const Case cases[] = {
        { "1.2.1", "1.2.1" },
        { " 1.10.0 ", "1.10.0" },
        { "2", "2.0.0" },
        { "1.2", "1.2.0" },
        { "01.002.3", "1.2.3" },
        { "1.2.3.4", "1.2.3" },
        { "1.2.3-beta", "1.2.3" },
        { "3.x", "3.0.0" },
        { "1..5", "1.0.5" },
        { "v1.2.3", "" },
        { "abc", "" },
        { "", "" },
        { ".5", "" },
        { "-1.0", "" },
        { "1234567.9999999.5", "999999.999999.5" },
        { "99999999999999999999999999", "999999.0.0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Version::parse (c.text).toString(), juce::String (c.normalised)) << c.text;
}

TEST (UpdateVersion, NewerComparesMajorMinorPatchAsNumbers)
{
    struct Case
    {
        const char *a, *b;
        bool newer;
    };
    // Compared as text, "1.10.0" would sort below "1.9.9"; as numbers 10 beats 9. An unreadable
    // version is never the newer one, but 0.0.1 is newer than it. The cap shows in the last row:
    // 1000000 is read as 999999.0.0, which is below 999999.9.9.
    const Case cases[] = {
        { "1.10.0", "1.9.9", true }, { "2", "1.9.9", true },     { "1.2.1", "1.2.1", false },
        { "1.2.0", "1.2.1", false }, { "1.2.2", "1.2.1", true }, { "0.0.1", "garbage", true },
        { "a1.3", "1.2.1", false },  { "", "", false },          { "1000000", "999999.9.9", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isNewer (c.a, c.b), c.newer) << c.a << " vs " << c.b;
}

TEST (UpdateFeed, AddressesMustBeHttpsOnTheMakersSite)
{
    struct Case
    {
        const char* address;
        bool ok;
    };
    // The host must be followed directly by a slash. That is why the bare host fails, and why a
    // longer host name or an "@" after the maker's name does not pass as the maker's site. A
    // percent sign needs a proper escape: "%20" is accepted, "%zz" is not.
    const Case cases[] = {
        { "https://zorvane.com/downloads/zuv.exe", true },
        { "https://www.zorvane.com/zuv", true },
        { "http://zorvane.com/zuv", false },
        { "https://zorvane.com", false },
        { "https://zorvane.com.evil.net/zuv", false },
        { "https://zorvane.com@evil.net/zuv", false },
        { "https://evil.net/zorvane.com/", false },
        { "https://zorvane.com/a b", false },
        { "https://zorvane.com/\nx", false },
        // Characters a shell or a command line would give meaning to.
        { "https://zorvane.com/dl/$(touch${IFS}PWNED)", false },
        { "https://zorvane.com/dl/`id`", false },
        { "https://zorvane.com/dl/a\"b", false },
        { "https://zorvane.com/dl/a'b", false },
        { "https://zorvane.com/dl/a\\b", false },
        { "https://zorvane.com/dl/%zz", false },
        { "https://zorvane.com/dl/\xc3\xa4", false },
        { "https://zorvane.com/dl/zuv%201.3.exe?x=1&y=(2)#top", true },
        { "file:///zorvane.com/", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isOnMakerSite (c.address), c.ok) << c.address;
}

// The feed's rules, read as the Windows build reads them (an older feed's
// installer is its download there).
TEST (UpdateFeed, ParsesOnlyAWellFormedReleaseOnTheMakersSite)
{
    const auto parseRelease = [] (const juce::String& body, const char* member) {
        return zo::plugins::zuv::update::parseRelease (body, member, "windows");
    };
    const auto good = parseRelease (newerFeed, "zuv");
    EXPECT_EQ (good.version, "1.3.0");
    EXPECT_EQ (good.installer, "https://zorvane.com/downloads/zuv-1.3.0.exe");
    EXPECT_EQ (good.page, "https://zorvane.com/zuv");
    EXPECT_EQ (outcomeFor (good, "1.2.1"), Outcome::newerAvailable);
    EXPECT_EQ (outcomeFor (good, "1.3.0"), Outcome::upToDate);

    const auto offSitePage = parseRelease (feedWith ("2", "https://zorvane.com/x.exe", "https://evil.net/"), "zuv");
    EXPECT_EQ (offSitePage.version, "2.0.0");
    EXPECT_TRUE (offSitePage.page.isEmpty()) << "a page elsewhere is dropped, the release stays";

    std::string nested (300, '[');
    nested += std::string (300, ']');
    std::string deepButValid = R"({"zuv":{"version":"2","installer":"https://zorvane.com/x","junk":)" + std::string (255, '[')
        + std::string (255, ']') + "}}";
    const std::string invalidUtf8 =
        std::string (R"({"zuv":{"version":"1.4.0","installer":"https://zorvane.com/x","page":")") + "\xff\xfe\xc3" + R"("}})";

    struct Case
    {
        const char* what;
        std::string body;
    };
    const Case empty[] = {
        { "nothing", "" },
        { "not JSON", "<html>hello</html>" },
        { "an array", R"([{"zuv":{}}])" },
        { "300 nested brackets", nested },
        { "more than 256 brackets in all", deepButValid },
        { "a number too long for 64 bits",
          R"({"zuv":{"version":"2","installer":"https://zorvane.com/x","n":6666666666666666666}})" },
        { "an exponent too long for 32 bits",
          R"({"zuv":{"version":"2","installer":"https://zorvane.com/x","n":0e14444444444}})" },
        { "no member", R"({"zux":{"version":"2","installer":"https://zorvane.com/x"}})" },
        { "member not an object", R"({"zuv":"2.0.0"})" },
        { "version starts with a letter", feedWith ("v2.0.0", "https://zorvane.com/x") },
        { "version missing", R"({"zuv":{"installer":"https://zorvane.com/x"}})" },
        { "installer on another site", feedWith ("9.0.0", "https://evil.net/zuv.exe") },
        { "installer over http", feedWith ("9.0.0", "http://zorvane.com/zuv.exe") },
        { "installer missing", R"({"zuv":{"version":"9"}})" },
        { "truncated", std::string (newerFeed).substr (0, 60) },
    };
    for (const auto& c : empty)
    {
        const auto text = zo::core::textFromBytes (c.body.data(), c.body.size());
        const auto release = parseRelease (text, "zuv");
        EXPECT_TRUE (release.isEmpty()) << c.what;
        EXPECT_EQ (outcomeFor (release, "1.2.1"), Outcome::failed) << c.what;
    }

    const auto text = zo::core::textFromBytes (invalidUtf8.data(), invalidUtf8.size());
    const auto broken = parseRelease (text, "zuv");
    EXPECT_EQ (broken.version, "1.4.0") << "broken bytes are replaced, the rest still reads";
    EXPECT_TRUE (broken.page.isEmpty());
}

// Each platform is offered what installs there, with its size and checksum;
// where the feed names nothing for it, the release's page.
TEST (UpdateFeed, EachPlatformIsOfferedItsOwnDownloadOrTheReleasesPage)
{
    const std::string exeSum (64, 'e'), debSum (64, 'd');
    const auto feed = [&] (const std::string& downloads, const std::string& page = R"("page":"https://zorvane.com/zuv",)") {
        return R"({"zuv":{"version":"1.3.0",)" + page
            + R"("installer":"https://zorvane.com/downloads/ZUV-1.3.0-win64-setup.exe","downloads":{)" + downloads + "}}}";
    };
    const auto exe = R"("windows":{"url":"https://zorvane.com/downloads/ZUV-1.3.0-win64-setup.exe","size":4200000,"sha256":")"
        + exeSum + R"("})";
    const auto deb =
        R"("debian":{"url":"https://zorvane.com/downloads/zuv_1.3.0_amd64.deb","size":3100000,"sha256":")" + debSum + R"("})";

    const auto both = feed (exe + "," + deb);
    const auto onLinux = parseRelease (both, "zuv", "debian");
    EXPECT_EQ (onLinux.addressToOpen(), "https://zorvane.com/downloads/zuv_1.3.0_amd64.deb");
    EXPECT_EQ (onLinux.download.size, 3100000);
    EXPECT_EQ (onLinux.download.sha256, juce::String (debSum));
    const auto onWindows = parseRelease (both, "zuv", "windows");
    EXPECT_EQ (onWindows.addressToOpen(), "https://zorvane.com/downloads/ZUV-1.3.0-win64-setup.exe");
    EXPECT_EQ (onWindows.download.sha256, juce::String (exeSum));
    EXPECT_EQ (parseRelease (both, "zuv").download.address,
               platformKey() == juce::String ("windows") ? onWindows.download.address : onLinux.download.address)
        << "the build's own platform by default";

    // Nothing for Linux: the release's page, never the Windows installer; and no page either: nothing to offer.
    EXPECT_EQ (parseRelease (feed (exe), "zuv", "debian").addressToOpen(), "https://zorvane.com/zuv");
    EXPECT_TRUE (parseRelease (feed (exe, ""), "zuv", "debian").isEmpty());
    EXPECT_EQ (outcomeFor (parseRelease (feed (exe, ""), "zuv", "debian"), "1.2.1"), Outcome::failed);

    // One bad entry means a damaged or forged feed: refused whole.
    for (const auto& bad : std::vector<std::string> {
             R"("debian":{"url":"https://evil.net/zuv.deb","size":3100000,"sha256":")" + debSum + R"("})",
             R"("debian":{"url":"https://zorvane.com/zuv.deb","sha256":")" + debSum + R"("})",
             R"("debian":{"url":"https://zorvane.com/zuv.deb","size":-1,"sha256":")" + debSum + R"("})",
             R"("debian":{"url":"https://zorvane.com/zuv.deb","size":"3100000","sha256":")" + debSum + R"("})",
             std::string (R"("debian":{"url":"https://zorvane.com/zuv.deb","size":3100000,"sha256":"abc"})"),
             R"("debian":{"url":"https://zorvane.com/zuv.deb","size":3100000,"sha256":")" + std::string (64, 'g') + R"("})",
             std::string (R"("debian":"https://zorvane.com/zuv.deb")"),
         })
        for (const char* platform : { "debian", "windows" })
            EXPECT_TRUE (parseRelease (feed (exe + "," + bad), "zuv", platform).isEmpty()) << platform << ": " << bad;
}

TEST (UpdateState, ReadsAnyOrderAndSurvivesHostileFiles)
{
    struct Case
    {
        const char* what;
        std::string text;
        UpdateState expected;
    };
    // Each key falls back on its own, so one bad value does not spoil the others. A number that is
    // too large stops at INT64_MAX, and any non-zero dontAsk counts as true, hence -7, while "yes"
    // is no number and counts as false. Over-long bytes before a key become extra characters of
    // its name, so that line is an unknown key and lastCheck stays 0.
    const Case cases[] = {
        { "written form", "lastCheck=1700000000\r\nlastSeen=1.3.0\r\ndontAsk=1\r\n", { 1700000000, "1.3.0", true } },
        { "any order, blanks, unknown keys",
          " dontAsk = 0 \nfoo=bar\nnoequals\n lastSeen = 2 \nlastCheck= 42 ",
          { 42, "2.0.0", false } },
        { "not numbers", "lastCheck=soon\nlastSeen=latest\ndontAsk=yes", { 0, "", false } },
        { "absurd numbers",
          "lastCheck=999999999999999999999999999\nlastSeen=99999999.1\ndontAsk=-7",
          { INT64_MAX, "999999.1.0", true } },
        { "negative time", "lastCheck=-5", { -5, "", false } },
        { "key without value", "lastCheck=\nlastSeen=\ndontAsk=", {} },
        { "binary",
          std::string (1, '\0')
              + "\xff\xfe\n"
                "lastCheck=12\n\x80\x81=\x01\n"
              + std::string (3, '\0'),
          { 12, "", false } },
        { "over-long UTF-8 around the keys",
          "\xc0\x93lastCheck=9\nlastSeen=\xe0\x80\x80"
          "1\n\xc0\x93=\xc0\x93",
          { 0, "", false } },
        { "over-long UTF-8 after a valid line", "lastCheck=9\ndontAsk=\xc1\xbf", { 9, "", false } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (parseState (zo::core::textFromBytes (c.text.data(), c.text.size())), c.expected) << c.what;
}

TEST (UpdateState, FileIsWrittenWithCrLfThroughATemporaryFileAndReadBack)
{
    const auto folder = freshFolder ("state");
    EXPECT_EQ (readState (folder), UpdateState()) << "no file: never checked";

    const UpdateState state { 1700000123, "1.3.0", true };
    // freshFolder only hands out a path, so this write has to create the folder before the file.
    ASSERT_TRUE (writeState (folder, state)) << "creates the folder";
    const auto bytes = fileBytes (folder.getChildFile ("update.txt"));
    EXPECT_EQ (bytes.toString(), "lastCheck=1700000123\r\nlastSeen=1.3.0\r\ndontAsk=1\r\n");
    EXPECT_EQ (readState (folder), state);
    // Counted twice because a leftover temporary file could be hidden: the first count leaves
    // hidden files out, the second includes them. Both must find update.txt alone.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << "no temporary file left";

    // A huge file is read only at its start; a folder in its place reads as nothing.
    juce::MemoryBlock huge;
    // The lengths leave out the terminating zero, so no zero bytes get into the file. The 4096
    // filler lines of 65 bytes put 266240 bytes between the two keys: dontAsk at the front must be
    // read, and lastCheck at the far end must not, so it stays 0.
    huge.append ("dontAsk=1\n", 10);
    for (int i = 0; i < 4096; ++i)
        huge.append ("x=0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcd\n", 65);
    huge.append ("lastCheck=5\n", 12);
    ASSERT_TRUE (folder.getChildFile ("update.txt").replaceWithData (huge.getData(), huge.getSize()));
    EXPECT_EQ (readState (folder), (UpdateState { 0, "", true }));

    folder.getChildFile ("update.txt").deleteFile();
    folder.getChildFile ("update.txt").createDirectory();
    // The file inside matters: JUCE can delete an empty folder like a file, which could make room
    // for the write that has to fail below.
    folder.getChildFile ("update.txt").getChildFile ("keep").replaceWithText ("x");
    EXPECT_EQ (readState (folder), UpdateState());
    EXPECT_FALSE (writeState (folder, state)) << "a folder in the file's place cannot be replaced";
    folder.getParentDirectory().deleteRecursively();
}

TEST (UpdateSchedule, AtMostOnceADayAndNeverWhileDoNotAsk)
{
    // The time is passed in as an argument, so the limits can be tested to the second without
    // waiting or touching the clock.
    constexpr juce::int64 now = 1800000000, hour = 3600;
    struct Case
    {
        const char* what;
        UpdateState state;
        juce::int64 fallback;
        bool due;
    };
    // The fallback is the time of a check that could not be written to the file. A recent one
    // holds the next check back even when the stored time is 25 hours old. Times in the future
    // count as due, so a clock that was once set ahead cannot stop the checks for good. The
    // do-not-ask flag outranks everything, even a state that was never checked.
    const Case cases[] = {
        { "never checked", {}, 0, true },
        { "1 h ago", { now - hour, "", false }, 0, false },
        { "just under a day", { now - 86399, "", false }, 0, false },
        { "exactly a day", { now - 86400, "", false }, 0, true },
        { "25 h ago", { now - 25 * hour, "", false }, 0, true },
        { "in the future", { now + hour, "", false }, 0, true },
        { "negative", { -hour, "", false }, 0, true },
        { "do not ask", { 0, "", true }, 0, false },
        { "do not ask, long ago", { now - 30 * 86400, "", true }, 0, false },
        { "unwritten check 1 h ago", { now - 25 * hour, "", false }, now - hour, false },
        { "unwritten check 25 h ago", {}, now - 25 * hour, true },
        { "unwritten check in the future", {}, now + hour, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isCheckDue (c.state, c.fallback, now), c.due) << c.what;
}

// Runs whole checks with a state folder of their own. makeCheck points a Check at a given address
// and routes its result into outcome and release; runAgainst adds a local server and waits for
// that result. The members have no lock, so the callback must arrive on the thread that polls
// them. Values that Check keeps for the whole process, and the environment variable, are reset
// around each test, since they would otherwise carry over into the next one.
struct UpdateCheck : ::testing::Test
{
    juce::File folder = freshFolder ("check");
    // Empty until a result arrives, which is what the waiting loops test for. A test that runs
    // several checks must reset it before each one.
    std::optional<Outcome> outcome;
    Release release;

    void SetUp() override { Check::resetProcessWideValues(); }
    void TearDown() override
    {
        unsetenv (Check::overrideVariable);
        Check::resetProcessWideValues();
        folder.getParentDirectory().deleteRecursively();
    }

    // Sets the variable before building the Check, so it is in place whenever the Check reads it.
    // The last constructor argument permits the override. The callback captures the fixture, so
    // the returned check must not outlive it.
    std::unique_ptr<Check> makeCheck (const juce::String& url)
    {
        setenv (Check::overrideVariable, url.toRawUTF8(), 1);
        auto check = std::make_unique<Check> (folder, "1.2.1", true);
        check->onResult = [this] (Outcome o, const Release& r) {
            outcome = o;
            release = r;
        };
        return check;
    }

    // Runs one check against a server answering this way.
    Outcome runAgainst (zuvtest::LocalHttpServer::Answer answer)
    {
        // Declared before the check, so it is destroyed after it: the check never loses its server
        // while it is still shutting down.
        zuvtest::LocalHttpServer server (std::move (answer));
        EXPECT_TRUE (server.isListening());
        auto check = makeCheck (server.url());
        check->start();
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
        // After a time-out the function still returns failed, but the test is already marked as
        // failing, so a missing result cannot pass for an expected failure.
        EXPECT_TRUE (pumpUntil ([this] { return outcome.has_value(); }, 60000));
        lastRequest = server.lastRequest();
        return outcome.value_or (Outcome::failed);
    }

    // The last request as the server received it, with request line and headers. It is copied out
    // in runAgainst because the server is gone when that returns.
    std::string lastRequest;
};

TEST_F (UpdateCheck, FeedAddressOverrideOnlyWhenAllowedAndSafe)
{
    const juce::String standard = "https://zorvane.com/downloads/versions.json";
    struct Case
    {
        const char* variable; // null = unset
        bool allowed;
        const char* expected;
    };
    const Case cases[] = {
        { nullptr, true, nullptr },
        { "http://127.0.0.1:8080/v.json", false, nullptr },
        { " http://127.0.0.1:8080/v.json ", true, "http://127.0.0.1:8080/v.json" },
        { "http://localhost/v.json", true, "http://localhost/v.json" },
        { "https://example.org/v.json", true, "https://example.org/v.json" },
        { "http://example.org/v.json", true, nullptr },
        { "http://127.0.0.1.evil.net/v.json", true, nullptr },
        { "ftp://127.0.0.1/v.json", true, nullptr },
        { "   ", true, nullptr },
        // A URL parser reads these as user information and goes to the host after the '@'.
        { "http://127.0.0.1:1@127.0.0.2:8080/v.json", true, nullptr },
        { "http://localhost@example.org/v.json", true, nullptr },
        { "https://user:secret@example.org/v.json", true, nullptr },
        { "http://127.0.0.1:99999/v.json", true, nullptr },
        { "http://127.0.0.1:8080?x=/v.json", true, "http://127.0.0.1:8080?x=/v.json" },
    };
    for (const auto& c : cases)
    {
        if (c.variable != nullptr)
            setenv (Check::overrideVariable, c.variable, 1);
        else
            unsetenv (Check::overrideVariable);
        const Check check (folder, "1.2.1", c.allowed);
        EXPECT_EQ (check.feedUrl(), c.expected != nullptr ? juce::String (c.expected) : standard)
            << (c.variable ? c.variable : "-");
    }
}

TEST_F (UpdateCheck, RedirectsLeadOnlyToTheMakersSiteOrTheSameServer)
{
    struct Case
    {
        const char* from;
        const char* to;
        bool followed;
    };
    const Case cases[] = {
        { "https://zorvane.com/downloads/versions.json", "https://www.zorvane.com/downloads/versions.json", true },
        { "https://zorvane.com/downloads/versions.json", "https://evil.net/versions.json", false },
        { "https://zorvane.com/downloads/versions.json", "http://zorvane.com/versions.json", false },
        { "http://127.0.0.1:8080/v.json", "http://127.0.0.1:8080/w.json", true },
        { "http://127.0.0.1:8080/v.json", "http://127.0.0.1:8081/v.json", false },
        { "http://127.0.0.1:8080/v.json", "http://127.0.0.1:80801/v.json", false },
        { "http://127.0.0.1:8080/v.json", "http://localhost:8080/v.json", false },
        { "http://127.0.0.1:8080/v.json", "http://127.0.0.1:8080/$(id)", false },
        { "http://127.0.0.1:8080/v.json", "http://127.0.0.1:8080@127.0.0.2:8080/v.json", false },
        { "http://127.0.0.1:8080@127.0.0.2:8080/v.json", "http://127.0.0.1:8080@127.0.0.2:8080/w.json", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Check::isAllowedRedirect (c.from, c.to), c.followed) << c.from << " -> " << c.to;
}

TEST_F (UpdateCheck, ARedirectToAnotherServerIsNotFollowed)
{
    // This server offers a perfectly good newer release, so following the redirect would give
    // newerAvailable and not failed.
    zuvtest::LocalHttpServer elsewhere ({ 200, newerFeed, false });
    ASSERT_TRUE (elsewhere.isListening());
    EXPECT_EQ (runAgainst ({ 302, "", false, elsewhere.url().toStdString() }), Outcome::failed);
    EXPECT_EQ (elsewhere.requestCount(), 0) << "the other server is never asked";
    EXPECT_EQ (readState (folder).lastSeen, "") << "and nothing it could say is stored";
}

TEST_F (UpdateCheck, NewerReleaseIsReportedAndRemembered)
{
    const auto before = Check::nowSeconds();
    EXPECT_EQ (runAgainst ({ 200, newerFeed, false }), Outcome::newerAvailable);
    EXPECT_EQ (release.version, "1.3.0");
    EXPECT_EQ (release.installer, "https://zorvane.com/downloads/zuv-1.3.0.exe");
    EXPECT_EQ (release.addressToOpen(), platformKey() == juce::String ("windows") ? release.installer : release.page);
    EXPECT_NE (lastRequest.find ("GET /versions.json"), std::string::npos) << lastRequest;
    // The system it really runs on (a Linux build says so).
    const auto agent = std::string ("User-Agent: ZUV/1.2.1 (zorvane.com; ") + zo::core::platform::systemName() + ")";
    EXPECT_NE (lastRequest.find (agent), std::string::npos) << lastRequest;

    const auto stored = readState (folder);
    EXPECT_EQ (stored.lastSeen, "1.3.0");
    EXPECT_GE (stored.lastCheck, before);
    EXPECT_LE (stored.lastCheck, Check::nowSeconds());

    const Check reopened (folder, "1.2.1", false);
    EXPECT_EQ (reopened.getLastSeen(), "1.3.0");
    EXPECT_FALSE (reopened.getDontAsk());
}

TEST_F (UpdateCheck, EqualVersionIsUpToDate)
{
    EXPECT_EQ (runAgainst ({ 200, feedWith ("1.2.1", "https://zorvane.com/zuv.exe"), false }), Outcome::upToDate);
    // The version seen is stored even when it is not newer than the running one.
    EXPECT_EQ (readState (folder).lastSeen, "1.2.1");
}

TEST_F (UpdateCheck, UnusableAnswersFailButCountAsTheDaysCheck)
{
    struct Case
    {
        const char* what;
        zuvtest::LocalHttpServer::Answer answer;
    };
    // Valid JSON with a higher version and a good installer; only the 100000 characters of padding
    // can make it fail.
    std::string oversized = R"({"zuv":{"version":"9.0.0","installer":"https://zorvane.com/x"},"pad":")";
    oversized += std::string (100000, 'a') + "\"}";
    const Case cases[] = {
        { "installer on another site", { 200, feedWith ("9.0.0", "https://evil.net/zuv.exe"), false } },
        { "version with a letter", { 200, feedWith ("x9", "https://zorvane.com/zuv.exe"), false } },
        { "404", { 404, newerFeed, false } },
        { "oversized body", { 200, oversized, false } },
        { "empty body", { 200, "", false } },
    };
    for (const auto& c : cases)
    {
        // Without this reset the wait would end at once on the previous round's outcome. The
        // folder is deleted for the same reason: the state read below must come from this round.
        outcome.reset();
        folder.deleteRecursively();
        EXPECT_EQ (runAgainst (c.answer), Outcome::failed) << c.what;
        EXPECT_TRUE (release.isEmpty()) << c.what;
        const auto stored = readState (folder);
        // The server did answer, so the time is stored although the answer was useless, and the
        // schedule waits a day before asking again.
        EXPECT_GT (stored.lastCheck, 0) << c.what;
        EXPECT_EQ (stored.lastSeen, "") << c.what;
    }
}

TEST_F (UpdateCheck, NoServerFailsWithoutTouchingTheState)
{
    juce::String url;
    {
        // Opened only to obtain a local address that is then closed again, so that the connection
        // itself fails. Unlike a useless answer, this must leave the state file unwritten, so the
        // attempt does not use up the day's check.
        zuvtest::LocalHttpServer closed ({});
        url = closed.url();
    }
    auto check = makeCheck (url);
    check->start();
    ASSERT_TRUE (pumpUntil ([this] { return outcome.has_value(); }, 60000));
    EXPECT_EQ (*outcome, Outcome::failed);
    EXPECT_FALSE (folder.getChildFile ("update.txt").exists());
}

// Wine's WinINet keeps waiting on a server that accepts and never answers
// (no answer within 60 s, whatever receive time-out the session has), and
// closing the request handle does not end the blocked call at once.
constexpr const char* wineWaitsOnSilentServers = "Wine's WinINet ignores the receive time-out and a closed request";

TEST_F (UpdateCheck, SlowServerIsGivenUp)
{
    if (zuvtest::runningUnderWine())
        GTEST_SKIP() << wineWaitsOnSilentServers;
    // The check has to give up by itself within the 60 seconds runAgainst waits; running into that
    // limit would fail the test even though the returned outcome is the same.
    EXPECT_EQ (runAgainst ({ 200, "", true }), Outcome::failed);
}

TEST_F (UpdateCheck, DestroyingDuringASlowRequestReturnsAndDeliversNothing)
{
    if (zuvtest::runningUnderWine())
        GTEST_SKIP() << wineWaitsOnSilentServers;
    zuvtest::LocalHttpServer server ({ 200, "", true });
    // Shared with the callback, so a result that came too late would still count into live memory
    // and show up as a failed expectation, not as a crash.
    auto results = std::make_shared<std::atomic<int>> (0);
    auto check = makeCheck (server.url());
    check->onResult = [results] (Outcome, const Release&) { ++*results; };
    check->start();
    // Waits until the server has seen the request, so that the check is destroyed in the middle of
    // it and not before it was sent.
    ASSERT_TRUE (pumpUntil ([&server] { return server.requestCount() > 0; }, 30000));

    const auto start = juce::Time::getMillisecondCounter();
    check.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, (juce::uint32) Check::stopTimeoutMs);
    // The condition is never true, so this simply handles messages for 300 ms and gives a wrongly
    // queued result the chance to arrive.
    pumpUntil ([] { return false; }, 300);
    EXPECT_EQ (results->load(), 0);
}

TEST_F (UpdateCheck, DestroyingRightAfterStartNeverCrashes)
{
    zuvtest::LocalHttpServer server ({ 200, newerFeed, false });
    auto results = std::make_shared<std::atomic<int>> (0);
    for (int i = 0; i < 20; ++i)
    {
        auto check = makeCheck (server.url());
        check->onResult = [results] (Outcome, const Release&) { ++*results; };
        check->start();
        // Sleeps 0 to 4 ms in turn, so the 20 checks are destroyed at different stages of their
        // work. Nothing handles messages inside the loop; any result still queued is delivered
        // only by the wait below, when its check is already gone.
        juce::Thread::sleep (i % 5);
    }
    pumpUntil ([] { return false; }, 200);
    EXPECT_EQ (results->load(), 0) << "a result never outlives its check";
}

TEST_F (UpdateCheck, DoNotAskIsStoredOrKeptForTheProcessWhenTheFileCannotBeWritten)
{
    {
        // In its own scope, so the check is gone before the file is read. With the file written,
        // the process-wide value stays at -1, meaning no override.
        Check check (folder, "1.2.1", false);
        check.setDontAsk (true);
        EXPECT_TRUE (check.getDontAsk());
    }
    EXPECT_TRUE (readState (folder).dontAsk);
    EXPECT_EQ (Check::dontAskOverride(), -1);

    // A file where the folder should be: nothing can be written there.
    const auto blocked = folder.getSiblingFile ("blocked");
    // A plain file cannot contain the "ZUV" folder, so writing the state must fail and the flag
    // has to be kept in the process instead, where 1 means do not ask.
    ASSERT_TRUE (blocked.replaceWithText ("x"));
    {
        Check check (blocked.getChildFile ("ZUV"), "1.2.1", false);
        check.setDontAsk (true);
        EXPECT_TRUE (check.getDontAsk());
    }
    EXPECT_EQ (Check::dontAskOverride(), 1);
    EXPECT_TRUE (Check (blocked.getChildFile ("ZUV"), "1.2.1", false).getDontAsk()) << "the process remembers";
    // This folder was never written to, so the flag can only come from the process-wide value.
    // TearDown clears it again for the next test.
    EXPECT_TRUE (Check (folder.getSiblingFile ("other"), "1.2.1", false).getDontAsk()) << "for every instance";
}

TEST_F (UpdateCheck, ManualCheckRunsWhileDoNotAskAndTheScheduleSkipsIt)
{
    // With a last check of 0 the schedule would be due, so the flag alone must be what holds it
    // back.
    ASSERT_TRUE (writeState (folder, { 0, "", true }));
    zuvtest::LocalHttpServer server ({ 200, newerFeed, false });
    auto check = makeCheck (server.url());
    EXPECT_FALSE (check->startIfDue (Check::nowSeconds()));
    // Gives a request that was wrongly started time to reach the server before the count is read.
    pumpUntil ([] { return false; }, 100);
    EXPECT_EQ (server.requestCount(), 0);

    check->start();
    ASSERT_TRUE (pumpUntil ([this] { return outcome.has_value(); }, 60000));
    EXPECT_EQ (*outcome, Outcome::newerAvailable);
    EXPECT_TRUE (check->getDontAsk());
    // The result rewrites the state file with the new time and version, so the flag has to be
    // carried over into it or the user's choice would be lost.
    EXPECT_TRUE (readState (folder).dontAsk) << "a check keeps the flag in the file";
}
