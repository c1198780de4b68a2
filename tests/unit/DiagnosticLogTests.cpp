/*
 * Tests the diagnostic log against real files under the test app-data folder: line format, change
 * to a second file, pruning of older logs, symbolic links and the life of the freeze watchdog.
 * Most tests use a DiagnosticLog of their own, which takes its folder and file name from the first
 * processorCreated call, and then read the text back from disk. The last test goes through the
 * process-wide instance and real processors instead. File names carry a process id: pidText gives
 * the one for this process, deadPid those of runs that have ended.
 */
#include "core/DiagnosticLog.h"
#include "core/Platform.h"
#include "plugins/zuv/Processor.h"
#include "support/TestAppData.h"

#include <gtest/gtest.h>
#include <regex>

#if ! defined(_WIN32)
#include <unistd.h>
#endif

using zo::core::DiagnosticLog;

namespace
{
juce::String pidText()
{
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

    // The first argument becomes the folder, the product and process id the file name: process
    // 4711 writes acme/diag/First-4711.log.
    const auto file = zuvtest::appDataFolder().getChildFile ("acme/diag/First-" + pidText() + ".log");
    EXPECT_EQ (log.logFile(), file);
    EXPECT_EQ (log.productName(), "First");
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    lines.removeEmptyStrings();
    // Two lines of the log's own and the two logged above; the second processorCreated adds none.
    // An ASSERT, because messages[0] to messages[3] are indexed below.
    ASSERT_EQ (lines.size(), 4);

    // Time to the millisecond, the thread id with optional padding, then the message as the only
    // group. regex_match needs the whole line to fit, so stray text before the time would fail
    // too.
    const std::regex format (R"(\d\d:\d\d:\d\d\.\d\d\d \[t *\d+\] (.*))");
    std::smatch m;
    std::vector<std::string> messages;
    for (const auto& line : lines)
    {
        const auto text = line.toStdString();
        ASSERT_TRUE (std::regex_match (text, m, format)) << text;
        // m points into text, which ends with this pass, so the message is copied out here.
        messages.push_back (m[1]);
    }
    EXPECT_EQ (messages[0], "=== session start ===");
    EXPECT_EQ (messages[1], "watchdog started") << "the first processor starts the freeze watchdog";
    EXPECT_EQ (messages[2], "value 42 of x");
    EXPECT_EQ (messages[3], std::string (511, 'y'));
    // The thread id is right-aligned in five columns.
    EXPECT_NE (lines[0].indexOf ("[t" + juce::String (zo::core::platform::threadId()).paddedLeft (' ', 5) + "]"), -1);

    // The two processorCreated calls at the top make this 2; the watchdog has to end only when the
    // second processorDestroyed brings it to 0.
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
    // Only a change of file ends the loop. With the prefix a line takes a little over 420 bytes,
    // so eight megabytes need roughly 20,000 passes.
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

namespace
{
// Process ids no system hands out (beyond Linux's largest and Windows' use).
juce::String deadPid (int i)
{
    // Pruning spares the log of a process that still runs, so an id that happened to be in use
    // would upset the counts. An i of 7 gives 99999007.
    return juce::String (99999000 + i);
}

juce::File makeLog (const juce::File& folder, const juce::String& name, juce::RelativeTime age)
{
    const auto file = folder.getChildFile (name);
    EXPECT_TRUE (file.replaceWithText ("old"));
    // This has to come after the write, which sets the time to now.
    file.setLastModificationTime (juce::Time::getCurrentTime() - age);
    return file;
}
} // namespace

TEST (DiagnosticLog, OnlyTheNewestOfTheProductsOwnLogsAreKeptWhateverTheirAge)
{
    const auto folder = zuvtest::appDataFolder().getChildFile ("other/diag");
    // Logs left by an earlier run would be counted below.
    folder.deleteRecursively();
    ASSERT_TRUE (folder.createDirectory());
    // A burst of runs within the hour: age is no reason to keep them all.
    for (int i = 0; i < 30; ++i)
        makeLog (folder, "New-" + deadPid (i) + (i % 3 == 0 ? "-2" : "") + ".log", juce::RelativeTime::minutes (60 - i));
    // Not the product's: another product of the maker, the user's own notes,
    // names that only look alike. Old, and they all stay.
    juce::Array<juce::File> foreign;
    // A log's name is the product, a dash, digits, at most one more dash with digits, then .log.
    // New-abc.log has no digits, New-1-2-3.log a number too many, and Newer-12.log no dash after
    // New. At 30 days these are the oldest files here, so they would be the first to go if they
    // were taken for the product's.
    for (const char* name : { "Other-123.log", "notes.log", "Session.LOG", "New-abc.log", "New-1-2-3.log", "New-.log",
                              "New-12.log.bak", "freeze-New-12-345.dmp", "Newer-12.log" })
        foreign.add (makeLog (folder, name, juce::RelativeTime::days (30)));
#if ! defined(_WIN32)
    // A quiet session of a process still running keeps its log.
    const auto running = makeLog (folder, "New-" + juce::String ((int) ::getppid()) + ".log", juce::RelativeTime::days (3));
#endif

    DiagnosticLog log;
    // Creating and destroying one processor is all it takes to have the folder pruned; there is no
    // separate call for it.
    log.processorCreated ("other", "New");
    log.processorDestroyed();

    EXPECT_TRUE (log.logFile().existsAsFile());
    int ours = 0;
    // The wildcard also finds New-abc.log, New-1-2-3.log and New-.log, so isLogOf decides what
    // counts.
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "New-*.log"))
        ours += DiagnosticLog::isLogOf ("New", f.getFileName()) ? 1 : 0;
#if ! defined(_WIN32)
    // Its id is that of the parent process. At three days old it is older than the whole burst, so
    // its age cannot be what kept it.
    EXPECT_TRUE (running.existsAsFile()) << "a running process's log stays";
    EXPECT_EQ (ours, DiagnosticLog::keptLogs + 1) << "the newest ten (the new one among them) and the running one";
#else
    EXPECT_EQ (ours, DiagnosticLog::keptLogs);
#endif
    // The burst gets newer with i: file 0 is 60 minutes old, file 29 only 31. The new log takes
    // one of the ten places, so files 21 to 29 must still be there.
    for (int i = 30 - (DiagnosticLog::keptLogs - 1); i < 30; ++i)
        EXPECT_TRUE (folder.getChildFile ("New-" + deadPid (i) + (i % 3 == 0 ? "-2" : "") + ".log").existsAsFile()) << i;
    for (const auto& f : foreign)
        EXPECT_TRUE (f.existsAsFile()) << f.getFileName() << " is not the product's";
}

