#include "core/TextBytes.h"

#include <cstring>
#include <string>
#include <vector>

namespace zo::core
{
namespace
{
// Windows-1252 differs from Latin-1 only in 0x80 to 0x9f; its five unassigned
// bytes are read as the control characters of the same value.
constexpr juce::juce_wchar windows1252High[32] = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178,
};

constexpr juce::juce_wchar replacementCharacter = 0xfffd;

juce::String fromWindows1252 (const unsigned char* bytes, size_t size)
{
    std::vector<juce::juce_wchar> text;
    text.reserve (size + 1);
    for (size_t i = 0; i < size; ++i)
    {
        const auto c = bytes[i];
        text.push_back (c == 0 ? replacementCharacter : c >= 0x80 && c < 0xa0 ? windows1252High[c - 0x80] : (juce::juce_wchar) c);
    }
    text.push_back (0);
    // Built from code points, so JUCE encodes each one itself.
    return juce::String (juce::CharPointer_UTF32 (text.data()));
}

bool isUtf16ByteOrderMark (const unsigned char* bytes, size_t size)
{
    return size >= 2 && ((bytes[0] == 0xff && bytes[1] == 0xfe) || (bytes[0] == 0xfe && bytes[1] == 0xff));
}
} // namespace

bool isStrictUtf8 (const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    size_t i = 0;
    while (i < size)
    {
        const auto lead = bytes[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        // The range the first continuation byte may take rules out over-long
        // forms, surrogates and code points past U+10FFFF.
        size_t extra = 0;
        unsigned char low = 0x80, high = 0xbf;
        if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            extra = 2;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            extra = 3;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        }
        else
            return false;

        if (size - i - 1 < extra)
            return false;
        if (bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (size_t k = 2; k <= extra; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

juce::String textFromBytes (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};
    const auto* bytes = static_cast<const unsigned char*> (data);

    if (isUtf16ByteOrderMark (bytes, size))
    {
        // JUCE decodes UTF-16 unit by unit and encodes each one itself. The
        // copy ends in zero bytes that are not counted in the size handed on.
        juce::MemoryBlock terminated (size + 2, true);
        terminated.copyFrom (data, 0, size);
        return juce::String::createStringFromData (terminated.getData(), (int) size);
    }

    if (size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
    {
        bytes += 3;
        size -= 3;
    }
    if (! isStrictUtf8 (bytes, size))
        return fromWindows1252 (bytes, size);

    const auto* text = reinterpret_cast<const char*> (bytes);
    if (std::memchr (text, 0, size) == nullptr)
        return juce::String::fromUTF8 (text, (int) size);

    std::string withoutZeros;
    withoutZeros.reserve (size + 16);
    for (size_t i = 0; i < size; ++i)
        if (text[i] == 0)
            withoutZeros += "\xef\xbf\xbd";
        else
            withoutZeros += text[i];
    return juce::String::fromUTF8 (withoutZeros.data(), (int) withoutZeros.size());
}
} // namespace zo::core
