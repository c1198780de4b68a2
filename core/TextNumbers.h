#pragma once

#include <optional>
#include <juce_core/juce_core.h>

namespace zo::core
{
// The finite number a text starts with (leading white space skipped), or
// nothing. With wholeText, nothing may follow the number.
std::optional<double> readNumber (const juce::String& text, bool wholeText = false);
} // namespace zo::core
