#include "core/TextNumbers.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace zo::core
{
// std::from_chars reads a dot as the decimal mark whatever C locale the host
// has set (strtod would stop at the dot under a comma-decimal locale).
std::optional<double> readNumber (const juce::String& text, bool wholeText)
{
    const char* p = text.toRawUTF8();
    const char* const end = p + std::strlen (p);
    while (p != end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    if (p != end && *p == '+' && p + 1 != end && *(p + 1) != '-')
        ++p;

    double value = 0.0;
    const auto [stop, error] = std::from_chars (p, end, value, std::chars_format::general);
    if (error != std::errc() || ! std::isfinite (value) || (wholeText && stop != end))
        return std::nullopt;
    return value;
}
} // namespace zo::core