TEST (DiagnosticLog, TheProductsLogNames)
{
    struct Case
    {
        const char* name;
        bool ours;
    };
    // Upper and lower case count, in the product name as in the ending. Digits must follow the
    // product's dash directly, which keeps ZUV-Other-1.log out of ZUV's logs.
    const Case cases[] = { { "ZUV-1234.log", true },     { "ZUV-1234-2.log", true },   { "ZUV-1234-2-3.log", false },
                           { "ZUV-.log", false },        { "ZUV-12a.log", false },     { "ZUV-1234.LOG", false },
                           { "zuv-1234.log", false },    { "ZUV-Other-1.log", false }, { "ZUVX-1234.log", false },
                           { "ZUV-1234.log.old", false } };
    for (const auto& c : cases)
        EXPECT_EQ (DiagnosticLog::isLogOf ("ZUV", c.name), c.ours) << c.name;
}

#if ! defined(_WIN32)
TEST (DiagnosticLog, ALinkedLogFolderIsNeverPruned)
{
    const auto elsewhere = zuvtest::appDataFolder().getChildFile ("elsewhere");
    const auto company = zuvtest::appDataFolder().getChildFile ("linkedfolder");
    elsewhere.deleteRecursively();
    company.deleteRecursively();
    ASSERT_TRUE (elsewhere.createDirectory());
    ASSERT_TRUE (company.createDirectory());
    ASSERT_TRUE (elsewhere.createSymbolicLink (company.getChildFile ("diag"), true));
    // Twenty old logs of dead processes are more than keptLogs, so pruning through the link would
    // remove some of them.
    for (int i = 0; i < 20; ++i)
        makeLog (elsewhere, "New-" + deadPid (i) + ".log", juce::RelativeTime::days (30));

    DiagnosticLog log;
    log.processorCreated ("linkedfolder", "New");
    log.processorDestroyed();
    // The pattern takes in only the planted ids, because a log of this process could reach the
    // same folder through the link.
    EXPECT_EQ (elsewhere.findChildFiles (juce::File::findFiles, false, "New-99999*.log").size(), 20);
}
#endif

