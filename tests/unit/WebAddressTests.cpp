// Addresses handed to the browser or the mail program: only plain ones, and
// never through a command shell.
#include "core/WebAddress.h"
#include "support/TestAppData.h"

#include <gtest/gtest.h>

// Checks three functions of zo::core: one that judges an address by its characters, one that
// splits it into host and port, and one that opens it. The first two run tables of literal
// addresses and print the address when a row fails. The third, built only off Windows, puts a fake
// opener first in PATH for the whole test process, reads the file it leaves behind, and restores
// PATH at the end.
TEST (WebAddress, OnlyPlainAddressCharactersPass)
{
    struct Case
    {
        const char* address;
        bool plain;
    };
    const Case cases[] = {
        { "https://zorvane.com/downloads/zuv-1.3.0.exe", true },
        { "https://zorvane.com/a?b=1&c=(2)#top", true },
        { "https://zorvane.com/zuv%201.3", true },
        { "mailto:support@zorvane.com", true },
        { "https://zorvane.com/dl/$(touch${IFS}PWNED)", false },
        { "https://zorvane.com/dl/`touch PWNED`", false },
        { "https://zorvane.com/dl/\";touch PWNED;\"", false },
        { "https://zorvane.com/dl/';touch PWNED;'", false },
        { "https://zorvane.com/dl/a\\b", false },
        { "https://zorvane.com/dl/a b", false },
        { "https://zorvane.com/dl/a\tb", false },
        { "https://zorvane.com/dl/a\nb", false },
        { "https://zorvane.com/dl/a|b", false },
        { "https://zorvane.com/dl/a<b>", false },
        { "https://zorvane.com/dl/%", false },
        { "https://zorvane.com/dl/%4", false },
        { "https://zorvane.com/dl/%g0", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (zo::core::isPlainAddress (c.address), c.plain) << c.address;
    // The bytes c3 a4 are one letter outside ASCII. It needs fromUTF8, as a juce::String made
    // straight from a char pointer expects plain ASCII.
    EXPECT_FALSE (zo::core::isPlainAddress (juce::String::fromUTF8 ("https://zorvane.com/\xc3\xa4")));
}

TEST (WebAddress, AnAddressSplitsWhereAUrlParserSplitsIt)
{
    struct Case
    {
        const char* address;
        const char* host;
        const char* port;
        bool userInfo;
    };
    const Case cases[] = {
        { "http://127.0.0.1:8080/v.json", "127.0.0.1", "8080", false },
        { "http://127.0.0.1:1@127.0.0.2:8080/v.json", "127.0.0.2", "8080", true },
        { "http://a@b@example.org/", "example.org", "", true }, // the last '@' ends the user information
        { "http://example.org/a@b", "example.org", "", false }, // an '@' in the path is no user information
        { "http://example.org?q=@x", "example.org", "", false },
        { "http://[::1]:8080/v.json", "[::1]", "8080", false },
        { "http://[::1]/v.json", "[::1]", "", false },
        { "HTTP://LocalHost/", "localhost", "", false },
    };
    for (const auto& c : cases)
    {
        const auto parts = zo::core::splitAddress (c.address);
        EXPECT_TRUE (parts.valid) << c.address;
        EXPECT_EQ (parts.host, c.host) << c.address;
        EXPECT_EQ (parts.port, c.port) << c.address;
        EXPECT_EQ (parts.hasUserInfo, c.userInfo) << c.address;
    }
    EXPECT_FALSE (zo::core::splitAddress ("no-scheme/v.json").valid);
    EXPECT_FALSE (zo::core::splitAddress ("http:///v.json").valid);
}

#if ! defined(_WIN32)
TEST (WebAddress, TheOpenerGetsTheAddressAsOneArgumentWithoutAShell)
{
    // A stand-in for xdg-open that writes down what it was given.
    const auto bin = zuvtest::appDataFolder().getChildFile ("fake-bin");
    ASSERT_TRUE (bin.createDirectory());
    const auto record = bin.getChildFile ("opened.txt");
    const auto opener = bin.getChildFile ("xdg-open");
    // The script writes its argument count and first argument to a .part file and then renames it,
    // so opened.txt appears complete and the wait below can't catch it half written.
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record.getFullPathName() + ".part'\nmv '"
                                             + record.getFullPathName() + ".part' '" + record.getFullPathName() + "'\n",
                                         false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));
    const juce::String path (std::getenv ("PATH"));
    // The old PATH stays behind the new folder because the script itself needs to find mv.
    setenv ("PATH", (bin.getFullPathName() + ":" + path).toRawUTF8(), 1);

    const juce::String address ("https://zorvane.com/a?b=1&c=(2);d=*#top");
    EXPECT_TRUE (zo::core::openAddress (address));
    EXPECT_TRUE (zuvtest::pumpUntil ([&] { return record.existsAsFile(); }, 10000));
    EXPECT_EQ (record.loadFileAsString(), "1|" + address) << "one argument, every character as it was";

    // Without this the record of the accepted address would make the last check fail.
    record.deleteFile();
    for (const char* refused :
         { "https://zorvane.com/dl/$(touch${IFS}PWNED)", "file:///etc/passwd", "javascript:alert(1)", "http://zorvane.com/" })
        EXPECT_FALSE (zo::core::openAddress (refused)) << refused;
    // An opener would run as its own process, so it gets time to leave a record before its absence
    // counts.
    zuvtest::pumpMessages (200);
    EXPECT_FALSE (record.exists()) << "nothing refused is started";

    setenv ("PATH", path.toRawUTF8(), 1);
    bin.deleteRecursively();
}
#endif
