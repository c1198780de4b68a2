/*
 * Fetches the feed on a background thread, compares it with the running version and passes the
 * outcome to the message thread. start() or startIfDue() launches run(), which takes the text from
 * fetchBody(), judges it, stores the result and ends in deliver(). Both threads use the remembered
 * state, so stateLock guards it; streamLock guards the pointer through which the destructor
 * cancels a blocked transfer. Two process-wide atomics carry the user's choice and the last check
 * time to later instances when the file cannot be written.
 */
#include "plugins/zuv/update/Check.h"

#include "core/Platform.h"
#include "core/TextBytes.h"
#include "core/WebAddress.h"
#include "plugins/zuv/product/ProductSettings.h"

namespace zo::plugins::zuv::update
{
std::atomic<int> Check::dontAskOverrideValue { -1 };
std::atomic<juce::int64> Check::lastCheckFallbackValue { 0 };

namespace
{
// A host and port as a URL parser reads them, without user information
// (which would make "http://127.0.0.1:1@elsewhere/" go elsewhere).
bool isPlainAuthority (const core::AddressParts& parts)
{
    // The length is tested before the number is read, so getIntValue() sees at most 99999 and
    // cannot overflow: "65536" passes the length test and fails the range.
    const bool portOk = parts.port.isEmpty()
        || (parts.port.length() <= 5 && parts.port.containsOnly ("0123456789") && parts.port.getIntValue() <= 65535);
    return parts.valid && ! parts.hasUserInfo && portOk;
}

// Plain http only to this machine, so a local test server can stand in for the feed.
bool isLoopbackHttp (const juce::String& address)
{
    const auto parts = core::splitAddress (address);
    return isPlainAuthority (parts) && parts.scheme == "http" && address.startsWith ("http://")
        && (parts.host == "127.0.0.1" || parts.host == "localhost" || parts.host == "[::1]");
}

// "scheme://host:port" of an address; empty when it has user information.
juce::String originOf (const juce::String& address)
{
    const auto parts = core::splitAddress (address);
    if (! isPlainAuthority (parts))
        return {};
    // No default port is filled in here, because origins are compared as text.
    return parts.scheme + "://" + parts.host + (parts.port.isEmpty() ? juce::String() : ":" + parts.port);
}

bool isUsableOverride (const juce::String& address)
{
    if (! core::isPlainAddress (address))
        return false;
    const auto parts = core::splitAddress (address);
    // An HTTPS override may name any host; plain HTTP must stay on this machine.
    return isPlainAuthority (parts) && ((parts.scheme == "https" && address.startsWith ("https://")) || isLoopbackHttp (address));
}
} // namespace

Check::Check (const juce::File& productDataFolder, const juce::String& version, bool allowOverride)
    : juce::Thread ("zuv update"), folder (productDataFolder), runningVersion (version), overrideAllowed (allowOverride)
{
    self = this;
    state = readState (folder);
    // A choice that could not be written earlier in this process beats the file, which still holds
    // the older one.
    if (const int override = dontAskOverride(); override == 0 || override == 1)
        state.dontAsk = override == 1;
}

Check::~Check()
{
    // The exit flag must be set before the stream is looked up. Either the stream is already
    // registered and gets cancelled here, or fetchBody() registers it later and then sees the flag
    // before connecting.
    signalThreadShouldExit();
    {
        const std::lock_guard<std::mutex> lock (streamLock);
        if (stream != nullptr)
            stream->cancel();
    }
    if (! stopThread (stopTimeoutMs))
    {
        // The stream is cancelled and the connection timed, so this does not
        // last; leaving with the thread still inside run() would not be safe.
        while (isThreadRunning())
            stopThread (1000);
    }
    // Results already posted but not yet run now find a null reference and do nothing.
    masterReference.clear();
}

bool Check::getDontAsk() const
{
    const std::lock_guard<std::mutex> lock (stateLock);
    return state.dontAsk;
}

juce::String Check::getLastSeen() const
{
    const std::lock_guard<std::mutex> lock (stateLock);
    return state.lastSeen;
}

juce::int64 Check::getLastCheck() const
{
    const std::lock_guard<std::mutex> lock (stateLock);
    return state.lastCheck;
}

bool Check::setDontAsk (bool value)
{
    {
        const std::lock_guard<std::mutex> lock (stateLock);
        if (state.dontAsk == value)
            return true;
        state.dontAsk = value;
    }
    // The file is read again rather than overwritten from memory, so a check time or version
    // stored by another instance survives. The lock is not held during file access.
    auto stored = readState (folder);
    stored.dontAsk = value;
    const bool written = writeState (folder, stored);
    // A successful write clears any earlier override, since the file now holds the choice.
    dontAskOverrideValue = written ? -1 : (value ? 1 : 0);

    const std::lock_guard<std::mutex> lock (stateLock);
    state = stored;
    return written;
}

juce::String Check::feedUrl() const
{
    if (overrideAllowed)
    {
        const auto address = juce::SystemStats::getEnvironmentVariable (overrideVariable, {}).trim();
        if (address.isNotEmpty() && isUsableOverride (address))
            return address;
    }
    return juce::String (product::webSite) + feedPath;
}

void Check::start()
{
    if (! isThreadRunning())
        startThread (juce::Thread::Priority::background);
}

bool Check::startIfDue (juce::int64 now)
{
    UpdateState current;
    {
        const std::lock_guard<std::mutex> lock (stateLock);
        current = state;
    }
    // The running test matters for the return value: start() does nothing while a check runs, and
    // true would claim a new one.
    if (! isCheckDue (current, lastCheckFallback(), now) || isThreadRunning())
        return false;
    start();
    return true;
}

juce::int64 Check::nowSeconds()
{
    return juce::Time::currentTimeMillis() / 1000;
}

void Check::resetProcessWideValues() noexcept
{
    dontAskOverrideValue = -1;
    lastCheckFallbackValue = 0;
}

bool Check::isAllowedRedirect (const juce::String& from, const juce::String& to)
{
    // The maker's own site, or (for a local test server) the very origin the
    // feed was asked from: never another host or port.
    if (isOnMakerSite (to))
        return true;
    // Only a loopback HTTP feed gets past this line, so an HTTPS override can redirect to the
    // maker's site and nowhere else.
    if (! isLoopbackHttp (from) || ! core::isPlainAddress (to))
        return false;
    const auto origin = originOf (from);
    // From localhost:8000 a redirect to another path on localhost:8000 passes, while
    // localhost:8001 is refused.
    return origin.isNotEmpty() && originOf (to) == origin && to.startsWith (origin + "/");
}

// Returns the feed's text, empty on failure. answered reports whether the last request got an HTTP
// status, so a 404 gives an empty text with answered true. With maxRedirects at 2 there are at
// most three requests; a redirect from the third ends the loop with no text.
juce::String Check::fetchBody (bool& answered)
{
    answered = false;
    juce::MemoryBlock body;
    auto address = feedUrl();
    // Redirects are followed here, each one checked, rather than by the
    // network library, which would follow them anywhere.
    for (int hop = 0; hop <= maxRedirects && ! threadShouldExit(); ++hop)
    {
        auto web = std::make_unique<juce::WebInputStream> (juce::URL (address), false);
        web->withExtraHeaders ("User-Agent: ZUV/" + runningVersion + " (" + product::domain + "; " + core::platform::systemName()
                               + ")")
            .withConnectionTimeout (connectTimeoutMs)
            .withNumRedirectsToFollow (0);
        {
            const std::lock_guard<std::mutex> lock (streamLock);
            // The pointer does not own the stream. Each way out of this loop body calls
            // unregister() before web is destroyed, otherwise the destructor could cancel a dead
            // object.
            stream = web.get();
        }
        const auto unregister = [this] {
            const std::lock_guard<std::mutex> lock (streamLock);
            stream = nullptr;
        };
        // Asked to stop before the stream could be cancelled: never connect.
        if (threadShouldExit())
        {
            unregister();
            break;
        }

        const bool connected = web->connect (nullptr);
        const int status = connected ? web->getStatusCode() : 0;
        answered = connected && status != 0;
        if (connected && (status == 301 || status == 302 || status == 303 || status == 307 || status == 308))
        {
            auto next = web->getResponseHeaders()["Location"].trim();
            // A single leading slash means a path on the current origin. "//host/path" names
            // another host, so it is left as it is and fails the redirect check.
            if (next.startsWithChar ('/') && ! next.startsWith ("//"))
                next = originOf (address) + next;
            unregister();
            if (! isAllowedRedirect (address, next))
                break; // refused: no feed from elsewhere
            address = next;
            continue;
        }
        if (connected && ! threadShouldExit() && (status == 0 || status == 200))
        {
            char chunk[chunkBytes];
            // The cap is tested before each read, so the body can pass it by up to chunkBytes - 1
            // bytes; run() therefore tests for "at least the cap", not for equality.
            while ((int) body.getSize() < maxBodyBytes && ! web->isExhausted())
            {
                const int got = web->read (chunk, chunkBytes);
                if (threadShouldExit())
                {
                    body.reset();
                    break;
                }
                if (got <= 0)
                    break;
                body.append (chunk, (size_t) got);
            }
        }
        unregister();
        break;
    }
    return core::textFromBytes (body.getData(), body.getSize());
}

void Check::run()
{
    bool answered = false;
    const auto body = fetchBody (answered);
    // A check that was told to stop stores nothing, so it does not count as done.
    if (threadShouldExit())
        return;

    // A body that filled the cap was cut short: not a feed.
    const auto release = body.getNumBytesAsUTF8() >= (size_t) maxBodyBytes ? Release() : parseRelease (body, feedMember);
    const auto outcome = outcomeFor (release, runningVersion);

    // Any HTTP answer counts as a check, even a 404, and holds off the next one for a day. With no
    // connection lastCheck stays as it was, so the next startIfDue() may try again. The body test
    // covers text that arrived without a status.
    if (answered || body.isNotEmpty())
    {
        const auto now = nowSeconds();
        auto stored = readState (folder);
        stored.lastCheck = now;
        // After a failed check the version seen before is kept.
        if (outcome != Outcome::failed)
            stored.lastSeen = release.version;
        if (! writeState (folder, stored))
            lastCheckFallbackValue = now;
        // The file may hold an older choice than the override, so the override is applied again
        // before the state is replaced.
        if (const int override = dontAskOverride(); override == 0 || override == 1)
            stored.dontAsk = override == 1;
        const std::lock_guard<std::mutex> lock (stateLock);
        state = stored;
    }

    if (! threadShouldExit())
        deliver (outcome, release);
}

void Check::deliver (Outcome outcome, const Release& release)
{
    // The callback runs on the message thread, where the check is also destroyed, so the check
    // cannot vanish between the test and the call.
    juce::MessageManager::callAsync ([weak = self, outcome, release] {
        if (auto* check = weak.get(); check != nullptr && check->onResult)
            check->onResult (outcome, release);
    });
}
} // namespace zo::plugins::zuv::update
