#include "plugins/zuv/ui/TextCase.h"

#include <cstddef>

namespace zo::plugins::zuv::ui::i18n
{
namespace
{
constexpr int turkish = 2;

bool isContinuation (char byte) noexcept
{
    return (static_cast<unsigned char> (byte) & 0xC0u) == 0x80u;
}

// One character of a UTF-8 text: its bytes and, if they form a complete
// shortest-form sequence, its code point.
struct Character
{
    std::size_t length;
    char32_t codePoint;
    bool decoded;
};

// The character starting at text[pos]. The lead byte's leading one bits
// announce up to three continuation bytes; the character ends early at the
// first byte that is no continuation byte (that byte starts the next one) or
// at the end of the text. A lone continuation byte is a character of its own.
Character characterAt (std::string_view text, std::size_t pos) noexcept
{
    const auto lead = static_cast<unsigned char> (text[pos]);
    int ones = 0;
    while (ones < 8 && (lead & (0x80u >> ones)) != 0)
        ++ones;

    if (ones == 0)
        return { 1, lead, true };
    if (ones == 1)
        return { 1, 0, false };

    const auto announced = static_cast<std::size_t> (ones < 4 ? ones - 1 : 3);
    char32_t codePoint = lead & (0x7Fu >> ones);
    std::size_t length = 1;
    while (length <= announced && pos + length < text.size() && isContinuation (text[pos + length]))
        codePoint = (codePoint << 6) | (static_cast<unsigned char> (text[pos + length++]) & 0x3Fu);

    // Overlong forms and bytes 0xF8..0xFF decode to nothing, so a stray byte
    // never turns into a letter that then gets upper-cased.
    constexpr char32_t shortest[] = { 0, 0x80, 0x800, 0x10000 };
    const bool complete = ones <= 4 && length == announced + 1;
    return { length, codePoint, complete && codePoint >= shortest[announced] && codePoint <= 0x10FFFF };
}

bool inRange (char32_t c, char32_t first, char32_t last) noexcept
{
    return c >= first && c <= last;
}

// Upper case of one code point (ß is handled by the caller: it grows to two letters).
char32_t upperOf (char32_t c, int languageIndex) noexcept
{
    if (languageIndex == turkish && c == U'i')
        return U'\u0130';
    if (inRange (c, U'a', U'z') || inRange (c, 0xE0, 0xF6) || inRange (c, 0xF8, 0xFE) || inRange (c, 0x430, 0x44F))
        return c - 0x20;
    if (c == 0xFF)
        return 0x178;
    if ((inRange (c, 0x100, 0x130) || inRange (c, 0x132, 0x137) || inRange (c, 0x14A, 0x177)) && c % 2 == 1)
        return c - 1;
    if (c == 0x131)
        return U'I';
    if ((inRange (c, 0x139, 0x148) || inRange (c, 0x179, 0x17E)) && c % 2 == 0)
        return c - 1;
    if (inRange (c, 0x450, 0x45F))
        return c - 0x50;
    return c;
}

// Every upper-case form the rules produce lies below U+0800.
void appendUtf8 (std::string& out, char32_t c)
{
    if (c < 0x80)
    {
        out += static_cast<char> (c);
        return;
    }
    out += static_cast<char> (0xC0 | (c >> 6));
    out += static_cast<char> (0x80 | (c & 0x3F));
}

} // namespace

std::string toUpperFor (std::string_view text, int languageIndex)
{
    std::string out;
    out.reserve (text.size() + 2);
    for (std::size_t pos = 0; pos < text.size();)
    {
        const auto c = characterAt (text, pos);
        const auto bytes = text.substr (pos, c.length);
        pos += c.length;

        if (! c.decoded)
        {
            out += bytes; // not UTF-8: copied as it came
            continue;
        }
        if (c.codePoint == 0xDF)
        {
            out += "SS";
            continue;
        }
        const auto upper = upperOf (c.codePoint, languageIndex);
        if (upper == c.codePoint)
            out += bytes;
        else
            appendUtf8 (out, upper);
    }
    return out;
}

std::string capitaliseFor (std::string_view text, int languageIndex)
{
    if (text.empty())
        return {};
    const auto first = characterAt (text, 0).length;
    return toUpperFor (text.substr (0, first), languageIndex) + std::string (text.substr (first));
}
} // namespace zo::plugins::zuv::ui::i18n
