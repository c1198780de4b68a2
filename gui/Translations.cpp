#include "gui/Translations.h"

#include <iterator>

namespace zo::gui::i18n
{
namespace
{
const Row sharedRows[] = {
    { "window size", "window size", "fenstergr\xc3\xb6\xc3\x9f" "e", "pencere boyutu" },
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
        if (juce::String::fromUTF8 (row.key != nullptr ? row.key : "") != key)
            continue;
        const char* text = lang == Lang::german    ? row.german
                         : lang == Lang::turkish ? row.turkish
                                                 : row.english;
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
    return "en";
}

Lang languageFromText (const juce::String& text)
{
    const auto code = text.trim().toLowerCase();
    if (code.startsWith ("de"))
        return Lang::german;
    if (code.startsWith ("tr"))
        return Lang::turkish;
    return Lang::english;
}
} // namespace zo::gui::i18n
