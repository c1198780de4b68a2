#include "core/XmlCheck.h"

#include <cctype>
#include <cstring>
#include <limits>
#include <string_view>

#include <juce_core/juce_core.h>

namespace zo::core
{
namespace
{
class Scanner
{
public:
    Scanner (std::string_view text, int depthLimit) : rest (text), maxDepth (depthLimit) { }

    bool document()
    {
        if (rest.starts_with ("\xef\xbb\xbf"))
            rest.remove_prefix (3);
        // The sixth character tells the declaration from a longer name: "<?xml-stylesheet" is not
        // skipped here and then fails as an element, since '?' starts no name.
        if (rest.starts_with ("<?xml") && (rest.size() == 5 || isSpace (rest[5]) || rest[5] == '?'))
            if (! skipPast ("?>"))
                return false;
        if (! misc() || ! rest.starts_with ("<") || ! element (1))
            return false;
        // After the root element, blanks and comments may follow; a second root or stray text
        // leaves something in rest and fails.
        return misc() && rest.empty();
    }

private:
    static bool isSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool isNameStart (char c)
    {
        // Bytes from 0x80 up count as name characters, so names in multi-byte UTF-8 pass without
        // being decoded. The cast matters where char is signed.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || (unsigned char) c >= 0x80;
    }
    static bool isNameChar (char c) { return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

    void skipSpace()
    {
        while (! rest.empty() && isSpace (rest.front()))
            rest.remove_prefix (1);
    }

    bool skipPast (std::string_view marker)
    {
        const auto at = rest.find (marker);
        if (at == std::string_view::npos)
            return false;
        rest.remove_prefix (at + marker.size());
        return true;
    }

    // Blanks and comments between elements.
    bool misc()
    {
        for (;;)
        {
            skipSpace();
            if (! rest.starts_with ("<!--"))
                return true;
            // The opening goes first, so its dashes cannot serve as part of the closing marker:
            // "<!-->" is still an open comment.
            rest.remove_prefix (4);
            if (! skipPast ("-->"))
                return false;
        }
    }

    // Returns an empty view, with nothing consumed, when no name starts here. The result points
    // into the caller's text, so it stays valid while rest moves on.
    std::string_view name()
    {
        if (rest.empty() || ! isNameStart (rest.front()))
            return {};
        size_t n = 1;
        while (n < rest.size() && isNameChar (rest[n]))
            ++n;
        const auto result = rest.substr (0, n);
        rest.remove_prefix (n);
        return result;
    }

    // &name; &#123; &#x1F;
    bool entity()
    {
        // Callers have already seen the '&'. For "&amp;" n becomes 3, and the name and its
        // semicolon are dropped together. The form alone is tested, not whether the name is
        // defined.
        rest.remove_prefix (1);
        size_t n = 0;
        while (n < rest.size() && n < 12 && (std::isalnum ((unsigned char) rest[n]) || rest[n] == '#'))
            ++n;
        if (n == 0 || n >= rest.size() || rest[n] != ';')
            return false;
        rest.remove_prefix (n + 1);
        return true;
    }

    bool attributeValue()
    {
        if (rest.empty() || (rest.front() != '"' && rest.front() != '\''))
            return false;
        const char quote = rest.front();
        rest.remove_prefix (1);
        while (! rest.empty() && rest.front() != quote)
        {
            if (rest.front() == '<')
                return false;
            if (rest.front() == '&')
            {
                if (! entity())
                    return false;
                // entity() has already moved past the semicolon; dropping one more character could
                // swallow the closing quote.
                continue;
            }
            rest.remove_prefix (1);
        }
        if (rest.empty())
            return false;
        rest.remove_prefix (1);
        return true;
    }

    // Expects rest to start with '<' and consumes up to the matching end tag or "/>". The root has
    // depth 1, so a limit of 1 allows no child elements.
    bool element (int depth)
    {
        if (depth > maxDepth)
            return false;
        rest.remove_prefix (1); // '<'
        const auto tag = name();
        if (tag.empty())
            return false;

        for (;;)
        {
            // Noted before the blanks are skipped, because an attribute needs one in front of it:
            // a="1"b="2" is refused, while '>' and "/>" may follow directly.
            const bool spaced = ! rest.empty() && isSpace (rest.front());
            skipSpace();
            if (rest.starts_with ("/>"))
            {
                rest.remove_prefix (2);
                return true;
            }
            if (rest.starts_with (">"))
            {
                rest.remove_prefix (1);
                break;
            }
            if (! spaced || name().empty())
                return false;
            skipSpace();
            if (! rest.starts_with ("="))
                return false;
            rest.remove_prefix (1);
            skipSpace();
            if (! attributeValue())
                return false;
        }

        // The end tag, comment and CDATA all begin with '<', so they are tested before the last
        // branch takes that character as a child's start.
        for (;;)
        {
            if (rest.empty())
                return false;
            const char c = rest.front();
            if (c == '&')
            {
                if (! entity())
                    return false;
            }
            else if (c != '<')
            {
                rest.remove_prefix (1);
            }
            else if (rest.starts_with ("</"))
            {
                rest.remove_prefix (2);
                // Each call keeps its own tag, so in "<a><b></a>" the end tag meets "b" and fails.
                if (name() != tag)
                    return false;
                skipSpace();
                if (! rest.starts_with (">"))
                    return false;
                rest.remove_prefix (1);
                return true;
            }
            else if (rest.starts_with ("<!--"))
            {
                rest.remove_prefix (4);
                if (! skipPast ("-->"))
                    return false;
            }
            else if (rest.starts_with ("<![CDATA["))
            {
                // Inside CDATA '<' and '&' are ordinary text, so the scan jumps straight to the
                // end marker.
                rest.remove_prefix (9);
                if (! skipPast ("]]>"))
                    return false;
            }
            else if (! element (depth + 1))
            {
                return false;
            }
        }
    }

    std::string_view rest;
    int maxDepth;
};
} // namespace

bool isPlainXml (const void* data, std::size_t size, int maxDepth)
{
    if (data == nullptr || size == 0 || size > (std::size_t) std::numeric_limits<int>::max())
        return false;
    const auto* bytes = static_cast<const char*> (data);
    // The scan first: it stops at the first fault, where the encoding check
    // reads every byte of a large damaged file.
    return Scanner ({ bytes, size }, maxDepth).document() && std::memchr (bytes, 0, size) == nullptr
        && juce::CharPointer_UTF8::isValidString (bytes, (int) size);
}
} // namespace zo::core
