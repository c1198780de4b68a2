/*
 * Checks that translate looks a key up by language and returns the key itself when it has no
 * entry, and that the text of a stored language file is turned into a language, with English for
 * whatever it does not recognise.
 */
#include <gtest/gtest.h>

#include "gui/Translations.h"

using zo::gui::i18n::Lang;
using zo::gui::i18n::translate;

TEST (Translations, KitWordsInEveryLanguageAndUnknownKeysPassThrough)
{
    struct Case
    {
        Lang lang;
        const char* key;
        const char* expected;
    };
    // The last letter of the German word stands in its own literal because a hex escape takes
    // every hex digit that follows, so \x9f and e together would form one number.
    const Case cases[] = {
        { Lang::german, "window size",
          "fenstergr\xc3\xb6\xc3\x9f"
          "e" },
        { Lang::turkish, "samples", "\xc3\xb6rnek" },
        { Lang::turkish, "support", "destek" },
        { Lang::english, "latency", "latency" },
        { Lang::german, "Window size", "Window size" },            // keys are case-sensitive
        { (Lang) 7, "language", "language" },                      // unknown language reads as English
        { Lang::german, "", "" },                                  // empty key
        { Lang::turkish, "amount: how deep", "amount: how deep" }, // already-translated texts pass through
        { Lang::english, "bypass: plugin klanglos durchschleifen", "bypass: pass the signal through untouched" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (translate (c.lang, c.key), juce::String::fromUTF8 (c.expected)) << c.key;
}

TEST (Translations, LanguageFileTextIsReadLeniently)
{
    using zo::gui::i18n::languageFromText;
    EXPECT_EQ (languageFromText (" DE \r\n"), Lang::german);
    EXPECT_EQ (languageFromText ("deutsch"), Lang::german);
    EXPECT_EQ (languageFromText ("tr"), Lang::turkish);
    EXPECT_EQ (languageFromText ("fr"), Lang::english);
    EXPECT_EQ (languageFromText (""), Lang::english);
    EXPECT_EQ (zo::gui::i18n::languageCode ((Lang) 9), "en");
}
