#pragma once

#include <cstdint>
#include <juce_core/juce_core.h>

// What the update check understands: version texts, the release a feed
// announces and the rules for addresses ZUV may open. No threads, no network.
namespace zo::plugins::zuv::update
{
// What a platform installs: the Windows installer, the Debian package.
struct Download
{
    juce::String address;
    juce::int64 size = 0;
    juce::String sha256; // 64 lower-case hexadecimal digits

    bool operator== (const Download&) const = default;
};

struct Release
{
    // installer: the Windows installer, as feeds before per-platform downloads named it.
    juce::String version, page, installer;
    // The download for the platform the check runs on (on Windows, an older
    // feed's installer, without size and checksum); empty when the feed names none.
    Download download;

    bool isEmpty() const noexcept
    {
        return version.isEmpty() && page.isEmpty() && installer.isEmpty() && download.address.isEmpty();
    }
    bool operator== (const Release&) const = default;

    // What YES opens: this platform's download, else the release's page.
    juce::String addressToOpen() const;
};

// The feed's key for this build's platform: "windows" or "debian".
const char* platformKey() noexcept;

enum class Outcome
{
    newerAvailable = 1,
    upToDate = 2,
    failed = 3
};

struct Version
{
    static constexpr int maxNumber = 999999;

    int major = 0, minor = 0, patch = 0;
    bool valid = false;

    // "1.10.0", "2" (2.0.0), " 1.2.1-beta " (1.2.1); invalid unless it starts with a digit.
    static Version parse (const juce::String& text);
    // major.minor.patch, or "" when invalid.
    juce::String toString() const;
};

// True when a is valid and b is invalid or older.
bool isNewer (const juce::String& a, const juce::String& b);

// A feed's address may be opened only when it is an HTTPS address on the
// maker's own site (with or without "www."), written only in the characters
// core::isPlainAddress allows (no blanks, quotes, '$', backticks...).
bool isOnMakerSite (const juce::String& address);

// The release announced in a feed's member for this product, with the
// download its "downloads" object names for `platform` (an address on the
// maker's site, a size and a SHA-256). Empty when the body is too deeply
// bracketed, is not a JSON object, lacks the member, has an invalid version,
// an installer or a download off the maker's site or a download without a
// size and a well-formed SHA-256, or offers nothing to open on `platform`.
Release parseRelease (const juce::String& body, const juce::String& member, const juce::String& platform = platformKey());

// The most brackets a feed may open before it is refused unread.
inline constexpr int maxFeedBrackets = 256;
// The longest run of digits a feed may hold outside its strings (JUCE reads
// numbers and their exponents into integers that longer runs would overflow).
inline constexpr int maxFeedNumberDigits = 9;

// newerAvailable / upToDate for a usable release, failed otherwise.
Outcome outcomeFor (const Release& release, const juce::String& runningVersion);
} // namespace zo::plugins::zuv::update
