/*
 * Checks when the diagnostic log reports a hung message thread and what the report contains. One
 * test feeds times to the decision function alone; the others run a real log with its watchdog and
 * read the file afterwards. Their order matters: delete the old file, set the poll time, create
 * the processor, then stamp a heartbeat and hang, and destroy the processor before the final read
 * so that the watchdog has stopped writing. The hanging tests really sleep for six seconds, just
 * over the limit of five.
 */
#include "core/DiagnosticLog.h"
#include "core/Platform.h"
#include "support/TestAppData.h"

#include <atomic>
#include <csignal>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <thread>

using zo::core::DiagnosticLog;

namespace
{
#if defined(_MSC_VER)
// The report test searches the stack for the function's name, so the compiler must not fold it
// into its caller. MSVC spells this differently from GCC and Clang.
#define ZUV_TEST_NOINLINE __declspec(noinline)
#else
#define ZUV_TEST_NOINLINE __attribute__ ((noinline))
#endif

// Volatile, so the write after the sleep cannot be optimised away; that write keeps the sleep from
// being the function's last act.
volatile int hangsSeen = 0;

// Holds the calling thread like a UI that hangs. Kept out of line: it is the
// frame the report has to name.
ZUV_TEST_NOINLINE void hangMessageThreadFor (std::chrono::milliseconds time)
{
    std::this_thread::sleep_for (time);
    hangsSeen = hangsSeen + 1; // no tail call: this frame stays on the stack
}

// A private log under a name of its own, starting from an empty file.
juce::File freshLogFile (const juce::String& product)
{
    // The path must equal the one the log builds from the same company and product. The process id
    // keeps test programs that run at the same time apart.
    const auto file = zuvtest::appDataFolder().getChildFile (
        "acme/diag/" + product + "-" + juce::String ((juce::uint64) zo::core::platform::processId()) + ".log");
    // Process ids come round again, so an old log of the same name may exist and would upset the
    // counts.
    file.deleteFile();
    return file;
}

int occurrences (const juce::String& text, const juce::String& what)
{
    int count = 0;
    // The search resumes behind each hit, so overlapping hits are not counted: "aa" is found twice
    // in "aaaa".
    for (int at = text.indexOf (what); at >= 0; at = text.indexOf (at + what.length(), what))
        ++count;
    return count;
}

// The frame lines written under "--- Stack Thread <id> ---".
juce::StringArray stackOf (const juce::String& text, unsigned long threadId)
{
    juce::StringArray lines, frames;
    lines.addLines (text);
    const juce::String header = "--- Stack Thread " + juce::String ((juce::uint64) threadId) + " ---";
    int i = 0;
    // Log lines carry a prefix, hence endsWith. Without a matching header i runs to the end, the
    // next loop does not start and the result is empty.
    while (i < lines.size() && ! lines[i].endsWith (header))
        ++i;
    for (++i; i < lines.size(); ++i)
    {
        // Frame lines have four blanks after the prefix. The first line without them ends the
        // stack, which keeps the next thread's frames out.
        const auto message = lines[i].fromFirstOccurrenceOf ("] ", false, false);
        if (! message.startsWith ("    "))
            break;
        frames.add (message);
    }
    return frames;
}
} // namespace

TEST (FreezeWatchdog, DecidesFromEditorsHeartbeatAndLastReport)
{
    // The arguments below are the number of open editors, the last heartbeat, the current time and
    // the last report, with times in milliseconds.
    const std::uint64_t ui = 100000;
    EXPECT_FALSE (DiagnosticLog::shouldReportFreeze (0, ui, ui + 60000, 0)) << "no editor open";
    EXPECT_FALSE (DiagnosticLog::shouldReportFreeze (1, 0, ui + 60000, 0)) << "no heartbeat yet";
    // The limit is strict: an age of 5000 is no freeze yet, 5001 is one.
    EXPECT_FALSE (DiagnosticLog::shouldReportFreeze (1, ui, ui + 5000, 0));
    EXPECT_TRUE (DiagnosticLog::shouldReportFreeze (1, ui, ui + 5001, 0));
    // The pause between reports is strict too: 40000 - 10000 is exactly 30000 and stays quiet, one
    // millisecond more reports again.
    EXPECT_FALSE (DiagnosticLog::shouldReportFreeze (1, ui, ui + 40000, ui + 10000)) << "reported 30 s ago at most";
    EXPECT_TRUE (DiagnosticLog::shouldReportFreeze (1, ui, ui + 40001, ui + 10000));
    // The heartbeat lies 10 ms ahead of the clock value. In unsigned numbers a bare subtraction
    // would wrap to a huge age and look like a freeze.
    EXPECT_FALSE (DiagnosticLog::shouldReportFreeze (1, ui + 10, ui, 0)) << "a beat newer than the clock read";
}

