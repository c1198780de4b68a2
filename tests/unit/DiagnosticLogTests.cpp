/*
 * Drives the diagnostic log through real files in the temporary APPDATA folder and reads them back
 * to check naming, line format, the change to a new file, the clearing out of old logs and the
 * watchdog's life. The tests build a DiagnosticLog of their own, except the last, which reaches
 * the shared instance through two real processors. File names come from company, product and
 * process id, and the id is the same throughout, so each test that writes uses its own company and
 * product pair. Every processorCreated is paired with a processorDestroyed, because live
 * processors keep the watchdog running.
 */
#include "core/DiagnosticLog.h"
#include "core/Platform.h"
#include "plugins/zuv/Processor.h"
#include "support/TestAppData.h"

#include <gtest/gtest.h>
#include <regex>

using zo::core::DiagnosticLog;

namespace
{
juce::String pidText()
{
    // The cast picks one integer constructor of juce::String, whatever integer type processId()
    // returns.
    return juce::String ((juce::uint64) zo::core::platform::processId());
}
} // namespace

TEST (DiagnosticLog, LineFormatAndFileNamedAfterTheFirstProduct)
{
    DiagnosticLog log;
    log.processorCreated ("acme", "First");
    log.processorCreated ("other", "Second"); // a later processor leaves the name alone
    log.log ("value %d of %s", 42, "x");
    log.log ("%s", std::string (2000, 'y').c_str()); // cut to 511 characters

    const auto file = zuvtest::appDataFolder().getChildFile ("acme/diag/First-" + pidText() + ".log");
    EXPECT_EQ (log.logFile(), file);
    EXPECT_EQ (log.productName(), "First");
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    lines.removeEmptyStrings();
    // Two lines come from the first processorCreated and two from the log calls, so the second
    // processor must add none.
    ASSERT_EQ (lines.size(), 4);

    // Time to the millisecond, then the padded thread id; group 1 is the message. "12:34:56.789 [t
    // 123] value 42 of x" gives "value 42 of x".
    const std::regex format (R"(\d\d:\d\d:\d\d\.\d\d\d \[t *\d+\] (.*))");
    std::smatch m;
    std::vector<std::string> messages;
    for (const auto& line : lines)
    {
        const auto text = line.toStdString();
        ASSERT_TRUE (std::regex_match (text, m, format)) << text;
        // The match only points into text, so the message is copied out before text goes at the
        // end of this round.
        messages.push_back (m[1]);
    }
    EXPECT_EQ (messages[0], "=== session start ===");
    EXPECT_EQ (messages[1], "watchdog started") << "the first processor starts the freeze watchdog";
    EXPECT_EQ (messages[2], "value 42 of x");
    EXPECT_EQ (messages[3], std::string (511, 'y'));
    // The thread id is right-aligned in five columns.
    EXPECT_NE (lines[0].indexOf ("[t" + juce::String (zo::core::platform::threadId()).paddedLeft (' ', 5) + "]"), -1);

    EXPECT_EQ (log.liveProcessors.load(), 2);
    EXPECT_TRUE (log.isWatchdogRunning());
    log.processorDestroyed();
    EXPECT_TRUE (log.isWatchdogRunning()) << "runs until the last processor is gone";
    log.processorDestroyed();
    EXPECT_FALSE (log.isWatchdogRunning());
}

TEST (DiagnosticLog, BeyondEightMegabytesTheLinesGoOnInANewFileAndTheFullOneStaysWhole)
{
    DiagnosticLog log;
    log.processorCreated ("acme", "Big");
    const auto first = log.logFile();
    const std::string filler (400, 'z');
    log.log ("the line a freeze report would start with");
    // Ends only when the log changes its path. At about 423 bytes a line, eight megabytes take
    // some twenty thousand rounds.
    while (log.logFile() == first)
        log.log ("%s", filler.c_str());

    EXPECT_EQ (log.logFile(), first.getSiblingFile ("Big-" + pidText() + "-2.log"));
    EXPECT_GT (first.getSize(), DiagnosticLog::maxFileBytes) << "the full file is never cut";
    EXPECT_TRUE (first.loadFileAsString().contains ("the line a freeze report would start with"));
    log.log ("after the change");
    const auto second = log.logFile().loadFileAsString();
    EXPECT_TRUE (second.contains ("=== continued from " + first.getFileName() + " ==="));
    EXPECT_TRUE (second.contains ("after the change"));
    log.processorDestroyed();
}

