/*
 * Checks the translated interface texts and the functions that pick a language and change case.
 * The first tests view each language's Table as a plain array of pointers, so they reach every
 * field without naming it, and compare translations with English field by field. A table of exact
 * wordings then pins chosen fields through member pointers. The last two tests run the case
 * functions on well-formed and on broken UTF-8, the latter from heap buffers without a spare byte,
 * so that a memory checker can see a read past the end.
 */
#include "plugins/zuv/ui/ProductTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace i18n = zo::plugins::zuv::ui::i18n;
using i18n::Table;

namespace
{
// Unscoped, so that the names convert to the int index textsFor takes. The order is a contract: it
// has to match the library's language order and the columns of the tables below. The row for
// Table::code in FixedTextsAreExact fails if the two drift apart. English must stay first, because
// the translation test starts its loop at `de` to skip it.
enum Language
{
    en,
    de,
    tr,
    es,
    it,
    ru
};

using Fields = std::array<const char8_t*, i18n::fieldCount>;

// Turns a Table into an array that can be walked by index, where index i is the i-th pointer in
// declaration order. bit_cast compiles only if both types have the same size and are trivially
// copyable, so a Table that no longer matches fieldCount pointers stops the build instead of
// shifting the fields silently.
Fields fieldsOf (int language)
{
    return std::bit_cast<Fields> (i18n::textsFor (language));
}

// Makes an owned char string, because std::string comparison looks at the contents and GoogleTest
// prints it as text. Comparing the char8_t pointers themselves would compare addresses.
std::string text (const char8_t* field)
{
    return std::string (i18n::utf8 (field));
}

// printf conversions ("%s", "%2d", "%%"), sorted.
std::vector<std::string> placeholdersIn (std::string_view s)
{
    std::vector<std::string> found;
    // The search resumes behind the placeholder just taken, so the second sign of "%%" is not
    // mistaken for the start of another one.
    for (auto pos = s.find ('%'); pos != std::string_view::npos; pos = s.find ('%', pos))
    {
        auto end = pos + 1;
        // Skips flags, width and precision. For "%2d" this moves `end` from the 2 to the d, and
        // the next statement adds the d, giving "%2d". For "%s" nothing is skipped.
        while (end < s.size() && std::strchr ("0123456789.$-+#", s[end]) != nullptr)
            ++end;
        // Takes the conversion letter as well. The limit matters when the text ends early: a lone
        // "%" at the end is returned as "%" instead of moving `end` beyond the text.
        end = std::min (end + 1, s.size());
        found.emplace_back (s.substr (pos, end - pos));
        pos = end;
    }
    // Word order differs between languages, so placeholders are compared as a sorted list: the
    // same ones the same number of times, in whatever order they appear.
    std::sort (found.begin(), found.end());
    return found;
}

// Counts matches that do not overlap, since the search continues after the whole piece: "aa" is
// found once in "aaa". The piece must not be empty, because the position would then never advance
// and the loop would not end.
std::size_t occurrences (std::string_view s, std::string_view piece)
{
    std::size_t n = 0;
    for (auto pos = s.find (piece); pos != std::string_view::npos; pos = s.find (piece, pos + piece.size()))
        ++n;
    return n;
}

// The runs of digits in a text ("at 100 ... 30 dB" gives 100 and 30).
std::vector<std::string> numbersIn (std::string_view s)
{
    std::vector<std::string> found;
    // There is no step in the loop header, because each round jumps to the end of the run it
    // found. "ZUV 1.0" gives "1" and then "0": the dot separates two runs, so a translation may
    // write the decimal sign its own way. Repeated numbers are returned repeatedly.
    for (std::size_t pos = 0; pos < s.size();)
    {
        const auto start = s.find_first_of ("0123456789", pos);
        if (start == std::string_view::npos)
            break;
        // When the digits reach the end of the text the search returns npos, and the minimum turns
        // that into the text's length. Without it `pos` would be npos, and the length handed to
        // substr would no longer describe the run.
        const auto end = std::min (s.find_first_not_of ("0123456789", start), s.size());
        found.emplace_back (s.substr (start, end - start));
        pos = end;
    }
    return found;
}

// Upper-cases bytes held in a buffer of exactly their size, so that reading
// one byte too far is caught by AddressSanitizer.
std::string upperFromExactBuffer (std::string_view bytes, int language)
{
    // A plain array has no terminator. In a std::string the byte after the last character is a
    // readable zero, so a read one too far would go unnoticed there.
    const auto buffer = std::make_unique<char[]> (bytes.size());
    std::copy (bytes.begin(), bytes.end(), buffer.get());
    return i18n::toUpperFor (std::string_view (buffer.get(), bytes.size()), language);
}
} // namespace

