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
    ASSERT_EQ (lines.size(), 4);

    const std::regex format (R"(\d\d:\d\d:\d\d\.\d\d\d \[t *\d+\] (.*))");
    std::smatch m;
    std::vector<std::string> messages;
    for (const auto& line : lines)
    {
        const auto text = line.toStdString();
        ASSERT_TRUE (std::regex_match (text, m, format)) << text;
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

TEST (DiagnosticLog, FileStartsAgainEmptyBeyondEightMegabytes)
{
    DiagnosticLog log;
    log.processorCreated ("acme", "Big");
    const auto file = log.logFile();
    const std::string filler (400, 'z');
    while (file.getSize() <= DiagnosticLog::maxFileBytes - 1000)
        log.log ("%s", filler.c_str());
    EXPECT_GT (file.getSize(), DiagnosticLog::maxFileBytes - 1000);

    for (int i = 0; i < 5 && file.getSize() > 4096; ++i)
        log.log ("%s", filler.c_str());
    EXPECT_LT (file.getSize(), 4096) << "the file restarts once it passes 8 MiB";
    log.log ("after the restart");
    EXPECT_TRUE (file.loadFileAsString().contains ("after the restart"));
    log.processorDestroyed();
}

TEST (DiagnosticLog, HeartbeatsAndEditorCounter)
{
    DiagnosticLog log;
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
    log.failNextWatchdogStartForTesting();
    std::unique_ptr<zo::plugins::zuv::Processor> first, second;
    EXPECT_NO_THROW (first = std::make_unique<zo::plugins::zuv::Processor>());
    EXPECT_FALSE (log.isWatchdogRunning());
    EXPECT_NO_THROW (second = std::make_unique<zo::plugins::zuv::Processor>());
    EXPECT_TRUE (log.isWatchdogRunning());
    first->prepareToPlay (44100.0, 128);
    second.reset();
    EXPECT_FALSE (log.isWatchdogRunning());
    first.reset();

    const auto file = zuvtest::appDataFolder().getChildFile ("zorvane/diag/ZUV-" + pidText() + ".log");
    ASSERT_EQ (log.logFile(), file);
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("diagnostics off: watchdog thread could not be started"));
    const juce::String ctor ("processor CTOR ZUV v1.2.1");
    EXPECT_EQ (text.length() - text.replace (ctor, "").length(), 2 * ctor.length());
    EXPECT_TRUE (text.contains ("prepareToPlay sr=44100 block=128"));
    EXPECT_TRUE (text.contains ("processor DTOR ZUV"));
}
