#include "core/WebAddress.h"

#include "core/Platform.h"

namespace zo::core
{
bool isPlainAddress (const juce::String& address)
{
    if (address.isEmpty())
        return false;
    const auto isHex = [] (juce::juce_wchar c) { return juce::CharacterFunctions::getHexDigitValue (c) >= 0; };
    for (auto p = address.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        const bool alphaNumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alphaNumeric || juce::CharPointer_ASCII ("-._~:/?#[]@!&()*+,;=").indexOf (c) >= 0)
            continue;
        if (c != '%')
            return false;
        auto next = p;
        // Looks ahead on a copy, so the loop still visits both digits. At the end of the text the
        // terminator is no hex digit, and the || stops before reading past it.
        if (! isHex (*++next) || ! isHex (*++next))
            return false;
    }
    return true;
}

AddressParts splitAddress (const juce::String& address)
{
    AddressParts parts;
    const int schemeEnd = address.indexOf ("://");
    if (schemeEnd <= 0)
        return parts;
    parts.scheme = address.substring (0, schemeEnd).toLowerCase();
    const auto afterScheme = address.substring (schemeEnd + 3);
    const int authorityEnd = afterScheme.indexOfAnyOf ("/?#");
    auto authority = authorityEnd < 0 ? afterScheme : afterScheme.substring (0, authorityEnd);
    parts.rest = authorityEnd < 0 ? juce::String() : afterScheme.substring (authorityEnd);

    if (const int at = authority.lastIndexOfChar ('@'); at >= 0)
    {
        parts.hasUserInfo = true;
        parts.userInfo = authority.substring (0, at);
        authority = authority.substring (at + 1);
    }
    const int colon = authority.lastIndexOfChar (':');
    if (colon >= 0 && colon > authority.lastIndexOfChar (']'))
    {
        parts.port = authority.substring (colon + 1);
        authority = authority.substring (0, colon);
    }
    parts.host = authority.toLowerCase();
    parts.valid = parts.host.isNotEmpty();
    return parts;
}

bool openAddress (const juce::String& address)
{
    if (! isPlainAddress (address) || ! (address.startsWith ("https://") || address.startsWith ("mailto:")))
        return false;
    return platform::launchAddress (address);
}
} // namespace zo::core