TEST (ProductTexts, EveryFieldHasTextInEveryLanguage)
{
    for (int language = 0; language < i18n::languageCount; ++language)
    {
        const auto fields = fieldsOf (language);
        // Goes by index, so a field added to Table is covered without any change here. An index
        // says little in a failure message, which is why the English text of the same field is
        // printed with it.
        for (std::size_t i = 0; i < fields.size(); ++i)
            EXPECT_FALSE (i18n::utf8 (fields[i]).empty())
                << text (i18n::textsFor (language).code) << ", field " << i << " (English: " << text (fieldsOf (en)[i]) << ")";
    }
}

TEST (ProductTexts, TranslationsKeepPlaceholdersDashesAndNames)
{
    // What code splits at or fills in, and what must read the same everywhere.
    const std::string_view kept[] = { " — ", " …", "ZUV", "zorvane.com" };

    const auto english = fieldsOf (en);
    // Starts after English, which is the source the others are measured against.
    for (int language = de; language < i18n::languageCount; ++language)
    {
        const auto fields = fieldsOf (language);
        for (std::size_t i = 0; i < fields.size(); ++i)
        {
            const auto source = i18n::utf8 (english[i]);
            const auto translation = i18n::utf8 (fields[i]);
            const auto where = text (i18n::textsFor (language).code) + ": " + std::string (translation);

            // Must match exactly: a placeholder too many would make the formatting read an
            // argument that was not passed, and one too few would drop a value.
            EXPECT_EQ (placeholdersIn (translation), placeholdersIn (source)) << where;
            // At least as many as in English, not exactly as many, so a translation may use an
            // additional dash of its own. The pieces include their leading spaces, and " — " also
            // its trailing one, so a dash without them does not count.
            for (auto piece : kept)
                EXPECT_GE (occurrences (translation, piece), occurrences (source, piece)) << where << " lost \"" << piece << '"';
            // Figures are facts about the plugin, so they have to survive translation. An English
            // text with "10 dB" and "100" asks for both "10" and "100", at whatever place in the
            // sentence.
            for (const auto& number : numbersIn (source))
                EXPECT_NE (translation.find (number), std::string_view::npos) << where << " lost " << number;
        }
    }
}

