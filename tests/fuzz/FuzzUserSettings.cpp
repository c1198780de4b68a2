// The per-user settings files with any content: the window scale, the kit's
// language and the product's language. Each reads as a usable value.
#include "gui/UserSettings.h"
#include "plugins/zuv/ui/Editor.h"
#include "plugins/zuv/ui/ProductTexts.h"
#include "tests/fuzz/FuzzSupport.h"

// One input is written to three files in turn, so the same bytes reach each reader whatever they
// were meant for.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    namespace settings = zo::gui::settings;
    // Built on the first input, ahead of the file paths below that hang off it. The folder need
    // not exist yet: writeFile creates it when its first open fails.
    static const auto folder = [] {
        zuvfuzz::startOnce();
        return zuvfuzz::appDataFolder().getChildFile ("settings");
    }();

    static const auto scaleFile = folder.getChildFile ("ui-scale.txt");
    zuvfuzz::writeFile (scaleFile, data, size);
    // No scale at all is accepted. The range test is negated so that NaN, which fails both
    // comparisons, aborts too.
    if (const auto scale = settings::readScale (scaleFile); scale && ! (*scale >= 0.75f && *scale <= 2.0f))
        std::abort();

    static const auto languageFile = folder.getChildFile ("language.txt");
    zuvfuzz::writeFile (languageFile, data, size);
    (void) settings::readLanguage (languageFile);

    static const auto productLanguageFile = folder.getChildFile ("lang.txt");
    zuvfuzz::writeFile (productLanguageFile, data, size);
    const int language = zo::plugins::zuv::ui::Editor::readProductLanguage (productLanguageFile);
    if (language < 0 || language >= zo::plugins::zuv::ui::i18n::languageCount)
        std::abort();
    return 0;
}
