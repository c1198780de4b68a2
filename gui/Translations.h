#pragma once

#include <juce_core/juce_core.h>

namespace zo::gui::i18n
{
// The interface languages the kit knows. Any other value reads as English.
enum class Lang
{
    english = 0,
    german = 1,
    turkish = 2
};

// One row of the kit's shared words: key, English, German, Turkish (a null
// text is an empty string).
struct Row
{
    const char* key;
    const char* english;
    const char* german;
    const char* turkish;
};

// The key's text in the language; a key without a row comes back unchanged
// (texts the caller already translated pass through).
juce::String translate (Lang lang, const juce::String& key);

// The language's code in the language file ("en", "de", "tr") and back.
juce::String languageCode (Lang lang);
Lang languageFromText (const juce::String& text);
} // namespace zo::gui::i18n