TEST (ProductTexts, FixedTextsAreExact)
{
    // English, German, Turkish, Spanish, Italian, Russian; a missing entry is
    // free wording (checked above for what it has to keep).
    struct Case
    {
        // A pointer to a member names the field without being tied to one language. The loop below
        // applies it to each language's table in turn.
        const char8_t* Table::*field;
        // Indexed by language. A row with fewer texts than languages leaves the remaining entries
        // null, which is how a row such as amountTip pins only the English wording. Entries can be
        // left out only from the end, so a text must stay in its own language's column.
        std::array<const char8_t*, i18n::languageCount> texts;
    };
    // The wording here is a second copy of the product's texts, so an intended change of a pinned
    // text has to be made in both places. A field that has no row here is still covered by the two
    // tests above.
    const Case cases[] = {
        { &Table::code, { u8"en", u8"de", u8"tr", u8"es", u8"it", u8"ru" } },
        { &Table::languageName, { u8"english", u8"deutsch", u8"türkçe", u8"español", u8"italiano", u8"русский" } },
        { &Table::language, { u8"language", u8"sprache", u8"dil", u8"idioma", u8"lingua", u8"язык" } },
        { &Table::amount, { u8"amount", u8"stärke", u8"miktar", u8"cantidad", u8"quantità", u8"степень" } },
        { &Table::lowCut, { u8"low cut", u8"low cut", u8"low cut", u8"low cut", u8"low cut", u8"low cut" } },
        { &Table::highCut, { u8"high cut", u8"high cut", u8"high cut", u8"high cut", u8"high cut", u8"high cut" } },
        { &Table::freeze, { u8"freeze", u8"freeze", u8"freeze", u8"freeze", u8"freeze", u8"freeze" } },
        { &Table::attack, { u8"attack", u8"attack", u8"attack", u8"attack", u8"attack", u8"атака" } },
        { &Table::release, { u8"release", u8"release", u8"release", u8"release", u8"release", u8"релиз" } },
        { &Table::mode, { u8"mode", u8"modus", u8"mod", u8"modo", u8"modo", u8"режим" } },
        { &Table::pan, { u8"pan", u8"pan", u8"pan", u8"pan", u8"pan", u8"пан" } },
        { &Table::scAudition,
          { u8"sc audition", u8"sc abhören", u8"sc dinle", u8"escucha sc", u8"ascolto sc", u8"sc прослушка" } },
        { &Table::smooth, { u8"smooth", u8"glättung", u8"yumuşatma", u8"suavizado", u8"smussatura", u8"плавность" } },
        { &Table::advanced, { u8"advanced", u8"erweitert", u8"gelişmiş", u8"avanzado", u8"avanzato", u8"расширенный" } },
        { &Table::leftRight, { u8"l/r", u8"l/r", u8"l/r", u8"l/r", u8"l/r", u8"l/r" } },
        { &Table::midSide, { u8"m/s", u8"m/s", u8"m/s", u8"m/s", u8"m/s", u8"m/s" } },
        { &Table::modeKey, { u8"mode", u8"modus", u8"mod", u8"modo", u8"modo", u8"режим" } },
        { &Table::amountTip, { u8"how deep the sidechain cuts into this track" } },
        { &Table::lowCutTip, { u8"nothing below this frequency is cut" } },
        { &Table::highCutTip, { u8"nothing above this frequency is cut" } },
        { &Table::freezeTip, { u8"hold the current cut as a static eq" } },
        { &Table::attackTip, { u8"how fast the cut follows a rise" } },
        { &Table::releaseTip, { u8"how fast the cut lets go" } },
        { &Table::modeTip, { u8"cut in left/right or in mid/side" } },
        { &Table::panTip, { u8"where the cut lands: left/right, or mid/side" } },
        { &Table::scAuditionTip, { u8"listen to the sidechain with the cuts applied" } },
        { &Table::smoothTip, { u8"spread the cut over neighbouring bands" } },
        { &Table::advancedTip, { u8"show pan, mode, attack, release, smooth" } },
        { &Table::spectrumTip, { u8"sidechain spectrum and the cut — hover for values, drag the cut lines" } },
        { &Table::bypassTip, { u8"switch ZUV off without a click" } },
        { &Table::amountHelpShape,
          { u8"Turn up to carve more room: at 100 the loudest part of the sidechain takes 30 dB out of this track." } },
        { &Table::lowCutHelp, { u8"Below this frequency the track is left alone — keep a sub or a vocal body out of it." } },
        { &Table::highCutHelp,
          { u8"Above this frequency the track is left alone — keep a kick's click from thinning the highs." } },
        { &Table::freezeHelp, { u8"Holds the cut exactly as it is now, like a static eq drawn by the sidechain." } },
        { &Table::attackHelpShape,
          { u8"How quickly the cut opens when the sidechain hits — short for drums, longer for pads (the analysis itself takes "
            u8"about 10 ms, so 5 is as fast as it gets)." } },
        { &Table::releaseHelp,
          { u8"How quickly the cut closes after the sidechain fades — short keeps the groove, long keeps it smooth." } },
        { &Table::modeHelpLeftRight, { u8"Cut left and right as they are." } },
        { &Table::modeHelpMidSide, { u8"Cut the middle and the sides separately — use pan to pick which." } },
        { &Table::panHelp,
          { u8"Where the cut lands: fully left, fully right, or in between; in m/s: middle, sides, or between." } },
        { &Table::scAuditionHelp, { u8"Hear what ZUV is listening to: the sidechain, with the low and high cut applied." } },
        { &Table::smoothHelp, { u8"Spreads each cut into the neighbouring bands so nothing sounds like a comb." } },
        { &Table::advancedHelp, { u8"Opens pan, mode, attack, release and smooth below." } },
        { &Table::spectrumHelp,
          { u8"Orange is the sidechain, white is the cut; move the pointer to read frequency and depth, drag the low cut and "
            u8"high cut lines to move them." } },
        { &Table::bypassHelp, { u8"Switches ZUV off without a click; the window dims while it is off." } },
        { &Table::previousPresetHelp, { u8"One preset back." } },
        { &Table::nextPresetHelp, { u8"One preset on." } },
        { &Table::presetBoxHelp,
          { u8"Opens the preset list — factory sounds and your own. A * after the name means: changed, not saved yet — open the "
            u8"list and press Save to keep it." } },
        { &Table::slotsHelp, { u8"Two versions side by side: park one on a, try the other on b." } },
        { &Table::undoHelp, { u8"Takes back the last change." } },
        { &Table::redoHelp, { u8"Brings back what you just undid." } },
        { &Table::helpButtonHelp, { u8"Short help about this plugin." } },
        { &Table::settingsHelp, { u8"Settings: engine, window size, language and plugin info." } },
        { &Table::sidechain, { u8"sidechain", u8"sidechain", u8"sidechain", u8"sidechain", u8"sidechain", u8"сайдчейн" } },
        { &Table::cut, { u8"cut", u8"absenkung", u8"kesim", u8"corte", u8"taglio", u8"вырез" } },
        { &Table::scTag, { u8"sc", u8"sc", u8"sc", u8"sc", u8"sc", u8"sc" } },
        { &Table::cutTag, { u8"cut", u8"cut", u8"kesim", u8"corte", u8"taglio", u8"вырез" } },
        { &Table::statusSidechainBus,
          { u8"listening to the sidechain bus", u8"hört auf den sidechain-bus", u8"sidechain bus'ını dinliyor",
            u8"escuchando el bus de sidechain", u8"in ascolto sul bus sidechain", u8"слушает шину сайдчейна" } },
        { &Table::statusNoSidechainBus,
          { u8"no sidechain bus — listening to this track itself", u8"kein sidechain-bus — hört auf diese spur selbst",
            u8"sidechain bus'ı yok — bu kanalın kendisini dinliyor", u8"sin bus de sidechain — escuchando esta misma pista",
            u8"nessun bus sidechain — in ascolto su questa stessa traccia", u8"нет шины сайдчейна — слушает саму эту дорожку" } },
        { &Table::statusFrozen,
          { u8"frozen — the cut holds until you release it", u8"eingefroren — die absenkung bleibt, bis du sie freigibst",
            u8"donduruldu — sen bırakana kadar kesim tutuluyor", u8"congelado — el corte se mantiene hasta que lo sueltes",
            u8"congelato — il taglio resta finché non lo sblocchi", u8"заморожено — вырез держится, пока не отпустишь" } },
        { &Table::statusAudition,
          { u8"sc audition — you are hearing the sidechain, not this track",
            u8"sc abhören — du hörst den sidechain, nicht diese spur", u8"sc dinleme — bu kanalı değil, sidechain'i duyuyorsun",
            u8"escucha sc — estás oyendo el sidechain, no esta pista",
            u8"ascolto sc — stai sentendo il sidechain, non questa traccia",
            u8"sc прослушка — ты слышишь сайдчейн, а не эту дорожку" } },
        { &Table::statusNoSignal,
          { u8"no sidechain signal — nothing to cut yet", u8"kein sidechain-signal — noch nichts abzusenken",
            u8"sidechain sinyali yok — henüz kesilecek bir şey yok", u8"sin señal de sidechain — todavía no hay nada que cortar",
            u8"nessun segnale sidechain — ancora niente da tagliare", u8"нет сигнала сайдчейна — резать пока нечего" } },
        { &Table::introHelp,
          { u8"ZUV makes room: it takes out of this track exactly the frequencies the sidechain is playing." } },
        { &Table::close, { u8"close", u8"schließen", u8"kapat", u8"cerrar", u8"chiudi", u8"закрыть" } },
        { &Table::checkForUpdates,
          { u8"check for updates", u8"nach Updates suchen", u8"güncelleme ara", u8"buscar actualizaciones",
            u8"cerca aggiornamenti", u8"проверить обновления" } },
        { &Table::updateTo,
          { u8"update to", u8"Update auf", u8"şu sürüme güncelle:", u8"actualizar a", u8"aggiorna a", u8"обновить до" } },
        { &Table::update, { u8"update", u8"update", u8"güncelleme", u8"actualización", u8"aggiornamento", u8"обновление" } },
        { &Table::updateAvailable,
          { u8"ZUV %s is available. Install it now?", u8"ZUV %s ist verfügbar. Jetzt installieren?",
            u8"ZUV %s yayınlandı. Şimdi kurulsun mu?", u8"ZUV %s ya está disponible. ¿Instalarlo ahora?",
            u8"ZUV %s è disponibile. Installarlo ora?", u8"ZUV %s доступен. Установить сейчас?" } },
        { &Table::upToDate,
          { u8"ZUV is up to date.", u8"ZUV ist aktuell.", u8"ZUV güncel.", u8"ZUV está actualizado.", u8"ZUV è aggiornato.",
            u8"ZUV актуален." } },
        { &Table::noConnection, { u8"No connection — zorvane.com could not be reached." } },
        { &Table::lookingForUpdates, { u8"Looking for updates …" } },
        { &Table::yes, { u8"yes", u8"ja", u8"evet", u8"sí", u8"sì", u8"да" } },
        { &Table::no, { u8"no", u8"nein", u8"hayır", u8"no", u8"no", u8"нет" } },
        { &Table::doNotAskAgain,
          { u8"do not ask again", u8"nicht mehr fragen", u8"bir daha sorma", u8"no volver a preguntar", u8"non chiedere più",
            u8"больше не спрашивать" } },
        { &Table::engine, { u8"engine", u8"arbeitsweise", u8"çalışma biçimi", u8"motor", u8"motore", u8"алгоритм" } },
        { &Table::levelEngineItem,
          { u8"level — the louder the sidechain, the deeper the cut",
            u8"pegel — je lauter der Sidechain, desto tiefer die Absenkung",
            u8"seviye — sidechain ne kadar gürse kesim o kadar derin",
            u8"nivel — cuanto más fuerte el sidechain, más profundo el corte",
            u8"livello — più forte il sidechain, più profondo il taglio", u8"уровень — чем громче сайдчейн, тем глубже вырез" } },
        { &Table::shapeEngineItem,
          { u8"shape — the cut follows the sidechain's spectrum (ZUV 1.0)",
            u8"form — die Absenkung folgt dem Spektrum des Sidechains (ZUV 1.0)",
            u8"şekil — kesim sidechain'in spektrumunu izler (ZUV 1.0)",
            u8"forma — el corte sigue el espectro del sidechain (ZUV 1.0)",
            u8"forma — il taglio segue lo spettro del sidechain (ZUV 1.0)",
            u8"форма — вырез повторяет спектр сайдчейна (ZUV 1.0)" } },
        { &Table::focusEngineItem,
          { u8"focus — cuts only where and while the sidechain plays",
            u8"fokus — Absenkung nur, wo und solange der Sidechain spielt",
            u8"odak — yalnızca sidechain'in çaldığı yerde ve çaldığı sürece keser",
            u8"foco — corta solo donde y mientras suena el sidechain", u8"fuoco — taglia solo dove e finché suona il sidechain",
            u8"фокус — вырез только там, где играет сайдчейн, и пока он играет" } },
        { &Table::level, { u8"level", u8"pegel", u8"seviye", u8"nivel", u8"livello", u8"уровень" } },
        { &Table::shape, { u8"shape", u8"form", u8"şekil", u8"forma", u8"forma", u8"форма" } },
        { &Table::focus, { u8"focus", u8"fokus", u8"odak", u8"foco", u8"fuoco", u8"фокус" } },
        { &Table::levelEngineNote,
          { u8"Engine level: the louder the sidechain plays, the deeper it cuts. Switch it in the settings menu, top right." } },
        { &Table::shapeEngineNote,
          { u8"Engine shape: the cut follows the sidechain's spectrum, as in ZUV 1.0. Switch it in the settings menu, top "
            u8"right." } },
        { &Table::focusEngineNote,
          { u8"Engine focus: only the bands the sidechain plays are cut, and only while it plays. Switch it in the settings "
            u8"menu, top right." } },
        { &Table::smoothCoverTip, { u8"smooth only works with the shape engine" } },
        { &Table::smoothCoverHelp,
          { u8"Smooth has no effect in the level and focus engines — it only works with shape (settings menu, top right)." } },
        { &Table::amountHelpLevel,
          { u8"Turn up to carve more room: the louder the sidechain plays, the deeper it cuts into this track." } },
        { &Table::attackHelpLevel,
          { u8"How quickly the cut opens when the sidechain hits — short for drums, longer for pads." } },
        { &Table::amountHelpFocus,
          { u8"Turn up to carve more room: the bands the sidechain plays lose about 10 dB halfway and 40 dB at 100." } },
        { &Table::attackHelpFocus,
          { u8"How quickly a band is cut once the sidechain plays in it — short for drums, longer for pads." } },
        { &Table::releaseHelpFocus,
          { u8"How quickly a band comes back once the sidechain stops playing in it — short lets go at once, long keeps it "
            u8"smooth." } },
        { &Table::bypass, { u8"bypass", u8"bypass", u8"bypass", u8"bypass", u8"bypass", u8"байпас" } },
        { &Table::help, { u8"help", u8"hilfe", u8"yardım", u8"ayuda", u8"aiuto", u8"помощь" } },
        { &Table::menu, { u8"menu", u8"menü", u8"menü", u8"menú", u8"menu", u8"меню" } },
        { &Table::undo, { u8"undo", u8"rückgängig", u8"geri al", u8"deshacer", u8"annulla", u8"отменить" } },
        { &Table::redo, { u8"redo", u8"wiederholen", u8"yinele", u8"rehacer", u8"ripeti", u8"повторить" } },
        { &Table::slotA, { u8"slot A", u8"Slot A", u8"slot A", u8"slot A", u8"slot A", u8"слот A" } },
        { &Table::slotB, { u8"slot B", u8"Slot B", u8"slot B", u8"slot B", u8"slot B", u8"слот B" } },
        { &Table::windowSize,
          { u8"window size", u8"fenstergröße", u8"pencere boyutu", u8"tamaño de ventana", u8"dimensione finestra",
            u8"размер окна" } },
        { &Table::info, { u8"info", u8"info", u8"bilgi", u8"info", u8"info", u8"инфо" } },
        { &Table::latency, { u8"latency", u8"Latenz", u8"gecikme", u8"latencia", u8"latenza", u8"задержка" } },
        { &Table::samples, { u8"samples", u8"Samples", u8"örnek", u8"muestras", u8"campioni", u8"сэмплов" } },
        { &Table::support, { u8"support", u8"Support", u8"destek", u8"soporte", u8"supporto", u8"поддержка" } },
        { &Table::savePreset, { u8"save", u8"speichern", u8"kaydet", u8"guardar", u8"salva", u8"сохранить" } },
        { &Table::deletePreset, { u8"delete", u8"löschen", u8"sil", u8"borrar", u8"elimina", u8"удалить" } },
        { &Table::presetNamePrompt,
          { u8"preset name …", u8"Preset-Name …", u8"preset adı …", u8"nombre del preset …", u8"nome del preset …",
            u8"имя пресета …" } },
        { &Table::userPresetTag, { u8"user", u8"eigenes", u8"kullanıcı", u8"usuario", u8"utente", u8"свой" } },
    };
    for (const auto& c : cases)
    {
        for (int language = 0; language < i18n::languageCount; ++language)
        {
            const auto* expected = c.texts[static_cast<std::size_t> (language)];
            // Null means free wording, so there is nothing to compare. A row with one text is
            // checked for language 0 and skipped for 1 to 5.
            if (expected == nullptr)
                continue;
            // The member pointer selects the field from this language's table. Both sides become
            // strings first, because two equal literals need not have the same address.
            EXPECT_EQ (text (i18n::textsFor (language).*c.field), text (expected)) << "language " << language;
        }
    }
}