TEST (DiagnosticLog, OnlyTheNewestLogsAreKept)
{
    const auto folder = zuvtest::appDataFolder().getChildFile ("other/diag");
    // The counts below need a folder holding nothing but this test's files.
    folder.deleteRecursively();
    ASSERT_TRUE (folder.createDirectory());
    const auto now = juce::Time::getCurrentTime();
    for (int i = 0; i < 14; ++i)
    {
        const auto old = folder.getChildFile ("Old-" + juce::String (i) + ".log");
        ASSERT_TRUE (old.replaceWithText ("old"));
        // Ages run from 15 days (Old-0) down to 2 days (Old-13), so none of these was written to
        // within the last day.
        old.setLastModificationTime (now - juce::RelativeTime::days (15 - i)); // Old-13 is the newest
    }
    const auto notALog = folder.getChildFile ("freeze.dmp");
    ASSERT_TRUE (notALog.replaceWithText ("dump"));
    // Quiet but written to today: perhaps a session still running.
    const auto running = folder.getChildFile ("Running-1.log");
    ASSERT_TRUE (running.replaceWithText ("quiet"));
    running.setLastModificationTime (now - juce::RelativeTime::hours (20));

    DiagnosticLog log;
    log.processorCreated ("other", "New");
    log.processorDestroyed();

    EXPECT_TRUE (log.logFile().existsAsFile());
    EXPECT_TRUE (running.existsAsFile()) << "a log written to today stays";
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "Old-*.log"), DiagnosticLog::keptLogs - 2)
        << "the new log and the running one are among the newest ten";
    // With ten logs kept, the new and the running one leave room for eight: i runs from 14 - 8 = 6
    // to 13, and Old-5 is the youngest to go.
    for (int i = 14 - (DiagnosticLog::keptLogs - 2); i < 14; ++i)
        EXPECT_TRUE (folder.getChildFile ("Old-" + juce::String (i) + ".log").existsAsFile()) << i;
    EXPECT_FALSE (folder.getChildFile ("Old-5.log").exists()) << "the oldest go";
    EXPECT_TRUE (notALog.existsAsFile()) << "only logs are removed";
}

#if ! defined(_WIN32)
TEST (DiagnosticLog, ALinkInTheLogsPlaceIsNeverFollowed)
{
    const auto folder = zuvtest::appDataFolder().getChildFile ("linked/diag");
    folder.deleteRecursively();
    ASSERT_TRUE (folder.createDirectory());
    const auto victim = zuvtest::appDataFolder().getChildFile ("victim.txt");
    ASSERT_TRUE (victim.replaceWithText ("precious"));
    // The link sits at exactly the path this process's log would open, so writing through it would
    // change victim.txt.
    ASSERT_TRUE (victim.createSymbolicLink (folder.getChildFile ("Linked-" + pidText() + ".log"), true));

    DiagnosticLog log;
    log.processorCreated ("linked", "Linked");
    log.log ("a line");
    log.processorDestroyed();
    EXPECT_EQ (victim.loadFileAsString(), "precious");
}
#endif

TEST (DiagnosticLog, AFolderNameBeyondAsciiStillGetsItsLog)
{
    // A profile folder such as C:\Users\Jürgen: the path must reach the system as Unicode.
    DiagnosticLog log;
    // Spelling the name as UTF-8 bytes keeps it independent of the source encoding the compiler
    // assumes. It is the product name, so it ends up in the file name.
    log.processorCreated ("acme", juce::String::fromUTF8 ("J\xc3\xbcrgen \xd0\x96"));
    log.log ("a line");
    EXPECT_TRUE (log.logFile().existsAsFile()) << log.logFile().getFullPathName();
    EXPECT_TRUE (log.logFile().loadFileAsString().contains ("a line"));
    log.processorDestroyed();
}

TEST (DiagnosticLog, HeartbeatsAndEditorCounter)
{
    DiagnosticLog log;
    // Zero means no heartbeat yet.
    EXPECT_EQ (log.lastUiTick(), 0u);
    log.stampUi();
    log.stampAudio();
    EXPECT_GT (log.lastUiTick(), 0u);
    EXPECT_GT (log.lastAudioTick(), 0u);
    log.editorOpened(); // no file: the lines are dropped, the counter still counts
    log.editorOpened();
    log.editorClosed();
    EXPECT_EQ (log.openEditors.load(), 1);
}

TEST (DiagnosticLog, TwoProcessorsShareTheProcessLogAndAFailedWatchdogStartIsNotFatal)
{
    auto& log = DiagnosticLog::instance();
    // Makes one start fail: the first processor must still construct, and the second one's start
    // must then succeed.
    log.failNextWatchdogStartForTesting();
    std::unique_ptr<zo::plugins::zuv::Processor> first, second;
    EXPECT_NO_THROW (first = std::make_unique<zo::plugins::zuv::Processor>());
    EXPECT_FALSE (log.isWatchdogRunning());
    EXPECT_NO_THROW (second = std::make_unique<zo::plugins::zuv::Processor>());
    EXPECT_TRUE (log.isWatchdogRunning());
    first->prepareToPlay (44100.0, 128);
    second.reset();
    // The first processor is still alive here, yet the watchdog must stop: one whose watchdog
    // start failed does not keep it running.
    EXPECT_FALSE (log.isWatchdogRunning());
    first.reset();

    const auto file = zuvtest::appDataFolder().getChildFile ("zorvane/diag/ZUV-" + pidText() + ".log");
    ASSERT_EQ (log.logFile(), file);
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("diagnostics off: watchdog thread could not be started"));
    const juce::String ctor ("processor CTOR ZUV v1.2.1");
    // Counts occurrences by the length lost when they are removed: two of 25 characters make 50. A
    // further processor logged to this file would break the count, and the text must follow the
    // product's version.
    EXPECT_EQ (text.length() - text.replace (ctor, "").length(), 2 * ctor.length());
    EXPECT_TRUE (text.contains ("prepareToPlay sr=44100 block=128"));
    EXPECT_TRUE (text.contains ("processor DTOR ZUV"));
}
