/*
 * Turns a feed's text into a Release whose addresses may be opened, and ranks version texts.
 * parseRelease() scans the raw text, parses the JSON, then checks the version, the installer and
 * the downloads. A failure at any of these steps gives an empty Release, which outcomeFor()
 * reports as failed. Version::parse() serves both the feed's version and the comparison in
 * isNewer().
 */
#include "plugins/zuv/update/Release.h"

#include "core/WebAddress.h"

#include "plugins/zuv/product/ProductSettings.h"

namespace zo::plugins::zuv::update
{
Version Version::parse (const juce::String& text)
{
    Version v;
    const auto t = text.trim();
    if (t.isEmpty() || ! juce::CharacterFunctions::isDigit (t[0]))
        return v;

    int numbers[3] = { 0, 0, 0 };
    int index = 0;
    for (auto p = t.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c == '.')
        {
            if (++index == 3)
                break;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        // Capping at every digit keeps the product small: at most 999999 * 10 + 9, which fits an
        // int however long the text is.
        numbers[index] = juce::jmin (maxNumber, numbers[index] * 10 + (int) (c - '0'));
        v.valid = true;
    }
    v.major = numbers[0];
    v.minor = numbers[1];
    v.patch = numbers[2];
    return v;
}

juce::String Version::toString() const
{
    if (! valid)
        return {};
    return juce::String (major) + "." + juce::String (minor) + "." + juce::String (patch);
}

bool isNewer (const juce::String& a, const juce::String& b)
{
    const auto va = Version::parse (a);
    if (! va.valid)
        return false;
    const auto vb = Version::parse (b);
    // An unreadable running version counts as older than any valid release.
    if (! vb.valid)
        return true;
    // Numbers are compared from major to patch, so 1.10.0 is above 1.9.9, which a text comparison
    // would reverse.
    return std::tie (va.major, va.minor, va.patch) > std::tie (vb.major, vb.minor, vb.patch);
}

bool isOnMakerSite (const juce::String& address)
{
    if (! core::isPlainAddress (address))
        return false;
    const juce::String domain (product::domain);
    // The slash after the domain is essential: without it a longer host name that merely begins
    // with the domain would match. An address with a port is refused too.
    return address.startsWith ("https://" + domain + "/") || address.startsWith ("https://www." + domain + "/");
}

const char* platformKey() noexcept
{
#if defined(_WIN32)
    return "windows";
#else
    return "debian";
#endif
}

juce::String Release::addressToOpen() const
{
    return download.address.isNotEmpty() ? download.address : page;
}

namespace
{
bool isSha256 (const juce::String& text)
{
    return text.length() == 64 && text.containsOnly ("0123456789abcdef");
}

// Every download the feed names must be well-formed (one bad entry means a
// damaged or forged feed); the one for `platform` is returned. False when any is not.
bool readDownloads (const juce::var& entry, const juce::String& platform, Download& chosen)
{
    const auto downloads = entry.getProperty ("downloads", {});
    // A feed without "downloads" is acceptable; chosen then stays empty and the caller falls back
    // to the installer or the page.
    if (downloads.isVoid())
        return true;
    auto* object = downloads.getDynamicObject();
    if (object == nullptr)
        return false;
    for (const auto& [key, value] : object->getProperties())
    {
        if (! value.isObject())
            return false;
        const auto address = value.getProperty ("url", {}).toString().trim();
        const auto size = value.getProperty ("size", {});
        const auto sha256 = value.getProperty ("sha256", {}).toString().trim().toLowerCase();
        // The size must be a JSON integer: 12.0 or "12" in quotes is refused, as are zero and
        // negative sizes.
        if (! isOnMakerSite (address) || ! (size.isInt() || size.isInt64()) || (juce::int64) size <= 0 || ! isSha256 (sha256))
            return false;
        if (key.toString() == platform)
            chosen = { address, (juce::int64) size, sha256 };
    }
    return true;
}
} // namespace

Release parseRelease (const juce::String& body, const juce::String& member, const juce::String& platform)
{
    // Refused unread: too many brackets (JUCE's parser recurses on each), or a
    // long run of digits outside the strings (its number reading would
    // overflow an integer).
    int brackets = 0, digits = 0;
    bool inString = false;
    bool escaped = false;
    for (auto p = body.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        // Opening brackets are counted even inside strings and closing ones never subtract, so the
        // total is never below the real nesting depth.
        if ((c == '{' || c == '[') && ++brackets > maxFeedBrackets)
            return {};
        if (inString)
        {
            // inString must be updated first, from the previous character's escaped flag. In \"
            // the backslash sets escaped, so the quote does not end the string and then clears the
            // flag.
            inString = escaped || c != '"';
            escaped = ! escaped && c == '\\';
            continue;
        }
        // Nine digits in a row pass and a tenth refuses the feed, so a download size above
        // 999999999 is refused as well.
        digits = (c >= '0' && c <= '9') ? digits + 1 : 0;
        if (digits > maxFeedNumberDigits)
            return {};
        inString = c == '"';
    }

    juce::var feed;
    if (juce::JSON::parse (body, feed).failed() || ! feed.isObject())
        return {};
    const auto entry = feed.getProperty (juce::Identifier (member), {});
    if (! entry.isObject())
        return {};
    const auto field = [&entry] (const char* name) { return entry.getProperty (name, {}).toString().trim(); };

    const auto version = Version::parse (field ("version"));
    const auto installer = field ("installer");
    Download download;
    // An installer off the maker's site rejects the whole feed, whereas a page off the site is
    // only dropped below.
    if (! version.valid || (installer.isNotEmpty() && ! isOnMakerSite (installer)) || ! readDownloads (entry, platform, download))
        return {};
    const auto page = field ("page");
    // A feed from before per-platform downloads names only the Windows installer.
    if (download.address.isEmpty() && platform == "windows")
        download.address = installer;
    // The version is stored in its full form, so "1.2" becomes "1.2.0".
    Release release { version.toString(), isOnMakerSite (page) ? page : juce::String(), installer, download };
    return release.addressToOpen().isEmpty() ? Release() : release;
}

Outcome outcomeFor (const Release& release, const juce::String& runningVersion)
{
    if (! Version::parse (release.version).valid || release.addressToOpen().isEmpty())
        return Outcome::failed;
    // An equal or older release also counts as up to date.
    return isNewer (release.version, runningVersion) ? Outcome::newerAvailable : Outcome::upToDate;
}
} // namespace zo::plugins::zuv::update
