#pragma once

#include <cstddef>
#include <juce_core/juce_core.h>

namespace zo::core
{
// Bytes read from a file as text, the way JUCE decodes a text file: a UTF-8
// or UTF-16 byte-order mark is honoured, valid UTF-8 is read as such and
// anything else as Windows-1252. Unlike JUCE's own String::createStringFromData,
// it never reads past the bytes it is given (JUCE 7.0.5 looks one byte beyond
// a UTF-8 byte-order mark with nothing after it).
juce::String textFromBytes (const void* data, size_t size);
} // namespace zo::core
