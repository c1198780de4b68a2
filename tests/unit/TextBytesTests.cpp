#include "core/TextBytes.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace
{
juce::String utf8 (const char* bytes)
{
    return juce::String (juce::CharPointer_UTF8 (bytes));
}

juce::String decode (const std::string& bytes)
{
    // An exact-size copy on the heap, so the sanitizer build sees any read past the end.
    const std::vector<char> exact (bytes.begin(), bytes.end());
    return zo::core::textFromBytes (exact.data(), exact.size());
}
} // namespace

// Text files as ZUV reads them (settings, presets, the update state and feed).
TEST (TextBytes, DecodesLikeATextFileAndStaysInsideTheBytes)
{
    struct Case
    {
        std::string bytes;
        juce::String text;
    };
    const Case cases[] = {
        { "", "" },
        { "\xef\xbb\xbf", "" }, // a byte-order mark and nothing else
        { "\xef\xbb\xbf"
          "1.5",
          "1.5" },
        { "de\r\n", "de\r\n" },
        { "caf\xc3\xa9", utf8 ("caf\xc3\xa9") },
        { "\xf0\x9f\x8e\xb9 \xf4\x8f\xbf\xbf", utf8 ("\xf0\x9f\x8e\xb9 \xf4\x8f\xbf\xbf") }, // four-byte forms up to U+10FFFF
        { "caf\xe9", utf8 ("caf\xc3\xa9") },                                                 // not UTF-8: Windows-1252
        { "\x80 \x9f", utf8 ("\xe2\x82\xac \xc5\xb8") }, // Windows-1252's own characters in 0x80-0x9f
        { std::string ("a\0b", 3),
          utf8 ("a\xef\xbf\xbd"
                "b") }, // a zero byte is replaced, the rest kept
        { std::string ("\xe9\0b", 3),
          utf8 ("\xc3\xa9\xef\xbf\xbd"
                "b") },
        { std::string ("\xff\xfe"
                       "f\0r\0",
                       6),
          "fr" },                                    // UTF-16, little-endian
        { std::string ("\xfe\xff\0i\0t", 6), "it" }, // UTF-16, big-endian
        { "\xff\xfe", "" },
        { "x", "x" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (decode (c.bytes), c.text) << juce::String::toHexString (c.bytes.data(), (int) c.bytes.size());
}

// JUCE takes over-long forms as valid UTF-8 and keeps their bytes; later
// copies of such a string then write past their buffer. Every one of these is
// read as Windows-1252 instead, and what comes back is strict UTF-8 that
// survives JUCE's copying.
TEST (TextBytes, MalformedUtf8IsNeverKeptAsItCame)
{
    const std::string malformed[] = {
        "key=\xc0\x93"
        "value", // over-long two-byte form
        "\xe0\x80\x80"
        "after",            // over-long zero in three bytes
        "\xf0\x80\x80\xaf", // over-long in four bytes
        "\xc1\xbf",
        "\xed\xa0\x80",     // a UTF-16 surrogate
        "\xf4\x90\x80\x80", // past U+10FFFF
        "\xf5\x80\x80\x80",
        "\xe2\x82",     // cut short at the end
        "\xe2\x28\xa1", // continuation missing
        "\xbf stray continuation",
        "\xc3\xa9 then \xc0\xaf", // valid at first, broken later
    };
    for (const auto& bytes : malformed)
    {
        const auto hex = juce::String::toHexString (bytes.data(), (int) bytes.size());
        EXPECT_FALSE (zo::core::isStrictUtf8 (bytes.data(), bytes.size())) << hex;

        const auto text = decode (bytes);
        EXPECT_EQ (text.length(), (int) bytes.size()) << "one character per byte: " << hex;
        const auto* raw = text.toRawUTF8();
        EXPECT_TRUE (zo::core::isStrictUtf8 (raw, std::strlen (raw))) << hex;

        // The copies that overran before (in a sanitizer build this fails loudly).
        const auto copied = text.substring (1) + text.trim().toUpperCase() + text.replace ("=", ":");
        EXPECT_GE (copied.length(), text.length() - 1) << hex;
    }
}
