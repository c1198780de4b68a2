#include "core/DiagnosticLog.h"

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

// The freeze watchdog's thread (stack dumps, minidumps) is started and
// stopped only here, so that it can be added without touching the callers.
void DiagnosticLog::startWatchdog()
{
    if (failWatchdogStart.exchange (false))
        throw std::system_error (std::make_error_code (std::errc::resource_unavailable_try_again),
                                 "watchdog thread could not be started");
    watchdogRunning = true;
}

void DiagnosticLog::stopWatchdog()
{
    watchdogRunning = false;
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

    const auto appData = platform::appDataFolder();
    if (appData == juce::File())
        return; // no per-user folder: the log stays closed

    diagFolder = appData.getChildFile (company).getChildFile ("diag");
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
