#include "core/DiagnosticLog.h"

#include "core/DataFolders.h"
#include "core/FileSystem.h"
#include "core/Platform.h"

#include <algorithm>
#include <cstdarg>
#include <vector>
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

void DiagnosticLog::stampAudio() noexcept
{
    audioTick.store (platform::tickCountMs(), std::memory_order_relaxed);
}
void DiagnosticLog::stampUi() noexcept
{
    uiTick.store (platform::tickCountMs(), std::memory_order_relaxed);
}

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
    log ("!!! FREEZE DETECTED: UI-Thread seit %llu ms ohne Herzschlag (Audio vor %llu ms, Editoren %d)", ageOf (lastUiTick()),
         ageOf (lastAudioTick()), openEditors.load());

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
            dump = diagFolder.getChildFile ("freeze-" + product + "-" + juce::String ((juce::uint64) platform::processId()) + "-"
                                            + juce::String ((juce::uint64) platform::tickCountMs()) + ".dmp");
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

void DiagnosticLog::keepOffDisk() noexcept
{
    std::lock_guard<std::mutex> guard (logLock);
    offDisk = true;
}

void DiagnosticLog::nameLocked (const juce::String& companyName, const juce::String& productName_)
{
    company = companyName;
    product = productName_;
    if (offDisk)
        return;

    const auto companyFolder = folders::companyFolder (company);
    if (companyFolder == juce::File())
        return; // no per-user folder: the log stays closed

    diagFolder = companyFolder.getChildFile ("diag");
    diagFolder.createDirectory();
    baseName = product + "-" + juce::String ((juce::uint64) platform::processId());
    part = 1;
    // A process id used before continues its old file.
    openPartLocked();
    writeLineLocked ("=== session start ===");
}

void DiagnosticLog::openPartLocked()
{
    removeOldLogsLocked();
    logPath = diagFolder.getChildFile (baseName + (part > 1 ? "-" + juce::String (part) : juce::String()) + ".log");
    file = fs::openForAppend (logPath);
}

bool DiagnosticLog::isLogOf (const juce::String& productName_, const juce::String& fileName)
{
    if (productName_.isEmpty() || ! fileName.startsWith (productName_ + "-") || ! fileName.endsWith (".log"))
        return false;
    const auto numbers =
        juce::StringArray::fromTokens (fileName.substring (productName_.length() + 1, fileName.length() - 4), "-", {});
    if (numbers.size() < 1 || numbers.size() > 2)
        return false;
    for (const auto& number : numbers)
        if (number.isEmpty() || number.length() > 10 || ! number.containsOnly ("0123456789"))
            return false;
    return true;
}

void DiagnosticLog::removeOldLogsLocked()
{
    // A linked folder may be anything of the user's: nothing is removed there.
    if (diagFolder.isSymbolicLink())
        return;
    struct Log
    {
        juce::File file;
        juce::Time modified;
        unsigned long processId;
    };
    std::vector<Log> logs;
    for (const auto& name : fs::listRegularFiles (diagFolder, ".log"))
    {
        const auto log = diagFolder.getChildFile (name);
        if (isLogOf (product, name) && ! log.isSymbolicLink())
            logs.push_back ({ log, log.getLastModificationTime(),
                              (unsigned long) name.fromFirstOccurrenceOf (product + "-", false, false).getLargeIntValue() });
    }
    if ((int) logs.size() < keptLogs)
        return;
    // Room for the file about to be opened; the newest stay. Another
    // process still running keeps its log, however quiet (a session open
    // through a burst of plug-in scans); this process's own older parts go
    // like any other, so the count stays bounded.
    std::sort (logs.begin(), logs.end(), [] (const Log& a, const Log& b) { return a.modified > b.modified; });
    const auto self = platform::processId();
    for (size_t i = keptLogs - 1; i < logs.size(); ++i)
        if (logs[i].file != logPath && (logs[i].processId == self || ! platform::isProcessRunning (logs[i].processId)))
            logs[i].file.deleteFile();
}

void DiagnosticLog::writeLineLocked (const char* message)
{
    if (file == nullptr)
        return;

    const auto now = juce::Time::getCurrentTime();
    std::fprintf (file, "%02d:%02d:%02d.%03d [t%5lu] %s\n", now.getHours(), now.getMinutes(), now.getSeconds(),
                  now.getMilliseconds(), platform::threadId(), message);
    std::fflush (file);

    if (std::ftell (file) > maxFileBytes)
    {
        // Go on in a new file: cutting this one could lose a freeze report.
        std::fclose (file);
        const auto previous = logPath.getFileName();
        ++part;
        openPartLocked();
        if (file != nullptr)
            writeLineLocked (("=== continued from " + previous + " ===").toRawUTF8());
    }
}
} // namespace zo::core