TEST (FreezeWatchdog, ReportsAHungMessageThreadOnceWithItsStack)
{
    // The stack expected in the report is that of the message thread, so the test has to hang that
    // very thread.
    ASSERT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
    const auto file = freshLogFile ("Freeze");

    // Another thread of the process, parked: the report covers it too.
    juce::WaitableEvent release { true }; // manual reset: wakes both threads
    std::atomic<unsigned long> parkedId { 0 };
    std::thread parked ([&] {
        parkedId = zo::core::platform::threadId();
        release.wait();
    });
    // 0 means the thread has not stored its id yet; stackOf() needs the real one later.
    while (parkedId.load() == 0)
        std::this_thread::yield();
#if defined(__linux__)
    // A thread that blocks every signal cannot hand over its stack: it is
    // named as silent and the report goes on.
    std::atomic<unsigned long> deafId { 0 };
    std::thread deaf ([&] {
        sigset_t all;
        sigfillset (&all);
        pthread_sigmask (SIG_BLOCK, &all, nullptr);
        // The id is published after the mask is set, so whoever sees it can rely on the signals
        // being blocked already.
        deafId = zo::core::platform::threadId();
        release.wait();
    });
    while (deafId.load() == 0)
        std::this_thread::yield();
#endif

    DiagnosticLog log;
    // Set before the processor is created, because the watchdog starts with it.
    log.setWatchdogPollMsForTesting (50);
    log.processorCreated ("acme", "Freeze");
    ASSERT_EQ (log.logFile(), file);
    log.editorOpened(); // what the editor shell does when it opens
    log.stampUi();
    // Six seconds pass the 5 s limit but not the 30 s pause. Of the roughly 20 looks in the last
    // second, just one may report.
    hangMessageThreadFor (std::chrono::milliseconds (6000));
    log.editorClosed();
    log.processorDestroyed();
    // Released after the hang, so the parked threads were still waiting when the report was taken.
    release.signal();
    parked.join();
#if defined(__linux__)
    deaf.join();
#endif

    const auto text = file.loadFileAsString();
    EXPECT_EQ (occurrences (text, "!!! FREEZE DETECTED: UI-Thread seit "), 1) << text;
    EXPECT_EQ (occurrences (text, "!!! Freeze-Daten geschrieben"), 1);
    EXPECT_TRUE (text.contains ("ms ohne Herzschlag (Audio vor "));
    EXPECT_TRUE (text.contains (", Editoren 1)"));
    // Cuts out the number between "seit " and the next blank: "UI-Thread seit 5020 ms" gives 5020.
    const auto age = text.fromFirstOccurrenceOf ("UI-Thread seit ", false, false).upToFirstOccurrenceOf (" ", false, false);
    EXPECT_GT (age.getLargeIntValue(), 5000);
#if defined(_WIN32)
    EXPECT_EQ (occurrences (text, "Minidump: "), 1);
    // A real dump: the file named in the log, with the minidump signature.
    const juce::File dump (
        text.fromFirstOccurrenceOf ("Minidump: ", false, false).upToFirstOccurrenceOf ("\n", false, false).trim());
    juce::MemoryBlock dumpData;
    ASSERT_TRUE (dump.loadFileAsData (dumpData)) << dump.getFullPathName();
    EXPECT_GT (dumpData.getSize(), 1024u);
    EXPECT_EQ (std::memcmp (dumpData.getData(), "MDMP", 4), 0);
#else
    EXPECT_EQ (occurrences (text, "no minidump: "), 1);
#endif

    const auto frames = stackOf (text, zo::core::platform::threadId());
    ASSERT_FALSE (frames.isEmpty()) << text;
    const auto stack = frames.joinIntoString ("\n");
    EXPECT_FALSE (stack.contains ("no answer")) << stack;
    EXPECT_TRUE (stack.contains ("hangMessageThreadFor")) << stack;
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileName();
    // Frame lines name the module first, so the test program must follow directly after the four
    // blanks.
    EXPECT_TRUE (stack.contains ("    " + program)) << stack;
#if defined(__linux__)
    // The sleep ends in the C library, so the walk has to cover frames outside the program as
    // well.
    EXPECT_TRUE (stack.contains ("libc.so")) << stack;
#endif
    const auto parkedStack = stackOf (text, parkedId.load()).joinIntoString ("\n");
    EXPECT_TRUE (parkedStack.contains ("juce::WaitableEvent::wait")) << text;
#if defined(__linux__)
    // Compared as a whole: a silent thread gets exactly this line and no frames.
    EXPECT_EQ (stackOf (text, deafId.load()).joinIntoString ("\n"), "    (no answer: stack not available)") << text;
#endif
}

TEST (FreezeWatchdog, NoReportWithoutAnOpenEditor)
{
    const auto file = freshLogFile ("NoEditor");
    DiagnosticLog log;
    log.setWatchdogPollMsForTesting (50);
    log.processorCreated ("acme", "NoEditor");
    // The heartbeat goes stale just as in the hang test, so the missing editor is what keeps the
    // report away.
    log.stampUi();
    hangMessageThreadFor (std::chrono::milliseconds (6000));
    log.processorDestroyed();

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("watchdog started"));
    EXPECT_TRUE (text.contains ("watchdog stopped"));
    EXPECT_FALSE (text.contains ("FREEZE")) << text;
    EXPECT_FALSE (text.contains ("Stack Thread")) << text;
}

TEST (FreezeWatchdog, StopsAtOnceWithTheLastProcessor)
{
    const auto file = freshLogFile ("Stop");
    DiagnosticLog log;
    log.setWatchdogPollMsForTesting (10000); // a stop that waited for the next look would take seconds
    log.processorCreated ("acme", "Stop");
    // Waits up to 200 times 10 ms, about two seconds, so that the stop below meets a watchdog that
    // is really running.
    for (int i = 0; i < 200 && ! file.loadFileAsString().contains ("watchdog started"); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    ASSERT_TRUE (file.loadFileAsString().contains ("watchdog started"));

    const auto before = std::chrono::steady_clock::now();
    log.processorDestroyed();
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_FALSE (log.isWatchdogRunning());
    EXPECT_LT (took, std::chrono::milliseconds (1000));
    EXPECT_TRUE (file.loadFileAsString().contains ("watchdog stopped"));
}
