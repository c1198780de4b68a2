#pragma once

#include <cstddef>
#include <juce_core/juce_core.h>

namespace zo::core
{
// Bytes from outside (a file, a download) as text, the way JUCE decodes a
// text file: a UTF-8 or UTF-16 byte-order mark is honoured, valid UTF-8 is
// read as such and anything else as Windows-1252. A zero byte becomes U+FFFD,
// so nothing after it is lost.
//
// Unlike JUCE's own String::createStringFromData, "valid" is strict (RFC 3629:
// no over-long forms, no surrogates, nothing past U+10FFFF). JUCE 7.0.5 keeps
// an over-long form's bytes as they are, and every later copy of such a
// string sizes its buffer by the decoded characters, then copies the longer
// raw bytes into it. It also never reads past the bytes it is given (JUCE
// looks one byte beyond a UTF-8 byte-order mark with nothing after it).
juce::String textFromBytes (const void* data, size_t size);

// True when the bytes are well-formed UTF-8 in the strict sense above.
bool isStrictUtf8 (const void* data, size_t size);
} // namespace zo::core
