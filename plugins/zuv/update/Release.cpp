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
    if (! vb.valid)
        return true;
    return std::tie (va.major, va.minor, va.patch) > std::tie (vb.major, vb.minor, vb.patch);
}

bool isOnMakerSite (const juce::String& address)
{
    if (! core::isPlainAddress (address))
        return false;
    const juce::String domain (product::domain);
    return address.startsWith ("https://" + domain + "/") || address.startsWith ("https://www." + domain + "/");
}

Release parseRelease (const juce::String& body, const juce::String& member)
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
        if ((c == '{' || c == '[') && ++brackets > maxFeedBrackets)
            return {};
        if (inString)
        {
            inString = escaped || c != '"';
            escaped = ! escaped && c == '\\';
            continue;
        }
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
    if (! version.valid || ! isOnMakerSite (installer))
        return {};
    const auto page = field ("page");
    return { version.toString(), isOnMakerSite (page) ? page : juce::String(), installer };
}

Outcome outcomeFor (const Release& release, const juce::String& runningVersion)
{
    if (! Version::parse (release.version).valid || release.installer.isEmpty())
        return Outcome::failed;
    return isNewer (release.version, runningVersion) ? Outcome::newerAvailable : Outcome::upToDate;
}
} // namespace zo::plugins::zuv::update
