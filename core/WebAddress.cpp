/*
 * Tests an address character by character against a fixed set, and passes it to the platform's
 * launcher only if it also begins with one of two schemes.
 */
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

bool openAddress (const juce::String& address)
{
    if (! isPlainAddress (address) || ! (address.startsWith ("https://") || address.startsWith ("mailto:")))
        return false;
    return platform::launchAddress (address);
}
} // namespace zo::core
