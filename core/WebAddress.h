#pragma once

#include <juce_core/juce_core.h>

// Addresses the plug-in hands to the system's browser or mail program.
namespace zo::core
{
// True when every character is one RFC 3986 allows in an address, less the
// ones a shell gives meaning to ('$' and the single quote), and every '%'
// starts a two-digit escape: no blanks, quotes, backslashes, backticks,
// control characters or letters outside ASCII.
bool isPlainAddress (const juce::String& address);

// An absolute "scheme://authority/..." address split as a URL parser splits
// it (RFC 3986): the authority ends at the first '/', '?' or '#'; what comes
// before its last '@' is user information; the port follows the last ':'
// that is not inside an IPv6 literal's brackets. valid is false when there
// is no "://" or no host.
struct AddressParts
{
    juce::String scheme, userInfo, host, port, rest;
    bool hasUserInfo = false;
    bool valid = false;
};
AddressParts splitAddress (const juce::String& address);

// Opens an "https://" or "mailto:" address that isPlainAddress accepts in
// the user's default program, without going through a shell. False when the
// address is refused or nothing could be started.
bool openAddress (const juce::String& address);
} // namespace zo::core
