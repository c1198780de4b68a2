#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include "plugins/zuv/update/Release.h"
#include "plugins/zuv/update/UpdateState.h"

namespace zo::plugins::zuv::update
{
// Asks the maker's feed, once per start, whether a newer release exists, and
// remembers the answer in "update.txt". Nothing is downloaded or run: the
// result is a release whose addresses lie on the maker's site.
//
// Built, started and destroyed on the message thread; the result arrives
// there too, and never after the check is gone.
class Check : private juce::Thread
{
public:
    static constexpr int connectTimeoutMs = 5000;
    static constexpr int maxRedirects = 2;
    static constexpr int chunkBytes = 2048;
    static constexpr int maxBodyBytes = 65536;
    static constexpr int stopTimeoutMs = 6000;
    static constexpr const char* overrideVariable = "ZO_ZUV_UPDATE_URL";
    static constexpr const char* feedPath = "/downloads/versions.json";
    static constexpr const char* feedMember = "zuv";

    // allowOverride: the feed address may come from ZO_ZUV_UPDATE_URL (the
    // stand-alone application, and tests).
    Check (const juce::File& productDataFolder, const juce::String& runningVersion, bool allowOverride);
    ~Check() override;

    bool getDontAsk() const;
    juce::String getLastSeen() const;
    juce::int64 getLastCheck() const;
    // False when "update.txt" could not be written: the choice then holds
    // for this process only.
    bool setDontAsk (bool value);

    // The feed's address: the override when allowed and usable, else the maker's feed over HTTPS.
    juce::String feedUrl() const;

    // Starts one check in the background unless one is running.
    void start();
    bool isRunning() const { return isThreadRunning(); }
    // Starts a check when one is due (isCheckDue); true when it started.
    bool startIfDue (juce::int64 now);

    static juce::int64 nowSeconds();

    // Whether the feed at `from` may send the check on to `to`: only to the
    // maker's site, or from a local test server to the same server.
    static bool isAllowedRedirect (const juce::String& from, const juce::String& to);

    // Process-wide stand-ins while "update.txt" cannot be written.
    static int dontAskOverride() noexcept { return dontAskOverrideValue.load(); }             // -1 unset, else 0 or 1
    static juce::int64 lastCheckFallback() noexcept { return lastCheckFallbackValue.load(); } // 0 unset
    static void resetProcessWideValues() noexcept;

    // Called on the message thread with the check's outcome.
    std::function<void (Outcome, const Release&)> onResult;

private:
    void run() override;
    juce::String fetchBody (bool& answered);
    void deliver (Outcome outcome, const Release& release);

    static std::atomic<int> dontAskOverrideValue;
    static std::atomic<juce::int64> lastCheckFallbackValue;

    const juce::File folder;
    const juce::String runningVersion;
    const bool overrideAllowed;

    mutable std::mutex stateLock;
    UpdateState state;

    std::mutex streamLock;
    juce::WebInputStream* stream = nullptr;

    juce::WeakReference<Check>::Master masterReference;
    friend class juce::WeakReference<Check>;
    // Made on the message thread, so the worker only ever copies it.
    juce::WeakReference<Check> self;

    JUCE_DECLARE_NON_COPYABLE (Check)
};
} // namespace zo::plugins::zuv::update
