/*
 * Translates the kit's own interface texts from a fixed table and converts languages to and from
 * their short codes. translate() scans the rows in order and takes the column for the language.
 * Both conversions end in English when nothing else matches, so a language read from damaged text
 * is still usable.
 */
#include "gui/Translations.h"

#include <iterator>

namespace zo::gui::i18n
{
namespace
{
// Non-ASCII letters are written as UTF-8 bytes. Some literals are split right after such a byte
// because a hex escape swallows every hex digit that follows: in "\xbc" "ck" the c would otherwise
// become part of the escape.
const Row sharedRows[] = {
    // Tooltips of the kit's own controls. The bottom bar's keys were written
    // in German; English users get an English text rather than the key.
    { "bypass: plugin klanglos durchschleifen", "bypass: pass the signal through untouched",
      "bypass: plugin klanglos durchschleifen", "bypass: sinyali i\xc5\x9flemeden ge\xc3\xa7ir" },
    { "delta: nur den bearbeiteten Anteil hoeren", "delta: hear only what is taken out",
      "delta: nur den bearbeiteten Anteil h\xc3\xb6ren",
      "delta: yaln\xc4\xb1zca \xc3\xa7\xc4\xb1kar\xc4\xb1lan k\xc4\xb1sm\xc4\xb1 dinle" },
    { "drag to change, click to type, double-click to reset", "drag to change, click to type, double-click to reset",
      "ziehen zum \xc3\xa4ndern, klicken zum eintippen, doppelklick setzt zur\xc3\xbc"
      "ck",
      "de\xc4\x9fi\xc5\x9ftirmek i\xc3\xa7in s\xc3\xbcr\xc3\xbckle, yazmak i\xc3\xa7in t\xc4\xb1kla, s\xc4\xb1"
      "f\xc4\xb1rlamak i\xc3\xa7in \xc3\xa7ift t\xc4\xb1kla" },
    { "click to switch on or off", "click to switch on or off", "klicken zum ein- und ausschalten",
      "a\xc3\xa7\xc4\xb1p kapatmak i\xc3\xa7in t\xc4\xb1kla" },
    { "window size", "window size",
      "fenstergr\xc3\xb6\xc3\x9f"
      "e",
      "pencere boyutu" },
    { "info", "info", "info", "bilgi" },
    { "language", "language", "sprache", "dil" },
    { "latency", "latency", "latenz", "gecikme" },
    { "samples", "samples", "samples", "\xc3\xb6rnek" },
    { "support", "support", "support", "destek" },
};
} // namespace

juce::String translate (Lang lang, const juce::String& key)
{
    for (const auto& row : sharedRows)
    {
        // Keys must match exactly, including case, and the first matching row wins.
        if (juce::String::fromUTF8 (row.key != nullptr ? row.key : "") != key)
            continue;
        const char* text = lang == Lang::german ? row.german : lang == Lang::turkish ? row.turkish : row.english;
        // A matched row with a null text gives an empty string; only an unmatched key is returned
        // as it came.
        return text != nullptr ? juce::String::fromUTF8 (text) : juce::String();
    }
    return key;
}

juce::String languageCode (Lang lang)
{
    switch (lang)
    {
        case Lang::german: return "de";
        case Lang::turkish: return "tr";
        case Lang::english: break;
    }
    // Reached for English and for a value outside the enum.
    return "en";
}

Lang languageFromText (const juce::String& text)
{
    // Only the start of the trimmed, lower-cased text counts, so " DE" and "de-AT" both read as
    // German.
    const auto code = text.trim().toLowerCase();
    if (code.startsWith ("de"))
        return Lang::german;
    if (code.startsWith ("tr"))
        return Lang::turkish;
    return Lang::english;
}
} // namespace zo::gui::i18n
