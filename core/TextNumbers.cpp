/*
 * Turns text and stored values into finite numbers. The float and int forms both go through
 * storedNumber, which passes strings to readNumber, so a NaN or infinity is gone before any clamp
 * or cast.
 */
#include "core/TextNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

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
    // std::from_chars refuses a leading plus, so it is stepped over here. "+-5" keeps its plus and
    // fails instead of reading as -5.
    if (p != end && *p == '+' && p + 1 != end && *(p + 1) != '-')
        ++p;

    double value = 0.0;
    const auto [stop, error] = std::from_chars (p, end, value, std::chars_format::general);
    // std::from_chars also accepts "inf" and "nan", hence the finite test. "12 dB" gives 12, or
    // nothing with wholeText.
    if (error != std::errc() || ! std::isfinite (value) || (wholeText && stop != end))
        return std::nullopt;
    return value;
}

std::optional<double> storedNumber (const juce::var& value)
{
    if (value.isString())
        return readNumber (value.toString());
    if (! (value.isInt() || value.isInt64() || value.isDouble() || value.isBool()))
        return std::nullopt;
    const double number = value;
    if (! std::isfinite (number))
        return std::nullopt;
    return number;
}

std::optional<float> storedFloat (const juce::var& value)
{
    const auto number = storedNumber (value);
    if (! number)
        return std::nullopt;
    constexpr double largest = std::numeric_limits<float>::max();
    return (float) std::clamp (*number, -largest, largest);
}

std::optional<int> storedInt (const juce::var& value)
{
    const auto number = storedNumber (value);
    if (! number)
        return std::nullopt;
    // The fraction is cut towards zero, then the range applied: -2.9 gives -2 and 3e9 gives
    // 2147483647.
    return (int) std::clamp (std::trunc (*number), (double) std::numeric_limits<int>::min(),
                             (double) std::numeric_limits<int>::max());
}
} // namespace zo::core
