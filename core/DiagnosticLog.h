#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>
#include <juce_core/juce_core.h>

namespace zo::core
{
// Process-wide diagnostics log: short time-stamped lines about the plug-in's
// life, for support. One file per process under <appdata>/<company>/diag,
// named after the first processor that names it; beyond 8 MiB the lines go
// on in a new file ("-2", "-3"...), so nothing written is ever cut. Of the
// product's own logs in the folder only the newest are kept (and those of
// processes still running); the folder is shared with the maker's other
// products and whatever the user puts there, which stays. Writes never throw;
// a file that cannot be opened (or a link in its place) just drops lines.
class DiagnosticLog
{
public:
    static constexpr long maxFileBytes = 8388608; // a new file beyond 8 MiB
    static constexpr int keptLogs = 10;           // older logs of the product are removed (not a running process's)
    static constexpr int maxMessageChars = 511;
    static constexpr std::uint64_t freezeAfterMs = 5000;     // UI heartbeat older than this: frozen
    static constexpr std::uint64_t reportIntervalMs = 30000; // at most one freeze report per interval
    static constexpr int maxStackFrames = 40;

    // The watchdog's decision: an editor is open, the UI has beaten at least
    // once and not for freezeAfterMs, and the last report is old enough.
    static bool shouldReportFreeze (int openEditorCount, std::uint64_t lastUi, std::uint64_t now,
                                    std::uint64_t lastReport) noexcept;

    // The process-wide instance; created on first use and never destroyed.
    static DiagnosticLog& instance();

    DiagnosticLog() = default; // tests build private instances
    ~DiagnosticLog();

    // printf-style line. Formatting happens into a fixed buffer.
    void log (const char* format, ...)
#if defined(__GNUC__)
        __attribute__ ((format (printf, 2, 3)))
#endif
        ;

    // Heartbeats: single relaxed 64-bit stores, safe on the audio thread.
    void stampAudio() noexcept;
    void stampUi() noexcept;
    std::uint64_t lastAudioTick() const noexcept
    {
        return audioTick.load (std::memory_order_relaxed);
    }
    std::uint64_t lastUiTick() const noexcept
    {
        return uiTick.load (std::memory_order_relaxed);
    }

    std::atomic<int> openEditors { 0 };
    std::atomic<int> liveProcessors { 0 };

    void editorOpened();
    void editorClosed();

    // Called by every processor's constructor and destructor. The first one
    // names the log; the first live one starts the freeze watchdog and the
    // last one stops it. Failures to start it are reported by the exception
    // the standard library raises; callers decide what to do with it.
    void processorCreated (const juce::String& company, const juce::String& product);
    void processorDestroyed();

    // Lines go nowhere, and no log file is made: for a command-line tool run
    // in batches. Called before the first processor names the log.
    void keepOffDisk() noexcept;

    // True for the names this product's logs take: "<product>-<process
    // id>.log" and its later parts "<product>-<process id>-<part>.log".
    static bool isLogOf (const juce::String& product, const juce::String& fileName);

    juce::File logFile() const;
    juce::String productName() const;
    bool isWatchdogRunning() const noexcept
    {
        return watchdogRunning.load();
    }

    // Lets a test make the next watchdog start fail like a system error would.
    void failNextWatchdogStartForTesting() noexcept
    {
        failWatchdogStart = true;
    }
    // How often the watchdog looks (1 s); tests shorten or lengthen it.
    void setWatchdogPollMsForTesting (int ms) noexcept
    {
        watchdogPollMs = ms;
    }

private:
    void nameLocked (const juce::String& companyName, const juce::String& product);
    void writeLineLocked (const char* message);
    void openPartLocked();
    void removeOldLogsLocked();
    void startWatchdog();
    void stopWatchdog();
    void runWatchdog();
    void writeFreezeReport (std::uint64_t now);

    mutable std::mutex logLock;
    juce::String product;
    juce::String company { "Zo Audio" };
    juce::File logPath;
    juce::File diagFolder;
    juce::String baseName; // <product>-<process id>
    int part = 1;
    std::FILE* file = nullptr;
    bool offDisk = false;

    std::atomic<std::uint64_t> uiTick { 0 };
    std::atomic<std::uint64_t> audioTick { 0 };

    std::mutex watchdogLock;
    std::atomic<bool> watchdogRunning { false };
    std::atomic<bool> failWatchdogStart { false };
    std::atomic<int> watchdogPollMs { 1000 };
    std::thread watchdogThread;
    juce::WaitableEvent stopEvent { true }; // manual reset: stays signalled until the next start
};
} // namespace zo::core
