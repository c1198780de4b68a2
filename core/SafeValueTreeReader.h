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
//
// A text that is not valid UTF-8 is no reason to lose the rest: a name (a
// type or a property's) becomes question marks, which nobody knows, and a
// text value arrives as binary data, which no text reader takes. The caller
// drops what it does not know (stateTree::keepKnownShape).
juce::ValueTree readValueTreeSafely (const void* data, std::size_t numBytes);
} // namespace zo::core