#if ! defined(_WIN32)
TEST (DiagnosticLog, ALinkInTheLogsPlaceIsNeverFollowed)
{
    const auto folder = zuvtest::appDataFolder().getChildFile ("linked/diag");
    folder.deleteRecursively();
    ASSERT_TRUE (folder.createDirectory());
    const auto victim = zuvtest::appDataFolder().getChildFile ("victim.txt");
    ASSERT_TRUE (victim.replaceWithText ("precious"));
    // The link is created at the argument's path and points to victim. Its name is the one the log
    // picks for this product and process.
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
    // Escaped UTF-8 bytes keep the name independent of the encoding the compiler assumes for the
    // source. As the product name, it ends up in the file name.
    log.processorCreated ("acme", juce::String::fromUTF8 ("J\xc3\xbcrgen \xd0\x96"));
    log.log ("a line");
    EXPECT_TRUE (log.logFile().existsAsFile()) << log.logFile().getFullPathName();
    EXPECT_TRUE (log.logFile().loadFileAsString().contains ("a line"));
    log.processorDestroyed();
}

TEST (DiagnosticLog, HeartbeatsAndEditorCounter)
{
    DiagnosticLog log;
    // A tick of 0 means that no heartbeat has been stamped yet.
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
    // Other tests of this process may have written to the process log before: only what follows counts.
    const auto file = zuvtest::appDataFolder().getChildFile ("zorvane/diag/ZUV-" + pidText() + ".log");
    // A missing file reads as an empty string, so this is 0 when nothing has opened the process
    // log yet.
    const auto before = file.loadFileAsString().length();
    // The failure is used up by the first processor; creating the second one tries the start again
    // and succeeds.
    log.failNextWatchdogStartForTesting();
    std::unique_ptr<zo::plugins::zuv::Processor> first, second;
    EXPECT_NO_THROW (first = std::make_unique<zo::plugins::zuv::Processor>());
    EXPECT_FALSE (log.isWatchdogRunning());
    EXPECT_NO_THROW (second = std::make_unique<zo::plugins::zuv::Processor>());
    EXPECT_TRUE (log.isWatchdogRunning());
    first->prepareToPlay (44100.0, 128);
    second.reset();
    // first is still alive here, yet the watchdog ends with second: a processor whose start failed
    // does not keep it running.
    EXPECT_FALSE (log.isWatchdogRunning());
    first.reset();

    ASSERT_EQ (log.logFile(), file);
    const auto text = file.loadFileAsString().substring (before);
    EXPECT_TRUE (text.contains ("diagnostics off: watchdog thread could not be started"));
    const juce::String ctor ("processor CTOR ZUV v1.2.1");
    // Removing the text shortens the whole by its length for each occurrence, so a difference of
    // two lengths means exactly two constructor lines.
    EXPECT_EQ (text.length() - text.replace (ctor, "").length(), 2 * ctor.length());
    EXPECT_TRUE (text.contains ("prepareToPlay sr=44100 block=128"));
    EXPECT_TRUE (text.contains ("processor DTOR ZUV"));
}
