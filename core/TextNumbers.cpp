#include "core/TextNumbers.h"

#include <cmath>
#include <cstdlib>

namespace zo::core
{
std::optional<double> readNumber (const juce::String& text, bool wholeText)
{
    const char* start = text.toRawUTF8();
    char* end = nullptr;
    const double value = std::strtod (start, &end);
    if (end == start || ! std::isfinite (value) || (wholeText && *end != 0))
        return std::nullopt;
    return value;
}
} // namespace zo::core
