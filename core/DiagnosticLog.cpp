#include "core/DiagnosticLog.h"

#include "core/DataFolders.h"
#include "core/Platform.h"

#include <cstdarg>
#include <system_error>

namespace zo::core
{
DiagnosticLog& DiagnosticLog::instance()
{
    // Deliberately leaked: processors in other static objects may log during shutdown.
    static DiagnosticLog* const shared = new DiagnosticLog();
    return *shared;
}

DiagnosticLog::~DiagnosticLog()
{
    {
        std::lock_guard<std::mutex> guard (watchdogLock);
        if (watchdogRunning.load())
            stopWatchdog();
    }
    if (file != nullptr)
        std::fclose (file);
}

void DiagnosticLog::log (const char* format, ...)
{
    char message[maxMessageChars + 1];
    va_list args;
    va_start (args, format);
    std::vsnprintf (message, sizeof (message), format, args);
    va_end (args);

    std::lock_guard<std::mutex> guard (logLock);
    writeLineLocked (message);
}

void DiagnosticLog::stampAudio() noexcept { audioTick.store (platform::tickCountMs(), std::memory_order_relaxed); }
void DiagnosticLog::stampUi() noexcept { uiTick.store (platform::tickCountMs(), std::memory_order_relaxed); }

void DiagnosticLog::editorOpened()
{
    const int now = ++openEditors;
    log ("editor OPEN  (now %d)", now);
}

void DiagnosticLog::editorClosed()
{
    const int now = --openEditors;
    log ("editor CLOSE (now %d)", now);
}

void DiagnosticLog::processorCreated (const juce::String& companyName, const juce::String& productName_)
{
    {
        std::lock_guard<std::mutex> guard (logLock);
        if (product.isEmpty())
            nameLocked (companyName, productName_);
    }

    ++liveProcessors;

    try
    {
        std::lock_guard<std::mutex> guard (watchdogLock);
        if (! watchdogRunning.load())
            startWatchdog();
    }
    catch (...)
    {
        --liveProcessors; // this processor does not count as attached
        throw;
    }
}

void DiagnosticLog::processorDestroyed()
{
    if (--liveProcessors > 0)
        return;

    std::lock_guard<std::mutex> guard (watchdogLock);
    if (liveProcessors.load() <= 0 && watchdogRunning.load())
        stopWatchdog();
}

// Caller holds watchdogLock. Throws what std::thread throws when the system
// refuses a thread.
void DiagnosticLog::startWatchdog()
{
    if (failWatchdogStart.exchange (false))
        throw std::system_error (std::make_error_code (std::errc::resource_unavailable_try_again),
                                 "watchdog thread could not be started");
    // Logged here, not by the thread, so the log reads the same every time.
    log ("watchdog started");
    if (! platform::prepareStackCapture())
        log ("freeze reports without stacks: no free real-time signal");
    stopEvent.reset();
    watchdogThread = std::thread ([this] { runWatchdog(); });
    watchdogRunning = true;
}

// Caller holds watchdogLock. The event wakes the thread at once.
void DiagnosticLog::stopWatchdog()
{
    stopEvent.signal();
    if (watchdogThread.joinable())
        watchdogThread.join();
    watchdogRunning = false;
}

bool DiagnosticLog::shouldReportFreeze (int openEditorCount, std::uint64_t lastUi, std::uint64_t now,
                                        std::uint64_t lastReport) noexcept
{
    // lastUi can be newer than now: the UI may beat between the two reads.
    return openEditorCount > 0 && lastUi != 0 && now > lastUi && now - lastUi > freezeAfterMs
        && now - lastReport > reportIntervalMs;
}

void DiagnosticLog::runWatchdog()
{
    std::uint64_t lastReport = 0;
    while (! stopEvent.wait (watchdogPollMs.load()))
    {
        const auto now = platform::tickCountMs();
        if (! shouldReportFreeze (openEditors.load(), lastUiTick(), now, lastReport))
            continue;
        try
        {
            writeFreezeReport (now);
        }
        catch (...) // out of memory: the next interval tries again
        {
        }
        lastReport = now;
    }
    log ("watchdog stopped");
}

void DiagnosticLog::writeFreezeReport (std::uint64_t now)
{
    const auto ageOf = [now] (std::uint64_t tick) { return (unsigned long long) (now > tick ? now - tick : 0); };
    log ("!!! FREEZE DETECTED: UI-Thread seit %llu ms ohne Herzschlag (Audio vor %llu ms, Editoren %d)",
         ageOf (lastUiTick()), ageOf (lastAudioTick()), openEditors.load());

    for (const auto& stack : platform::captureOtherThreadStacks (maxStackFrames))
    {
        // One lock per thread keeps its lines together.
        std::lock_guard<std::mutex> guard (logLock);
        char line[maxMessageChars + 1];
        std::snprintf (line, sizeof (line), "--- Stack Thread %lu ---", stack.threadId);
        writeLineLocked (line);
        if (! stack.answered)
            writeLineLocked ("    (no answer: stack not available)");
        for (const auto& frame : stack.frames)
        {
            std::snprintf (line, sizeof (line), "%s", frame.c_str());
            writeLineLocked (line);
        }
    }

    juce::File dump;
    {
        std::lock_guard<std::mutex> guard (logLock);
        if (diagFolder != juce::File())
            dump = diagFolder.getChildFile ("freeze-" + product + "-" + juce::String ((juce::uint64) platform::processId())
                                            + "-" + juce::String ((juce::uint64) platform::tickCountMs()) + ".dmp");
    }
    if (! platform::canWriteMinidumps())
        log ("no minidump: this system has no standard dump format");
    else if (dump != juce::File() && platform::writeMinidump (dump))
        log ("Minidump: %s", dump.getFullPathName().toRawUTF8());

    log ("!!! Freeze-Daten geschrieben");
}

juce::File DiagnosticLog::logFile() const
{
    std::lock_guard<std::mutex> guard (logLock);
    return logPath;
}

juce::String DiagnosticLog::productName() const
{
    std::lock_guard<std::mutex> guard (logLock);
    return product;
}

void DiagnosticLog::nameLocked (const juce::String& companyName, const juce::String& productName_)
{
    company = companyName;
    product = productName_;

    const auto companyFolder = folders::companyFolder (company);
    if (companyFolder == juce::File())
        return; // no per-user folder: the log stays closed

    diagFolder = companyFolder.getChildFile ("diag");
    diagFolder.createDirectory();
    logPath = diagFolder.getChildFile (product + "-" + juce::String ((juce::uint64) platform::processId()) + ".log");

    // Append: a process id used before continues its old file.
    file = std::fopen (logPath.getFullPathName().toRawUTF8(), "ab");
    writeLineLocked ("=== session start ===");
}

void DiagnosticLog::writeLineLocked (const char* message)
{
    if (file == nullptr)
        return;

    const auto now = juce::Time::getCurrentTime();
    std::fprintf (file, "%02d:%02d:%02d.%03d [t%5lu] %s\n",
                  now.getHours(), now.getMinutes(), now.getSeconds(), now.getMilliseconds(),
                  platform::threadId(), message);
    std::fflush (file);

    if (std::ftell (file) > maxFileBytes)
    {
        std::fclose (file);
        file = std::fopen (logPath.getFullPathName().toRawUTF8(), "wb");
    }
}
} // namespace zo::core
