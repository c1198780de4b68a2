#include "core/TextBytes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Text files as ZUV reads them (settings, presets). Each case is an exact-size
// copy on the heap, so the sanitizer build sees any read past the end.
TEST (TextBytes, DecodesLikeATextFileAndStaysInsideTheBytes)
{
    struct Case { std::string bytes; juce::String text; };
    const Case cases[] = {
        { "", "" },
        { "\xef\xbb\xbf", "" },                      // a byte-order mark and nothing else
        { "\xef\xbb\xbf" "1.5", "1.5" },
        { "de\r\n", "de\r\n" },
        { "caf\xc3\xa9", juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")) },
        { "caf\xe9", juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")) }, // not UTF-8: Windows-1252
        { std::string ("\xff\xfe" "f\0r\0", 6), "fr" },  // UTF-16, little-endian
        { std::string ("\xfe\xff\0i\0t", 6), "it" },     // UTF-16, big-endian
        { "\xff\xfe", "" },
        { "x", "x" },
    };
    for (const auto& c : cases)
    {
        const std::vector<char> exact (c.bytes.begin(), c.bytes.end());
        EXPECT_EQ (zo::core::textFromBytes (exact.data(), exact.size()), c.text)
            << juce::String::toHexString (c.bytes.data(), (int) c.bytes.size());
    }
}