TEST (ProductTexts, CaseRulesAndLanguageChoice)
{
    enum Kind
    {
        // The language matters for the letter i: Turkish turns "i" into "İ", so "gelişmiş" becomes
        // "GELİŞMİŞ", while English gives "GELIŞMIŞ". The other rules hold regardless of language:
        // "ı" becomes "I", and "ß" becomes "SS" even in English. Characters without a capital in
        // these rules, such as "ĸ", "÷" or an emoji, stay as they are. An unknown language such as
        // 99 gets the ordinary rules.
        upper,      // toUpperFor (input, language)
        // Changes the first character only: "ёлка ёлка" becomes "Ёлка ёлка". The first character
        // can grow, as "ßit" becomes "SSit", and it follows the same Turkish rule, giving
        // "İtaliano" for tr but "Italiano" for it.
        capitalise, // capitaliseFor (input, language)
        // Letter case and a region suffix do not matter: "RU" picks ru, "es-ES" picks es and
        // "Tr_tr" picks tr. Whatever matches no language falls back to English, including the
        // single letter "e", the unsupported "pt" and an empty code.
        fromCode,   // code of the table languageIndexFromCode (input) picks
        // An index outside the table must fall back to English instead of reading past it. The
        // rows try the first index too high (6), a larger one (255), and the negative values -1
        // and INT_MIN.
        byIndex     // code of textsFor (language)
    };
    struct Case
    {
        Kind kind;
        const char8_t* input;
        // Not used by fromCode rows, which take their language from the input; they carry 0 as a
        // filler.
        int language;
        const char8_t* expected;
    };
    const Case cases[] = {
        { upper, u8"sc abhören", de, u8"SC ABHÖREN" },
        { upper, u8"glättung", de, u8"GLÄTTUNG" },
        { upper, u8"straße", de, u8"STRASSE" },
        { upper, u8"ß", en, u8"SS" },
        { upper, u8"gelişmiş", tr, u8"GELİŞMİŞ" },
        { upper, u8"gelişmiş", en, u8"GELIŞMIŞ" },
        { upper, u8"yumuşatma", tr, u8"YUMUŞATMA" },
        { upper, u8"ı", tr, u8"I" },
        { upper, u8"ı", en, u8"I" },
        { upper, u8"ı", ru, u8"I" },
        { upper, u8"İi", it, u8"İI" },
        { upper, u8"плавность", ru, u8"ПЛАВНОСТЬ" },
        { upper, u8"ёж", ru, u8"ЁЖ" },
        { upper, u8"ѐђѓєѕіїјљњћќѝўџ", ru, u8"ЀЂЃЄЅІЇЈЉЊЋЌЍЎЏ" },
        { upper, u8"àéñöøþ÷ÿ", es, u8"ÀÉÑÖØÞ÷Ÿ" },
        // Latin Extended-A: pairs start odd below U+0138 and above U+0149, even between.
        { upper, u8"āęğıĳķĸ", en, u8"ĀĘĞIĲĶĸ" },
        { upper, u8"ĺľłňŉŋőœšŷźżž", en, u8"ĹĽŁŇŉŊŐŒŠŶŹŻŽ" },
        { upper, u8"AZ 09 ½ € 😀 ẞ", en, u8"AZ 09 ½ € 😀 ẞ" },
        { upper, u8"", tr, u8"" },
        { upper, u8"slot a", 99, u8"SLOT A" },
        { capitalise, u8"italiano", tr, u8"İtaliano" },
        { capitalise, u8"italiano", it, u8"Italiano" },
        { capitalise, u8"dil", tr, u8"Dil" },
        { capitalise, u8"türkçe", tr, u8"Türkçe" },
        { capitalise, u8"ßit", de, u8"SSit" },
        { capitalise, u8"ёлка ёлка", ru, u8"Ёлка ёлка" },
        { capitalise, u8"", en, u8"" },
        { fromCode, u8"RU", 0, u8"ru" },
        { fromCode, u8"es-ES", 0, u8"es" },
        { fromCode, u8"Tr_tr", 0, u8"tr" },
        { fromCode, u8"de", 0, u8"de" },
        { fromCode, u8"it", 0, u8"it" },
        { fromCode, u8"e", 0, u8"en" },
        { fromCode, u8"pt", 0, u8"en" },
        { fromCode, u8"", 0, u8"en" },
        { byIndex, nullptr, 6, u8"en" },
        { byIndex, nullptr, 255, u8"en" },
        { byIndex, nullptr, -1, u8"en" },
        { byIndex, nullptr, INT_MIN, u8"en" },
        { byIndex, nullptr, ru, u8"ru" },
    };
    for (const auto& c : cases)
    {
        // The byIndex rows have no input, so utf8 is called with a null pointer here and has to
        // accept it.
        const auto input = i18n::utf8 (c.input);
        // The conditions are tried in the order of the enum, and byIndex is what remains at the
        // end. A new Kind needs its own branch, or its rows would be run as byIndex.
        const auto result = c.kind == upper ? i18n::toUpperFor (input, c.language)
            : c.kind == capitalise          ? i18n::capitaliseFor (input, c.language)
            : c.kind == fromCode            ? text (i18n::textsFor (i18n::languageIndexFromCode (input)).code)
                                            : text (i18n::textsFor (c.language).code);
        EXPECT_EQ (result, text (c.expected)) << "kind " << c.kind << ", input \"" << input << "\", language " << c.language;
    }
}

