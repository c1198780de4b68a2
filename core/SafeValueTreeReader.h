#pragma once

#include <cstddef>
#include <juce_data_structures/juce_data_structures.h>

namespace zo::core
{
// Reads a value tree in JUCE's binary stream form, but first walks the bytes
// and rejects anything malformed: counts larger than the remaining data,
// truncated strings, absurd nesting. JUCE's own reader trusts those counts and
// can be made to loop for minutes or reserve gigabytes by corrupt host data.
// Returns an invalid tree for anything that is not well formed.
juce::ValueTree readValueTreeSafely (const void* data, std::size_t numBytes);
} // namespace zo::core
