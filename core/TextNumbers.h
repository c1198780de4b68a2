#pragma once

#include <optional>
#include <juce_core/juce_core.h>

namespace zo::core
{
// The finite number a text starts with (leading white space skipped), or
// nothing. With wholeText, nothing may follow the number.
std::optional<double> readNumber (const juce::String& text, bool wholeText = false);

// The finite number a stored value (host state, preset file) holds: a number,
// a boolean, or a text that starts with a number. Anything else is nothing.
std::optional<double> storedNumber (const juce::var& value);

// A stored number as a float or an int, clamped to the type's range: JUCE's
// own conversions of an out-of-range double are undefined behaviour.
std::optional<float> storedFloat (const juce::var& value);
std::optional<int> storedInt (const juce::var& value);
} // namespace zo::core