TEST (ProductTexts, MalformedUtf8IsCopiedAndNeverOverread)
{
    // A character ends at the first byte that is no continuation byte, and
    // that byte starts the next one; what does not decode is kept as it came.
    struct Case
    {
        // Raw char bytes instead of char8_t, since these texts are deliberately not valid UTF-8.
        // The length is found by looking for the terminator, so a zero byte inside an input would
        // cut it short.
        std::string_view input;
        int language;
        std::string_view expected;
    };
    // In "\xC3\xA4\xC3" the first two bytes are ä and become Ä, while the cut-off last byte stays.
    // In "\xE2\x82i" the unfinished character must not swallow the i, which Turkish turns into the
    // two bytes C4 B0. The row with "a" and "b" is split into separate literals because b is a hex
    // digit and would otherwise become part of the escape. The last row encodes U+110000, one
    // above the highest code point, U+10FFFF.
    const Case cases[] = {
        { "\xC3", en, "\xC3" },
        { "a\xC3"
          "b",
          en,
          "A\xC3"
          "B" },
        { "\xC3\xA4\xC3", de, "\xC3\x84\xC3" },
        { "\xE2\x82", en, "\xE2\x82" },
        { "\xF0\x9F\x98", en, "\xF0\x9F\x98" },
        { "\xE2\x82i", tr, "\xE2\x82\xC4\xB0" },
        { "\x80", en, "\x80" },
        { "\xBF\x80\xBFz", en, "\xBF\x80\xBFZ" },
        { "\xFF", en, "\xFF" },
        { "\xFF\xFF\xFF", ru, "\xFF\xFF\xFF" },
        { "\xFE\x80\x80\x80\x80i", tr, "\xFE\x80\x80\x80\x80\xC4\xB0" },
        { "\xC1\xA1", en, "\xC1\xA1" },         // 'a' in an overlong form
        { "\xE0\x83\x9F", de, "\xE0\x83\x9F" }, // ß in an overlong form
        { "\xED\xA0\x80", en, "\xED\xA0\x80" }, // a lone surrogate
        { "\xF4\x90\x80\x80", en, "\xF4\x90\x80\x80" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (upperFromExactBuffer (c.input, c.language), c.expected) << "language " << c.language;

    // Every one- and two-byte text: something comes back, and upper-casing
    // it again changes nothing.
    int failures = 0;
    // These two languages cover both ways of treating the letter i: with tr the result can be
    // longer than the input, as "i" takes two bytes once it is "İ". With 256 first bytes and 257
    // choices for the second, each language goes through 65,792 texts.
    for (int language : { en, tr })
        for (int first = 0; first < 256; ++first)
            for (int second = -1; second < 256; ++second)
            {
                // A second value of -1 stands for no second byte, so one-byte texts run through
                // the same loop. The cast keeps the byte's bits even where char is signed and
                // values from 128 up turn negative.
                std::string bytes (1, static_cast<char> (first));
                if (second >= 0)
                    bytes += static_cast<char> (second);
                // The result is kept because it is the input of the second pass. That pass also
                // reads from a buffer of exact size, so output that ends in a broken character is
                // tested for overreading as well.
                const auto once = upperFromExactBuffer (bytes, language);
                // A capital must not change again: "ß" gives "SS", and "SS" stays "SS". The test
                // for empty comes first, so an empty result counts as a failure without being fed
                // back in. For capitaliseFor only a non-empty result is asked for.
                const bool fine = ! once.empty() && upperFromExactBuffer (once, language) == once
                    && ! i18n::capitaliseFor (bytes, language).empty();
                // The counter goes up for every failing text, because it is only reached when
                // `fine` is false, but a message is written just for the first. One faulty rule
                // could otherwise print thousands of lines.
                if (! fine && failures++ == 0)
                    ADD_FAILURE() << "bytes " << first << ", " << second << " in language " << language;
            }
    // Reports the total, which shows whether the one text printed above was a single case or one
    // of many.
    EXPECT_EQ (failures, 0);
}
