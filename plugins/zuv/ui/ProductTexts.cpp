/*
 * Holds the editor's texts in six languages as compile-time tables and supplies the lookup and
 * casing that go with them. A language is known by its index in the table array, and an index or
 * code that matches nothing leads to English at 0. Casing works on raw UTF-8: characterAt cuts off
 * one character, upperOf maps its code point, and toUpperFor either writes the new form or copies
 * the old bytes. capitaliseFor runs the same path for the first character alone. Nothing here
 * changes after compilation, so the calls share no mutable state and need no order.
 */
#include "plugins/zuv/ui/ProductTexts.h"

#include <cstddef>

#include "plugins/zuv/ui/ProductSettings.h"

namespace zo::plugins::zuv::i18n
{
namespace
{
// The texts are written in UTF-8; a compiler reading this file in another
// encoding would garble every non-ASCII letter (MSVC needs /utf-8).
static_assert (sizeof (u8"ä") == 3 && u8"ä"[0] == 0xC3, "compile this file as UTF-8");

// Translations keep the English placeholders (%s), the " — " the engine menu
// splits at, and the " …" before an ellipsis.
constexpr Table tables[languageCount] = {
    // English
    {
        .code = u8"en",
        .languageName = u8"english",
        .language = u8"language",
        .amount = u8"amount",
        .lowCut = u8"low cut",
        .highCut = u8"high cut",
        .freeze = u8"freeze",
        .attack = u8"attack",
        .release = u8"release",
        .mode = u8"mode",
        .pan = u8"pan",
        .scAudition = u8"sc audition",
        .smooth = u8"smooth",
        .advanced = u8"advanced",
        .leftRight = u8"l/r",
        .midSide = u8"m/s",
        .modeKey = u8"mode",
        .amountTip = u8"how deep the sidechain cuts into this track",
        .lowCutTip = u8"nothing below this frequency is cut",
        .highCutTip = u8"nothing above this frequency is cut",
        .freezeTip = u8"hold the current cut as a static eq",
        .attackTip = u8"how fast the cut follows a rise",
        .releaseTip = u8"how fast the cut lets go",
        .modeTip = u8"cut in left/right or in mid/side",
        .panTip = u8"where the cut lands: left/right, or mid/side",
        .scAuditionTip = u8"listen to the sidechain with the cuts applied",
        .smoothTip = u8"spread the cut over neighbouring bands",
        .advancedTip = u8"show pan, mode, attack, release, smooth",
        .spectrumTip = u8"sidechain spectrum and the cut — hover for values, drag the cut lines",
        .bypassTip = u8"switch ZUV off without a click",
        .amountHelpShape = u8"Turn up to carve more room: at 100 the loudest part of the sidechain takes 30 dB out of this track.",
        .lowCutHelp = u8"Below this frequency the track is left alone — keep a sub or a vocal body out of it.",
        .highCutHelp = u8"Above this frequency the track is left alone — keep a kick's click from thinning the highs.",
        .freezeHelp = u8"Holds the cut exactly as it is now, like a static eq drawn by the sidechain.",
        .attackHelpShape = u8"How quickly the cut opens when the sidechain hits — short for drums, longer for pads (the analysis itself takes about 10 ms, so 5 is as fast as it gets).",
        .releaseHelp = u8"How quickly the cut closes after the sidechain fades — short keeps the groove, long keeps it smooth.",
        .modeHelpLeftRight = u8"Cut left and right as they are.",
        .modeHelpMidSide = u8"Cut the middle and the sides separately — use pan to pick which.",
        .panHelp = u8"Where the cut lands: fully left, fully right, or in between; in m/s: middle, sides, or between.",
        .scAuditionHelp = u8"Hear what ZUV is listening to: the sidechain, with the low and high cut applied.",
        .smoothHelp = u8"Spreads each cut into the neighbouring bands so nothing sounds like a comb.",
        .advancedHelp = u8"Opens pan, mode, attack, release and smooth below.",
        .spectrumHelp = u8"Orange is the sidechain, white is the cut; move the pointer to read frequency and depth, drag the low cut and high cut lines to move them.",
        .bypassHelp = u8"Switches ZUV off without a click; the window dims while it is off.",
        .previousPresetHelp = u8"One preset back.",
        .nextPresetHelp = u8"One preset on.",
        .presetBoxHelp = u8"Opens the preset list — factory sounds and your own. A * after the name means: changed, not saved yet — open the list and press Save to keep it.",
        .slotsHelp = u8"Two versions side by side: park one on a, try the other on b.",
        .undoHelp = u8"Takes back the last change.",
        .redoHelp = u8"Brings back what you just undid.",
        .helpButtonHelp = u8"Short help about this plugin.",
        .settingsHelp = u8"Settings: engine, window size, language and plugin info.",
        .sidechain = u8"sidechain",
        .cut = u8"cut",
        .scTag = u8"sc",
        .cutTag = u8"cut",
        .statusSidechainBus = u8"listening to the sidechain bus",
        .statusNoSidechainBus = u8"no sidechain bus — listening to this track itself",
        .statusFrozen = u8"frozen — the cut holds until you release it",
        .statusAudition = u8"sc audition — you are hearing the sidechain, not this track",
        .statusNoSignal = u8"no sidechain signal — nothing to cut yet",
        .introHelp = u8"ZUV makes room: it takes out of this track exactly the frequencies the sidechain is playing.",
        .close = u8"close",
        .checkForUpdates = u8"check for updates",
        .updateTo = u8"update to",
        .update = u8"update",
        .updateAvailable = u8"ZUV %s is available. Install it now?",
        .upToDate = u8"ZUV is up to date.",
        .noConnection = u8"No connection — " ZUV_MAKER_DOMAIN " could not be reached.",
        .lookingForUpdates = u8"Looking for updates …",
        .yes = u8"yes",
        .no = u8"no",
        .doNotAskAgain = u8"do not ask again",
        .engine = u8"engine",
        .levelEngineItem = u8"level — the louder the sidechain, the deeper the cut",
        .shapeEngineItem = u8"shape — the cut follows the sidechain's spectrum (ZUV 1.0)",
        .level = u8"level",
        .shape = u8"shape",
        .levelEngineNote = u8"Engine level: the louder the sidechain plays, the deeper it cuts. Switch it in the settings menu, top right.",
        .shapeEngineNote = u8"Engine shape: the cut follows the sidechain's spectrum, as in ZUV 1.0. Switch it in the settings menu, top right.",
        .smoothCoverTip = u8"smooth only works with the shape engine",
        .smoothCoverHelp = u8"Smooth has no effect in the level engine — it only works with shape (settings menu, top right).",
        .amountHelpLevel = u8"Turn up to carve more room: the louder the sidechain plays, the deeper it cuts into this track.",
        .attackHelpLevel = u8"How quickly the cut opens when the sidechain hits — short for drums, longer for pads.",
        .bypass = u8"bypass",
        .help = u8"help",
        .menu = u8"menu",
        .undo = u8"undo",
        .redo = u8"redo",
        .slotA = u8"slot A",
        .slotB = u8"slot B",
        .windowSize = u8"window size",
        .info = u8"info",
        .latency = u8"latency",
        .samples = u8"samples",
        .support = u8"support",
        .savePreset = u8"save",
        .deletePreset = u8"delete",
        .presetNamePrompt = u8"preset name …",
        .userPresetTag = u8"user",
        .presetReplaceQuestion = u8"Replace “%s”?",
        .presetDeleteQuestion = u8"Delete “%s”?",
        .presetSaveFailed = u8"Could not save “%s” — the disk may be full or write-protected.",
        .presetDeleteFailed = u8"Could not delete “%s”.",
        .presetNameUnusable = u8"“%s” cannot be used as a file name.",
        .settingNotSaved = u8"Could not save this setting — it applies until ZUV is closed.",
        .delta = u8"delta",
        .deltaTip = u8"hear only what the cut takes out of this track",
        .deltaHelp = u8"Hear what ZUV removes: the track minus its output. Set the cut by ear, then switch delta off again.",
        .statusDelta = u8"delta — you are hearing what the cut removes, not the track",
        .resetToDefault = u8"reset to default",
        .typeValue = u8"type a value",
        .previousPreset = u8"previous preset",
        .nextPreset = u8"next preset",
        .preset = u8"preset",
    },
    // German
    {
        .code = u8"de",
        .languageName = u8"deutsch",
        .language = u8"sprache",
        .amount = u8"stärke",
        .lowCut = u8"low cut",
        .highCut = u8"high cut",
        .freeze = u8"freeze",
        .attack = u8"attack",
        .release = u8"release",
        .mode = u8"modus",
        .pan = u8"pan",
        .scAudition = u8"sc abhören",
        .smooth = u8"glättung",
        .advanced = u8"erweitert",
        .leftRight = u8"l/r",
        .midSide = u8"m/s",
        .modeKey = u8"modus",
        .amountTip = u8"wie tief der sidechain diese spur absenkt",
        .lowCutTip = u8"unterhalb dieser frequenz wird nichts abgesenkt",
        .highCutTip = u8"oberhalb dieser frequenz wird nichts abgesenkt",
        .freezeTip = u8"die aktuelle absenkung als statischen eq festhalten",
        .attackTip = u8"wie schnell die absenkung einem anstieg folgt",
        .releaseTip = u8"wie schnell die absenkung wieder loslässt",
        .modeTip = u8"in links/rechts oder in mitte/seiten absenken",
        .panTip = u8"wo die absenkung greift: links/rechts oder mitte/seiten",
        .scAuditionTip = u8"den sidechain mit den absenkungen abhören",
        .smoothTip = u8"die absenkung auf benachbarte bänder verteilen",
        .advancedTip = u8"pan, modus, attack, release, glättung zeigen",
        .spectrumTip = u8"sidechain-spektrum und absenkung — für werte darüberfahren, cut-linien ziehen",
        .bypassTip = u8"ZUV ohne knackser ausschalten",
        .amountHelpShape = u8"Aufdrehen schafft mehr Platz: Bei 100 nimmt der lauteste Teil des Sidechains 30 dB aus dieser Spur.",
        .lowCutHelp = u8"Unterhalb dieser Frequenz bleibt die Spur unangetastet — so bleiben Sub oder Gesangskörper außen vor.",
        .highCutHelp = u8"Oberhalb dieser Frequenz bleibt die Spur unangetastet — so dünnt der Klick einer Kick die Höhen nicht aus.",
        .freezeHelp = u8"Hält die Absenkung genau so fest, wie sie gerade ist, als statischen eq, den der Sidechain gezeichnet hat.",
        .attackHelpShape = u8"Wie schnell die Absenkung greift, wenn der Sidechain einsetzt — kurz für Drums, länger für Pads (die Analyse selbst braucht etwa 10 ms, schneller als 5 geht es also nicht).",
        .releaseHelp = u8"Wie schnell die Absenkung nachlässt, wenn der Sidechain abklingt — kurz hält den Groove, lang macht es weich.",
        .modeHelpLeftRight = u8"Senkt links und rechts ab, wie sie sind.",
        .modeHelpMidSide = u8"Senkt Mitte und Seiten getrennt ab — mit Pan wählst du, welche.",
        .panHelp = u8"Wo die Absenkung greift: ganz links, ganz rechts oder dazwischen; in m/s: Mitte, Seiten oder dazwischen.",
        .scAuditionHelp = u8"Hör, was ZUV hört: den Sidechain, mit low cut und high cut.",
        .smoothHelp = u8"Verteilt jede Absenkung auf die Nachbarbänder, damit nichts nach Kammfilter klingt.",
        .advancedHelp = u8"Öffnet unten Pan, Modus, Attack, Release und Glättung.",
        .spectrumHelp = u8"Orange ist der Sidechain, Weiß die Absenkung; bewege den Zeiger, um Frequenz und Tiefe abzulesen, und ziehe die Linien von low cut und high cut, um sie zu verschieben.",
        .bypassHelp = u8"Schaltet ZUV ohne Knackser aus; solange es aus ist, wird das Fenster abgedunkelt.",
        .previousPresetHelp = u8"Ein Preset zurück.",
        .nextPresetHelp = u8"Ein Preset weiter.",
        .presetBoxHelp = u8"Öffnet die Preset-Liste — Werkssounds und deine eigenen. Ein * hinter dem Namen heißt: geändert, noch nicht gespeichert — öffne die Liste und drück auf Speichern, um es zu behalten.",
        .slotsHelp = u8"Zwei Versionen im Vergleich: park die eine auf a, probier die andere auf b.",
        .undoHelp = u8"Nimmt die letzte Änderung zurück.",
        .redoHelp = u8"Stellt wieder her, was du gerade rückgängig gemacht hast.",
        .helpButtonHelp = u8"Kurze Hilfe zu diesem Plugin.",
        .settingsHelp = u8"Einstellungen: Arbeitsweise, Fenstergröße, Sprache und Plugin-Info.",
        .sidechain = u8"sidechain",
        .cut = u8"absenkung",
        .scTag = u8"sc",
        .cutTag = u8"cut",
        .statusSidechainBus = u8"hört auf den sidechain-bus",
        .statusNoSidechainBus = u8"kein sidechain-bus — hört auf diese spur selbst",
        .statusFrozen = u8"eingefroren — die absenkung bleibt, bis du sie freigibst",
        .statusAudition = u8"sc abhören — du hörst den sidechain, nicht diese spur",
        .statusNoSignal = u8"kein sidechain-signal — noch nichts abzusenken",
        .introHelp = u8"ZUV schafft Platz: Es nimmt aus dieser Spur genau die Frequenzen heraus, die der Sidechain gerade spielt.",
        .close = u8"schließen",
        .checkForUpdates = u8"nach Updates suchen",
        .updateTo = u8"Update auf",
        .update = u8"update",
        .updateAvailable = u8"ZUV %s ist verfügbar. Jetzt installieren?",
        .upToDate = u8"ZUV ist aktuell.",
        .noConnection = u8"Keine Verbindung — " ZUV_MAKER_DOMAIN " ist nicht erreichbar.",
        .lookingForUpdates = u8"Suche nach Updates …",
        .yes = u8"ja",
        .no = u8"nein",
        .doNotAskAgain = u8"nicht mehr fragen",
        .engine = u8"arbeitsweise",
        .levelEngineItem = u8"pegel — je lauter der Sidechain, desto tiefer die Absenkung",
        .shapeEngineItem = u8"form — die Absenkung folgt dem Spektrum des Sidechains (ZUV 1.0)",
        .level = u8"pegel",
        .shape = u8"form",
        .levelEngineNote = u8"Arbeitsweise Pegel: Je lauter der Sidechain spielt, desto tiefer die Absenkung. Umschalten im Einstellungsmenü oben rechts.",
        .shapeEngineNote = u8"Arbeitsweise Form: Die Absenkung folgt dem Spektrum des Sidechains, wie in ZUV 1.0. Umschalten im Einstellungsmenü oben rechts.",
        .smoothCoverTip = u8"glättung wirkt nur mit der arbeitsweise form",
        .smoothCoverHelp = u8"Glättung wirkt in der Arbeitsweise Pegel nicht — nur mit Form (Einstellungsmenü oben rechts).",
        .amountHelpLevel = u8"Aufdrehen schafft mehr Platz: Je lauter der Sidechain spielt, desto tiefer senkt er diese Spur ab.",
        .attackHelpLevel = u8"Wie schnell die Absenkung greift, wenn der Sidechain einsetzt — kurz für Drums, länger für Pads.",
        .bypass = u8"bypass",
        .help = u8"hilfe",
        .menu = u8"menü",
        .undo = u8"rückgängig",
        .redo = u8"wiederholen",
        .slotA = u8"Slot A",
        .slotB = u8"Slot B",
        .windowSize = u8"fenstergröße",
        .info = u8"info",
        .latency = u8"Latenz",
        .samples = u8"Samples",
        .support = u8"Support",
        .savePreset = u8"speichern",
        .deletePreset = u8"löschen",
        .presetNamePrompt = u8"Preset-Name …",
        .userPresetTag = u8"eigenes",
        .presetReplaceQuestion = u8"„%s“ ersetzen?",
        .presetDeleteQuestion = u8"„%s“ löschen?",
        .presetSaveFailed = u8"„%s“ konnte nicht gespeichert werden — der Datenträger ist vielleicht voll oder schreibgeschützt.",
        .presetDeleteFailed = u8"„%s“ konnte nicht gelöscht werden.",
        .presetNameUnusable = u8"„%s“ kann nicht als Dateiname verwendet werden.",
        .settingNotSaved = u8"Diese Einstellung konnte nicht gespeichert werden — sie gilt, bis ZUV geschlossen wird.",
        .delta = u8"delta",
        .deltaTip = u8"nur hören, was die absenkung aus dieser spur nimmt",
        .deltaHelp = u8"Hör, was ZUV herausnimmt: die Spur minus ihre Ausgabe. Stell die Absenkung nach Gehör ein und schalte Delta dann wieder aus.",
        .statusDelta = u8"delta — du hörst, was die absenkung entfernt, nicht die spur",
        .resetToDefault = u8"auf standard zurücksetzen",
        .typeValue = u8"wert eingeben",
        .previousPreset = u8"vorheriges preset",
        .nextPreset = u8"nächstes preset",
        .preset = u8"preset",
    },
    // Turkish
    {
        .code = u8"tr",
        .languageName = u8"türkçe",
        .language = u8"dil",
        .amount = u8"miktar",
        .lowCut = u8"low cut",
        .highCut = u8"high cut",
        .freeze = u8"freeze",
        .attack = u8"attack",
        .release = u8"release",
        .mode = u8"mod",
        .pan = u8"pan",
        .scAudition = u8"sc dinle",
        .smooth = u8"yumuşatma",
        .advanced = u8"gelişmiş",
        .leftRight = u8"l/r",
        .midSide = u8"m/s",
        .modeKey = u8"mod",
        .amountTip = u8"sidechain'in bu kanalı ne kadar derin kestiği",
        .lowCutTip = u8"bu frekansın altında hiçbir şey kesilmez",
        .highCutTip = u8"bu frekansın üstünde hiçbir şey kesilmez",
        .freezeTip = u8"mevcut kesimi sabit bir eq olarak tut",
        .attackTip = u8"kesimin bir yükselişi ne kadar hızlı izlediği",
        .releaseTip = u8"kesimin ne kadar hızlı bıraktığı",
        .modeTip = u8"sol/sağ ya da orta/yan olarak kes",
        .panTip = u8"kesimin nereye düştüğü: sol/sağ ya da orta/yan",
        .scAuditionTip = u8"sidechain'i kesimler uygulanmış hâlde dinle",
        .smoothTip = u8"kesimi komşu bantlara yay",
        .advancedTip = u8"pan, mod, attack, release, yumuşatma ayarlarını göster",
        .spectrumTip = u8"sidechain spektrumu ve kesim — değerler için üzerine gel, kesim çizgilerini sürükle",
        .bypassTip = u8"ZUV'u klik sesi olmadan kapat",
        .amountHelpShape = u8"Daha çok yer açmak için artır: 100'de sidechain'in en gür kısmı bu kanaldan 30 dB keser.",
        .lowCutHelp = u8"Bu frekansın altında kanala dokunulmaz — sub'ı ya da vokalin gövdesini bunun dışında tut.",
        .highCutHelp = u8"Bu frekansın üstünde kanala dokunulmaz — kick'in klik sesi tizleri inceltmesin.",
        .freezeHelp = u8"Kesimi tam şu anki hâliyle tutar; sidechain'in çizdiği sabit bir eq gibi.",
        .attackHelpShape = u8"Sidechain vurduğunda kesimin ne kadar çabuk açıldığı — davullar için kısa, pad'ler için daha uzun (analizin kendisi yaklaşık 10 ms sürdüğü için 5 en hızlısıdır).",
        .releaseHelp = u8"Sidechain söndükten sonra kesimin ne kadar çabuk kapandığı — kısa groove'u korur, uzun yumuşak tutar.",
        .modeHelpLeftRight = u8"Solu ve sağı olduğu gibi keser.",
        .modeHelpMidSide = u8"Ortayı ve yanları ayrı ayrı keser — hangisi olacağını pan ile seç.",
        .panHelp = u8"Kesimin nereye düştüğü: tamamen sol, tamamen sağ ya da arası; m/s'de: orta, yanlar ya da arası.",
        .scAuditionHelp = u8"ZUV'un neyi dinlediğini duy: low cut ve high cut uygulanmış hâliyle sidechain.",
        .smoothHelp = u8"Her kesimi komşu bantlara yayar, böylece hiçbir şey tarak filtre gibi duyulmaz.",
        .advancedHelp = u8"Aşağıda pan, mod, attack, release ve yumuşatma ayarlarını açar.",
        .spectrumHelp = u8"Turuncu sidechain, beyaz kesimdir; frekansı ve derinliği okumak için imleci gezdir, taşımak için low cut ve high cut çizgilerini sürükle.",
        .bypassHelp = u8"ZUV'u klik sesi olmadan kapatır; kapalıyken pencere kararır.",
        .previousPresetHelp = u8"Bir önceki preset.",
        .nextPresetHelp = u8"Bir sonraki preset.",
        .presetBoxHelp = u8"Preset listesini açar — fabrika sesleri ve seninkiler. Adın ardındaki * şu demek: değişti, henüz kaydedilmedi — saklamak için listeyi aç ve Kaydet'e bas.",
        .slotsHelp = u8"Yan yana iki sürüm: birini a'ya koy, diğerini b'de dene.",
        .undoHelp = u8"Son değişikliği geri alır.",
        .redoHelp = u8"Az önce geri aldığını geri getirir.",
        .helpButtonHelp = u8"Bu eklenti hakkında kısa yardım.",
        .settingsHelp = u8"Ayarlar: çalışma biçimi, pencere boyutu, dil ve eklenti bilgisi.",
        .sidechain = u8"sidechain",
        .cut = u8"kesim",
        .scTag = u8"sc",
        .cutTag = u8"kesim",
        .statusSidechainBus = u8"sidechain bus'ını dinliyor",
        .statusNoSidechainBus = u8"sidechain bus'ı yok — bu kanalın kendisini dinliyor",
        .statusFrozen = u8"donduruldu — sen bırakana kadar kesim tutuluyor",
        .statusAudition = u8"sc dinleme — bu kanalı değil, sidechain'i duyuyorsun",
        .statusNoSignal = u8"sidechain sinyali yok — henüz kesilecek bir şey yok",
        .introHelp = u8"ZUV yer açar: bu kanaldan tam olarak sidechain'in çaldığı frekansları çıkarır.",
        .close = u8"kapat",
        .checkForUpdates = u8"güncelleme ara",
        .updateTo = u8"şu sürüme güncelle:",
        .update = u8"güncelleme",
        .updateAvailable = u8"ZUV %s yayınlandı. Şimdi kurulsun mu?",
        .upToDate = u8"ZUV güncel.",
        .noConnection = u8"Bağlantı yok — " ZUV_MAKER_DOMAIN "'a ulaşılamadı.",
        .lookingForUpdates = u8"Güncellemeler aranıyor …",
        .yes = u8"evet",
        .no = u8"hayır",
        .doNotAskAgain = u8"bir daha sorma",
        .engine = u8"çalışma biçimi",
        .levelEngineItem = u8"seviye — sidechain ne kadar gürse kesim o kadar derin",
        .shapeEngineItem = u8"şekil — kesim sidechain'in spektrumunu izler (ZUV 1.0)",
        .level = u8"seviye",
        .shape = u8"şekil",
        .levelEngineNote = u8"Çalışma biçimi seviye: sidechain ne kadar gür çalarsa kesim o kadar derin olur. Sağ üstteki ayarlar menüsünden değiştir.",
        .shapeEngineNote = u8"Çalışma biçimi şekil: kesim, ZUV 1.0'daki gibi sidechain'in spektrumunu izler. Sağ üstteki ayarlar menüsünden değiştir.",
        .smoothCoverTip = u8"yumuşatma yalnızca şekil çalışma biçimiyle çalışır",
        .smoothCoverHelp = u8"Seviye çalışma biçiminde yumuşatmanın etkisi yok — yalnızca şekil ile çalışır (ayarlar menüsü, sağ üstte).",
        .amountHelpLevel = u8"Daha çok yer açmak için artır: sidechain ne kadar gür çalarsa bu kanalı o kadar derin keser.",
        .attackHelpLevel = u8"Sidechain vurduğunda kesimin ne kadar çabuk açıldığı — davullar için kısa, pad'ler için daha uzun.",
        .bypass = u8"bypass",
        .help = u8"yardım",
        .menu = u8"menü",
        .undo = u8"geri al",
        .redo = u8"yinele",
        .slotA = u8"slot A",
        .slotB = u8"slot B",
        .windowSize = u8"pencere boyutu",
        .info = u8"bilgi",
        .latency = u8"gecikme",
        .samples = u8"örnek",
        .support = u8"destek",
        .savePreset = u8"kaydet",
        .deletePreset = u8"sil",
        .presetNamePrompt = u8"preset adı …",
        .userPresetTag = u8"kullanıcı",
        .presetReplaceQuestion = u8"“%s” değiştirilsin mi?",
        .presetDeleteQuestion = u8"“%s” silinsin mi?",
        .presetSaveFailed = u8"“%s” kaydedilemedi — disk dolu ya da yazmaya karşı korumalı olabilir.",
        .presetDeleteFailed = u8"“%s” silinemedi.",
        .presetNameUnusable = u8"“%s” dosya adı olarak kullanılamaz.",
        .settingNotSaved = u8"Bu ayar kaydedilemedi — ZUV kapanana kadar geçerli.",
        .delta = u8"delta",
        .deltaTip = u8"yalnızca kesimin bu kanaldan aldığını dinle",
        .deltaHelp = u8"ZUV'un neyi çıkardığını duy: kanal eksi çıkışı. Kesimi kulakla ayarla, sonra delta'yı yeniden kapat.",
        .statusDelta = u8"delta — kanalı değil, kesimin çıkardığını duyuyorsun",
        .resetToDefault = u8"varsayılana döndür",
        .typeValue = u8"değer yaz",
        .previousPreset = u8"önceki preset",
        .nextPreset = u8"sonraki preset",
        .preset = u8"preset",
    },
    // Spanish
    {
        .code = u8"es",
        .languageName = u8"español",
        .language = u8"idioma",
        .amount = u8"cantidad",
        .lowCut = u8"low cut",
        .highCut = u8"high cut",
        .freeze = u8"freeze",
        .attack = u8"attack",
        .release = u8"release",
        .mode = u8"modo",
        .pan = u8"pan",
        .scAudition = u8"escucha sc",
        .smooth = u8"suavizado",
        .advanced = u8"avanzado",
        .leftRight = u8"l/r",
        .midSide = u8"m/s",
        .modeKey = u8"modo",
        .amountTip = u8"con qué profundidad corta el sidechain en esta pista",
        .lowCutTip = u8"por debajo de esta frecuencia no se corta nada",
        .highCutTip = u8"por encima de esta frecuencia no se corta nada",
        .freezeTip = u8"mantener el corte actual como un eq estático",
        .attackTip = u8"con qué rapidez sigue el corte una subida",
        .releaseTip = u8"con qué rapidez se suelta el corte",
        .modeTip = u8"cortar en izquierda/derecha o en medio/lados",
        .panTip = u8"dónde cae el corte: izquierda/derecha, o medio/lados",
        .scAuditionTip = u8"escuchar el sidechain con los cortes aplicados",
        .smoothTip = u8"repartir el corte entre las bandas vecinas",
        .advancedTip = u8"mostrar pan, modo, attack, release, suavizado",
        .spectrumTip = u8"espectro del sidechain y el corte — pasa el ratón para ver valores, arrastra las líneas de corte",
        .bypassTip = u8"apagar ZUV sin chasquidos",
        .amountHelpShape = u8"Súbelo para abrir más hueco: a 100, la parte más fuerte del sidechain le quita 30 dB a esta pista.",
        .lowCutHelp = u8"Por debajo de esta frecuencia la pista queda intacta — deja fuera un sub o el cuerpo de una voz.",
        .highCutHelp = u8"Por encima de esta frecuencia la pista queda intacta — evita que el clic de un bombo adelgace los agudos.",
        .freezeHelp = u8"Mantiene el corte tal como está ahora, como un eq estático dibujado por el sidechain.",
        .attackHelpShape = u8"Lo rápido que se abre el corte cuando entra el sidechain — corto para baterías, más largo para pads (el análisis en sí tarda unos 10 ms, así que 5 es lo más rápido posible).",
        .releaseHelp = u8"Lo rápido que se cierra el corte cuando el sidechain se apaga — corto mantiene el groove, largo lo deja suave.",
        .modeHelpLeftRight = u8"Corta izquierda y derecha tal cual.",
        .modeHelpMidSide = u8"Corta el centro y los lados por separado — usa pan para elegir cuál.",
        .panHelp = u8"Dónde cae el corte: todo a la izquierda, todo a la derecha o en medio; en m/s: centro, lados o en medio.",
        .scAuditionHelp = u8"Escucha lo que escucha ZUV: el sidechain, con el low cut y el high cut aplicados.",
        .smoothHelp = u8"Reparte cada corte entre las bandas vecinas para que nada suene a filtro peine.",
        .advancedHelp = u8"Abre abajo pan, modo, attack, release y suavizado.",
        .spectrumHelp = u8"El naranja es el sidechain y el blanco, el corte; mueve el puntero para leer frecuencia y profundidad, y arrastra las líneas de low cut y high cut para moverlas.",
        .bypassHelp = u8"Apaga ZUV sin chasquidos; mientras está apagado, la ventana se oscurece.",
        .previousPresetHelp = u8"Un preset atrás.",
        .nextPresetHelp = u8"Un preset adelante.",
        .presetBoxHelp = u8"Abre la lista de presets — sonidos de fábrica y los tuyos. Un * tras el nombre significa: cambiado, aún sin guardar — abre la lista y pulsa Guardar para conservarlo.",
        .slotsHelp = u8"Dos versiones lado a lado: deja una en a y prueba la otra en b.",
        .undoHelp = u8"Deshace el último cambio.",
        .redoHelp = u8"Recupera lo que acabas de deshacer.",
        .helpButtonHelp = u8"Ayuda breve sobre este plugin.",
        .settingsHelp = u8"Ajustes: motor, tamaño de ventana, idioma e información del plugin.",
        .sidechain = u8"sidechain",
        .cut = u8"corte",
        .scTag = u8"sc",
        .cutTag = u8"corte",
        .statusSidechainBus = u8"escuchando el bus de sidechain",
        .statusNoSidechainBus = u8"sin bus de sidechain — escuchando esta misma pista",
        .statusFrozen = u8"congelado — el corte se mantiene hasta que lo sueltes",
        .statusAudition = u8"escucha sc — estás oyendo el sidechain, no esta pista",
        .statusNoSignal = u8"sin señal de sidechain — todavía no hay nada que cortar",
        .introHelp = u8"ZUV hace hueco: quita de esta pista justo las frecuencias que está tocando el sidechain.",
        .close = u8"cerrar",
        .checkForUpdates = u8"buscar actualizaciones",
        .updateTo = u8"actualizar a",
        .update = u8"actualización",
        .updateAvailable = u8"ZUV %s ya está disponible. ¿Instalarlo ahora?",
        .upToDate = u8"ZUV está actualizado.",
        .noConnection = u8"Sin conexión — no se pudo acceder a " ZUV_MAKER_DOMAIN ".",
        .lookingForUpdates = u8"Buscando actualizaciones …",
        .yes = u8"sí",
        .no = u8"no",
        .doNotAskAgain = u8"no volver a preguntar",
        .engine = u8"motor",
        .levelEngineItem = u8"nivel — cuanto más fuerte el sidechain, más profundo el corte",
        .shapeEngineItem = u8"forma — el corte sigue el espectro del sidechain (ZUV 1.0)",
        .level = u8"nivel",
        .shape = u8"forma",
        .levelEngineNote = u8"Motor nivel: cuanto más fuerte suena el sidechain, más profundo corta. Cámbialo en el menú de ajustes, arriba a la derecha.",
        .shapeEngineNote = u8"Motor forma: el corte sigue el espectro del sidechain, como en ZUV 1.0. Cámbialo en el menú de ajustes, arriba a la derecha.",
        .smoothCoverTip = u8"el suavizado solo funciona con el motor forma",
        .smoothCoverHelp = u8"El suavizado no hace nada con el motor nivel — solo funciona con forma (menú de ajustes, arriba a la derecha).",
        .amountHelpLevel = u8"Súbelo para abrir más hueco: cuanto más fuerte suena el sidechain, más profundo corta esta pista.",
        .attackHelpLevel = u8"Lo rápido que se abre el corte cuando entra el sidechain — corto para baterías, más largo para pads.",
        .bypass = u8"bypass",
        .help = u8"ayuda",
        .menu = u8"menú",
        .undo = u8"deshacer",
        .redo = u8"rehacer",
        .slotA = u8"slot A",
        .slotB = u8"slot B",
        .windowSize = u8"tamaño de ventana",
        .info = u8"info",
        .latency = u8"latencia",
        .samples = u8"muestras",
        .support = u8"soporte",
        .savePreset = u8"guardar",
        .deletePreset = u8"borrar",
        .presetNamePrompt = u8"nombre del preset …",
        .userPresetTag = u8"usuario",
        .presetReplaceQuestion = u8"¿Reemplazar «%s»?",
        .presetDeleteQuestion = u8"¿Borrar «%s»?",
        .presetSaveFailed = u8"No se pudo guardar «%s» — puede que el disco esté lleno o protegido contra escritura.",
        .presetDeleteFailed = u8"No se pudo borrar «%s».",
        .presetNameUnusable = u8"«%s» no se puede usar como nombre de archivo.",
        .settingNotSaved = u8"No se pudo guardar este ajuste — se aplica hasta que se cierre ZUV.",
        .delta = u8"delta",
        .deltaTip = u8"escuchar solo lo que el corte quita a esta pista",
        .deltaHelp = u8"Escucha lo que quita ZUV: la pista menos su salida. Ajusta el corte de oído y luego vuelve a apagar delta.",
        .statusDelta = u8"delta — estás oyendo lo que quita el corte, no la pista",
        .resetToDefault = u8"restablecer el valor por defecto",
        .typeValue = u8"escribir un valor",
        .previousPreset = u8"preset anterior",
        .nextPreset = u8"preset siguiente",
        .preset = u8"preset",
    },
    // Italian
    {
        .code = u8"it",
        .languageName = u8"italiano",
        .language = u8"lingua",
        .amount = u8"quantità",
        .lowCut = u8"low cut",
        .highCut = u8"high cut",
        .freeze = u8"freeze",
        .attack = u8"attack",
        .release = u8"release",
        .mode = u8"modo",
        .pan = u8"pan",
        .scAudition = u8"ascolto sc",
        .smooth = u8"smussatura",
        .advanced = u8"avanzato",
        .leftRight = u8"l/r",
        .midSide = u8"m/s",
        .modeKey = u8"modo",
        .amountTip = u8"quanto a fondo il sidechain taglia questa traccia",
        .lowCutTip = u8"sotto questa frequenza non si taglia nulla",
        .highCutTip = u8"sopra questa frequenza non si taglia nulla",
        .freezeTip = u8"blocca il taglio attuale come un eq statico",
        .attackTip = u8"quanto in fretta il taglio segue una salita",
        .releaseTip = u8"quanto in fretta il taglio lascia la presa",
        .modeTip = u8"taglia in sinistra/destra o in centro/lati",
        .panTip = u8"dove cade il taglio: sinistra/destra, o centro/lati",
        .scAuditionTip = u8"ascolta il sidechain con i tagli applicati",
        .smoothTip = u8"distribuisci il taglio sulle bande vicine",
        .advancedTip = u8"mostra pan, modo, attack, release, smussatura",
        .spectrumTip = u8"spettro del sidechain e taglio — passa sopra per i valori, trascina le linee di taglio",
        .bypassTip = u8"spegni ZUV senza schiocchi",
        .amountHelpShape = u8"Alza per fare più spazio: a 100 la parte più forte del sidechain toglie 30 dB a questa traccia.",
        .lowCutHelp = u8"Sotto questa frequenza la traccia resta intatta — tieni fuori un sub o il corpo di una voce.",
        .highCutHelp = u8"Sopra questa frequenza la traccia resta intatta — evita che il click della cassa assottigli gli alti.",
        .freezeHelp = u8"Mantiene il taglio esattamente com'è ora, come un eq statico disegnato dal sidechain.",
        .attackHelpShape = u8"Quanto in fretta si apre il taglio quando arriva il sidechain — breve per la batteria, più lungo per i pad (l'analisi stessa richiede circa 10 ms, quindi 5 è il minimo possibile).",
        .releaseHelp = u8"Quanto in fretta si chiude il taglio quando il sidechain si spegne — breve mantiene il groove, lungo lo rende morbido.",
        .modeHelpLeftRight = u8"Taglia sinistra e destra così come sono.",
        .modeHelpMidSide = u8"Taglia centro e lati separatamente — usa pan per scegliere quale.",
        .panHelp = u8"Dove cade il taglio: tutto a sinistra, tutto a destra o nel mezzo; in m/s: centro, lati o nel mezzo.",
        .scAuditionHelp = u8"Ascolta ciò che ascolta ZUV: il sidechain, con low cut e high cut applicati.",
        .smoothHelp = u8"Distribuisce ogni taglio sulle bande vicine, così niente suona come un filtro a pettine.",
        .advancedHelp = u8"Apre sotto pan, modo, attack, release e smussatura.",
        .spectrumHelp = u8"L'arancione è il sidechain, il bianco il taglio; muovi il puntatore per leggere frequenza e profondità, trascina le linee di low cut e high cut per spostarle.",
        .bypassHelp = u8"Spegne ZUV senza schiocchi; finché è spento la finestra si scurisce.",
        .previousPresetHelp = u8"Un preset indietro.",
        .nextPresetHelp = u8"Un preset avanti.",
        .presetBoxHelp = u8"Apre la lista dei preset — suoni di fabbrica e i tuoi. Un * dopo il nome significa: modificato, non ancora salvato — apri la lista e premi Salva per tenerlo.",
        .slotsHelp = u8"Due versioni a confronto: parcheggiane una su a, prova l'altra su b.",
        .undoHelp = u8"Annulla l'ultima modifica.",
        .redoHelp = u8"Ripristina ciò che hai appena annullato.",
        .helpButtonHelp = u8"Breve guida a questo plugin.",
        .settingsHelp = u8"Impostazioni: motore, dimensione finestra, lingua e info sul plugin.",
        .sidechain = u8"sidechain",
        .cut = u8"taglio",
        .scTag = u8"sc",
        .cutTag = u8"taglio",
        .statusSidechainBus = u8"in ascolto sul bus sidechain",
        .statusNoSidechainBus = u8"nessun bus sidechain — in ascolto su questa stessa traccia",
        .statusFrozen = u8"congelato — il taglio resta finché non lo sblocchi",
        .statusAudition = u8"ascolto sc — stai sentendo il sidechain, non questa traccia",
        .statusNoSignal = u8"nessun segnale sidechain — ancora niente da tagliare",
        .introHelp = u8"ZUV fa spazio: toglie da questa traccia esattamente le frequenze che il sidechain sta suonando.",
        .close = u8"chiudi",
        .checkForUpdates = u8"cerca aggiornamenti",
        .updateTo = u8"aggiorna a",
        .update = u8"aggiornamento",
        .updateAvailable = u8"ZUV %s è disponibile. Installarlo ora?",
        .upToDate = u8"ZUV è aggiornato.",
        .noConnection = u8"Nessuna connessione — " ZUV_MAKER_DOMAIN " non è raggiungibile.",
        .lookingForUpdates = u8"Ricerca aggiornamenti …",
        .yes = u8"sì",
        .no = u8"no",
        .doNotAskAgain = u8"non chiedere più",
        .engine = u8"motore",
        .levelEngineItem = u8"livello — più forte il sidechain, più profondo il taglio",
        .shapeEngineItem = u8"forma — il taglio segue lo spettro del sidechain (ZUV 1.0)",
        .level = u8"livello",
        .shape = u8"forma",
        .levelEngineNote = u8"Motore livello: più forte suona il sidechain, più a fondo taglia. Cambialo nel menu impostazioni, in alto a destra.",
        .shapeEngineNote = u8"Motore forma: il taglio segue lo spettro del sidechain, come in ZUV 1.0. Cambialo nel menu impostazioni, in alto a destra.",
        .smoothCoverTip = u8"la smussatura funziona solo con il motore forma",
        .smoothCoverHelp = u8"La smussatura non ha effetto con il motore livello — funziona solo con forma (menu impostazioni, in alto a destra).",
        .amountHelpLevel = u8"Alza per fare più spazio: più forte suona il sidechain, più a fondo taglia questa traccia.",
        .attackHelpLevel = u8"Quanto in fretta si apre il taglio quando arriva il sidechain — breve per la batteria, più lungo per i pad.",
        .bypass = u8"bypass",
        .help = u8"aiuto",
        .menu = u8"menu",
        .undo = u8"annulla",
        .redo = u8"ripeti",
        .slotA = u8"slot A",
        .slotB = u8"slot B",
        .windowSize = u8"dimensione finestra",
        .info = u8"info",
        .latency = u8"latenza",
        .samples = u8"campioni",
        .support = u8"supporto",
        .savePreset = u8"salva",
        .deletePreset = u8"elimina",
        .presetNamePrompt = u8"nome del preset …",
        .userPresetTag = u8"utente",
        .presetReplaceQuestion = u8"Sostituire «%s»?",
        .presetDeleteQuestion = u8"Eliminare «%s»?",
        .presetSaveFailed = u8"Impossibile salvare «%s» — il disco potrebbe essere pieno o protetto da scrittura.",
        .presetDeleteFailed = u8"Impossibile eliminare «%s».",
        .presetNameUnusable = u8"«%s» non può essere usato come nome di file.",
        .settingNotSaved = u8"Impossibile salvare questa impostazione — vale fino alla chiusura di ZUV.",
        .delta = u8"delta",
        .deltaTip = u8"ascolta solo ciò che il taglio toglie a questa traccia",
        .deltaHelp = u8"Ascolta ciò che toglie ZUV: la traccia meno la sua uscita. Regola il taglio a orecchio, poi spegni di nuovo delta.",
        .statusDelta = u8"delta — stai sentendo ciò che il taglio toglie, non la traccia",
        .resetToDefault = u8"ripristina il valore predefinito",
        .typeValue = u8"digita un valore",
        .previousPreset = u8"preset precedente",
        .nextPreset = u8"preset successivo",
        .preset = u8"preset",
    },
    // Russian
    {
        .code = u8"ru",
        .languageName = u8"русский",
        .language = u8"язык",
        .amount = u8"степень",
        .lowCut = u8"low cut",
        .highCut = u8"high cut",
        .freeze = u8"freeze",
        .attack = u8"атака",
        .release = u8"релиз",
        .mode = u8"режим",
        .pan = u8"пан",
        .scAudition = u8"sc прослушка",
        .smooth = u8"плавность",
        .advanced = u8"расширенный",
        .leftRight = u8"l/r",
        .midSide = u8"m/s",
        .modeKey = u8"режим",
        .amountTip = u8"насколько глубоко сайдчейн режет эту дорожку",
        .lowCutTip = u8"ниже этой частоты ничего не вырезается",
        .highCutTip = u8"выше этой частоты ничего не вырезается",
        .freezeTip = u8"зафиксировать текущий вырез как статичный эквалайзер",
        .attackTip = u8"как быстро вырез следует за подъёмом",
        .releaseTip = u8"как быстро вырез отпускает",
        .modeTip = u8"вырезать по каналам лево/право или середина/стороны",
        .panTip = u8"куда ложится вырез: лево/право или середина/стороны",
        .scAuditionTip = u8"слушать сайдчейн с учётом low cut и high cut",
        .smoothTip = u8"распределить вырез по соседним полосам",
        .advancedTip = u8"показать пан, режим, атаку, релиз, плавность",
        .spectrumTip = u8"спектр сайдчейна и вырез — наведи курсор для значений, тяни линии срезов",
        .bypassTip = u8"выключить ZUV без щелчка",
        .amountHelpShape = u8"Прибавь, чтобы расчистить больше места: на 100 самая громкая часть сайдчейна убирает из этой дорожки 30 дБ.",
        .lowCutHelp = u8"Ниже этой частоты дорожка остаётся как есть — так саб или тело вокала не пострадают.",
        .highCutHelp = u8"Выше этой частоты дорожка остаётся как есть — так щелчок бочки не обеднит верха.",
        .freezeHelp = u8"Фиксирует вырез ровно таким, какой он сейчас, словно статичный эквалайзер, нарисованный сайдчейном.",
        .attackHelpShape = u8"Как быстро открывается вырез, когда вступает сайдчейн — покороче для барабанов, подлиннее для пэдов (сам анализ занимает около 10 мс, так что быстрее 5 не получится).",
        .releaseHelp = u8"Как быстро закрывается вырез, когда сайдчейн затихает — покороче сохраняет грув, подлиннее даёт плавность.",
        .modeHelpLeftRight = u8"Вырезает левый и правый каналы как есть.",
        .modeHelpMidSide = u8"Вырезает середину и стороны по отдельности — ручкой пан выбираешь, что именно.",
        .panHelp = u8"Куда ложится вырез: полностью влево, полностью вправо или между ними; в m/s: середина, стороны или между ними.",
        .scAuditionHelp = u8"Слушай то, что слышит ZUV: сайдчейн с применёнными low cut и high cut.",
        .smoothHelp = u8"Распределяет каждый вырез на соседние полосы, чтобы ничего не звучало как гребёнка.",
        .advancedHelp = u8"Открывает внизу пан, режим, атаку, релиз и плавность.",
        .spectrumHelp = u8"Оранжевая кривая показывает сайдчейн, белая показывает вырез; веди курсор, чтобы прочитать частоту и глубину, тяни линии low cut и high cut, чтобы их сдвинуть.",
        .bypassHelp = u8"Выключает ZUV без щелчка; пока он выключен, окно затемнено.",
        .previousPresetHelp = u8"На пресет назад.",
        .nextPresetHelp = u8"На пресет вперёд.",
        .presetBoxHelp = u8"Открывает список пресетов — заводские звуки и твои собственные. * после имени значит: изменён, ещё не сохранён — открой список и нажми «Сохранить», чтобы его оставить.",
        .slotsHelp = u8"Две версии рядом: оставь одну на a, пробуй другую на b.",
        .undoHelp = u8"Отменяет последнее изменение.",
        .redoHelp = u8"Возвращает то, что ты только что отменил.",
        .helpButtonHelp = u8"Краткая справка по этому плагину.",
        .settingsHelp = u8"Настройки: алгоритм, размер окна, язык и информация о плагине.",
        .sidechain = u8"сайдчейн",
        .cut = u8"вырез",
        .scTag = u8"sc",
        .cutTag = u8"вырез",
        .statusSidechainBus = u8"слушает шину сайдчейна",
        .statusNoSidechainBus = u8"нет шины сайдчейна — слушает саму эту дорожку",
        .statusFrozen = u8"заморожено — вырез держится, пока не отпустишь",
        .statusAudition = u8"sc прослушка — ты слышишь сайдчейн, а не эту дорожку",
        .statusNoSignal = u8"нет сигнала сайдчейна — резать пока нечего",
        .introHelp = u8"ZUV освобождает место: он убирает из этой дорожки ровно те частоты, которые играет сайдчейн.",
        .close = u8"закрыть",
        .checkForUpdates = u8"проверить обновления",
        .updateTo = u8"обновить до",
        .update = u8"обновление",
        .updateAvailable = u8"ZUV %s доступен. Установить сейчас?",
        .upToDate = u8"ZUV актуален.",
        .noConnection = u8"Нет соединения — не удалось связаться с " ZUV_MAKER_DOMAIN ".",
        .lookingForUpdates = u8"Поиск обновлений …",
        .yes = u8"да",
        .no = u8"нет",
        .doNotAskAgain = u8"больше не спрашивать",
        .engine = u8"алгоритм",
        .levelEngineItem = u8"уровень — чем громче сайдчейн, тем глубже вырез",
        .shapeEngineItem = u8"форма — вырез повторяет спектр сайдчейна (ZUV 1.0)",
        .level = u8"уровень",
        .shape = u8"форма",
        .levelEngineNote = u8"Алгоритм «уровень»: чем громче играет сайдчейн, тем глубже вырез. Переключается в меню настроек справа вверху.",
        .shapeEngineNote = u8"Алгоритм «форма»: вырез повторяет спектр сайдчейна, как в ZUV 1.0. Переключается в меню настроек справа вверху.",
        .smoothCoverTip = u8"плавность работает только с алгоритмом «форма»",
        .smoothCoverHelp = u8"В алгоритме «уровень» плавность ни на что не влияет — она работает только с «формой» (меню настроек, справа вверху).",
        .amountHelpLevel = u8"Прибавь, чтобы расчистить больше места: чем громче играет сайдчейн, тем глубже он режет эту дорожку.",
        .attackHelpLevel = u8"Как быстро открывается вырез, когда вступает сайдчейн — покороче для барабанов, подлиннее для пэдов.",
        .bypass = u8"байпас",
        .help = u8"помощь",
        .menu = u8"меню",
        .undo = u8"отменить",
        .redo = u8"повторить",
        .slotA = u8"слот A",
        .slotB = u8"слот B",
        .windowSize = u8"размер окна",
        .info = u8"инфо",
        .latency = u8"задержка",
        .samples = u8"сэмплов",
        .support = u8"поддержка",
        .savePreset = u8"сохранить",
        .deletePreset = u8"удалить",
        .presetNamePrompt = u8"имя пресета …",
        .userPresetTag = u8"свой",
        .presetReplaceQuestion = u8"Заменить «%s»?",
        .presetDeleteQuestion = u8"Удалить «%s»?",
        .presetSaveFailed = u8"Не удалось сохранить «%s» — возможно, диск заполнен или защищён от записи.",
        .presetDeleteFailed = u8"Не удалось удалить «%s».",
        .presetNameUnusable = u8"«%s» нельзя использовать как имя файла.",
        .settingNotSaved = u8"Не удалось сохранить эту настройку — она действует, пока ZUV не закрыт.",
        .delta = u8"дельта",
        .deltaTip = u8"слушать только то, что вырез убирает из дорожки",
        .deltaHelp = u8"Слушай, что убирает ZUV: дорожку минус её выход. Настрой вырез на слух, потом снова выключи дельту.",
        .statusDelta = u8"дельта — ты слышишь то, что убирает вырез, а не дорожку",
        .resetToDefault = u8"сбросить к значению по умолчанию",
        .typeValue = u8"ввести значение",
        .previousPreset = u8"предыдущий пресет",
        .nextPreset = u8"следующий пресет",
        .preset = u8"пресет",
    },
};

#undef ZUV_MAKER_DOMAIN

// Position of the Turkish block in the tables, counted from 0 after English and German. It has to
// move with that block: if another language were put in front of it, upperOf would give the dotted
// capital to the wrong language and Turkish texts would lose theirs.
constexpr int turkish = 2;

// Tells whether a byte can only stand inside a UTF-8 character and not begin one. characterAt uses
// it to stop at the first byte that does not belong to the character it is reading.
bool isContinuation (char byte) noexcept
{
    // The two top bits must be 10, which is the range 0x80 to 0xBF. 0xA4 masks to 0x80 and passes,
    // the lead byte 0xC3 masks to 0xC0 and the letter 0x61 masks to 0x40, so both fail.
    return (static_cast<unsigned char> (byte) & 0xC0u) == 0x80u;
}

// One character of a UTF-8 text: its bytes and, if they form a complete
// shortest-form sequence, its code point.
struct Character
{
    // Bytes taken from the text, at least 1 even for a malformed character. toUpperFor moves on by
    // this amount, so a length of 0 would keep its loop on the same spot for good.
    std::size_t length;
    // Has a meaning only while decoded is true. For malformed input it holds 0 or a partly
    // assembled value, which must not be looked up as a letter.
    char32_t codePoint;
    // Separates text that may be changed from bytes that have to be passed on as they are. It is
    // true for ASCII and for complete sequences in their shortest form up to U+10FFFF.
    bool decoded;
};

// The character starting at text[pos]. The lead byte's leading one bits
// announce up to three continuation bytes; the character ends early at the
// first byte that is no continuation byte (that byte starts the next one) or
// at the end of the text. A lone continuation byte is a character of its own.
Character characterAt (std::string_view text, std::size_t pos) noexcept
{
    // pos has to lie inside the text, as this read is not checked. toUpperFor ensures it with its
    // loop condition and capitaliseFor by returning early for an empty text.
    const auto lead = static_cast<unsigned char> (text[pos]);
    int ones = 0;
    // Counts the one bits from the top down to the first zero. 0x61 gives 0, 0xA4 gives 1, 0xC3
    // gives 2, 0xE2 gives 3 and 0xF0 gives 4; 0xFF runs through the whole byte and gives 8.
    while (ones < 8 && (lead & (0x80u >> ones)) != 0)
        ++ones;

    // An ASCII byte is its own code point and needs no further bytes. Returning here also keeps
    // announced below from being computed as 0 - 1, which would wrap to a huge unsigned number.
    if (ones == 0)
        return { 1, lead, true };
    // One leading one bit marks a continuation byte with no lead byte before it. Taking it as a
    // single undecoded byte lets the reading recover at the next byte instead of swallowing a good
    // character.
    if (ones == 1)
        return { 1, 0, false };

    // The number of bytes that should follow the lead: 1, 2 or 3 for two, three or four leading
    // ones. Leads with five or more ones are held at 3, so the value stays a valid index into
    // shortest, and such a sequence is turned down further on by the test of ones.
    const auto announced = static_cast<std::size_t> (ones < 4 ? ones - 1 : 3);
    // Strips the length marker and keeps the payload bits of the lead. With two ones the mask is
    // 0x7F >> 2 = 0x1F, so 0xC3 leaves 3; with three it is 0x0F, so 0xE2 leaves 2.
    char32_t codePoint = lead & (0x7Fu >> ones);
    // Starts at 1 because the lead byte is already taken. The loop raises it once for each
    // continuation byte it accepts, so it ends as the true length and not the announced one.
    std::size_t length = 1;
    // Each further byte adds six bits at the low end. For ä, bytes C3 A4, the lead leaves 3, and 3
    // * 64 + 0x24 = 0xE4. For the em dash, E2 80 94, the value goes 2, 0x80, 0x2014. The size test
    // has to stand before isContinuation, since it is what keeps a text that breaks off in
    // mid-character from being read past its end.
    while (length <= announced && pos + length < text.size() && isContinuation (text[pos + length]))
        codePoint = (codePoint << 6) | (static_cast<unsigned char> (text[pos + length++]) & 0x3Fu);

    // Overlong forms and bytes 0xF8..0xFF decode to nothing, so a stray byte
    // never turns into a letter that then gets upper-cased.
    constexpr char32_t shortest[] = { 0, 0x80, 0x800, 0x10000 };
    // The lead must be of a valid kind and the announced bytes must really be there. A text ending
    // in a bare 0xC3 yields length 1 where 2 was needed, and E2 80 followed by the letter A yields
    // 2 where 3 was needed; in both cases the character counts as incomplete and the A is read on
    // its own.
    const bool complete = ones <= 4 && length == announced + 1;
    // The lower bound rejects long spellings of small values: C1 A1 would assemble to 0x61, the
    // letter a, but two bytes must stand for at least 0x80. The upper bound rejects what lies
    // beyond Unicode, such as F4 90 80 80, which comes to 0x110000. The length is returned in
    // either case, so the caller can step over the bytes.
    return { length, codePoint, complete && codePoint >= shortest[announced] && codePoint <= 0x10FFFF };
}

// Both ends belong to the range. upperOf relies on this when it names the first and last letter of
// a block, and when it leaves out a single code point between two neighbouring ranges.
bool inRange (char32_t c, char32_t first, char32_t last) noexcept
{
    // A range whose first value is above its last would match nothing, so the order of the two
    // arguments matters.
    return c >= first && c <= last;
}

// Upper case of one code point (ß is handled by the caller: it grows to two letters).
char32_t upperOf (char32_t c, int languageIndex) noexcept
{
    // Turkish pairs the dotted i with the dotted capital U+0130, so "dil" becomes "DİL". The test
    // has to come before the general a to z rule, which would answer with a plain I. Other
    // languages, and any index that is not Turkish, fall through to that rule.
    if (languageIndex == turkish && c == U'i')
        return U'\u0130';
    // In these blocks the capital sits 0x20 below the small letter: a to A, ä 0xE4 to 0xC4, and
    // the Cyrillic я 0x44F to 0x42F. The gap at 0xF7 is deliberate in effect: that is the division
    // sign, and subtracting would turn it into the multiplication sign 0xD7. 0xFF stays out as
    // well, since it would land on ß at 0xDF.
    if (inRange (c, U'a', U'z') || inRange (c, 0xE0, 0xF6) || inRange (c, 0xF8, 0xFE) || inRange (c, 0x430, 0x44F))
        return c - 0x20;
    // The capital of ÿ lies outside the Latin-1 block, at U+0178, so no fixed distance shared with
    // its neighbours leads to it.
    if (c == 0xFF)
        return 0x178;
    // Here capitals have even code points and each small letter follows as the next odd one: ş
    // 0x15F becomes 0x15E and ğ 0x11F becomes 0x11E. The even capitals fail the test and stay as
    // they are. 0x131 is left out of the ranges because it is odd too and would become the dotted
    // capital 0x130, which is the wrong letter for a dotless ı.
    if ((inRange (c, 0x100, 0x130) || inRange (c, 0x132, 0x137) || inRange (c, 0x14A, 0x177)) && c % 2 == 1)
        return c - 1;
    if (c == 0x131)
        return U'I';
    // In these two stretches the parity is reversed, with capitals odd and small letters even: ł
    // 0x142 becomes 0x141 and ž 0x17E becomes 0x17D. The second range starts at 0x179 for a
    // reason: 0x178 is the capital Ÿ, is even, and would otherwise be changed into the small
    // letter 0x177.
    if ((inRange (c, 0x139, 0x148) || inRange (c, 0x179, 0x17E)) && c % 2 == 0)
        return c - 1;
    // The Cyrillic letters after the basic alphabet lie 0x50 above their capitals instead of 0x20.
    // Russian needs this for ё, 0x451, which becomes 0x401; the basic letters up to 0x44F were
    // handled above.
    if (inRange (c, 0x450, 0x45F))
        return c - 0x50;
    // Capitals, digits, punctuation and scripts without a rule here, Greek for one, come back
    // unchanged. toUpperFor takes an equal result as the sign to copy the original bytes.
    return c;
}

// Every upper-case form the rules produce lies below U+0800.
void appendUtf8 (std::string& out, char32_t c)
{
    // Plain ASCII capitals are written as one byte. They come from the letters a to z and also
    // from ı, which takes two bytes in the text and shrinks to one as I.
    if (c < 0x80)
    {
        out += static_cast<char> (c);
        // Leaving here matters, as the code below would write a second, two-byte form of the same
        // character.
        return;
    }
    // The lead byte carries the bits above the lowest six. Ä, 0xC4, gives 0xC0 | 3 = 0xC3, and İ,
    // 0x130, gives 0xC0 | 4 = 0xC4. The five payload bits of this form end at 0x7FF; a larger
    // value would run into the marker bits, so a new casing rule with a higher result would need a
    // three-byte branch here.
    out += static_cast<char> (0xC0 | (c >> 6));
    // The lowest six bits go into the continuation byte: Ä adds 0x84 and is written as C3 84, İ
    // adds 0xB0 and is written as C4 B0. These are the same two fields that characterAt puts
    // together when it reads a character.
    out += static_cast<char> (0x80 | (c & 0x3F));
}

// Lower case for language codes, which are ASCII. It does not ask the C locale, so the answer does
// not depend on what the host has set, and bytes outside A to Z pass unchanged.
char lowerAscii (char c) noexcept
{
    // Shifts by the distance from A: 'D' is 3 above 'A' and becomes 'a' + 3, which is 'd'. Digits,
    // separators and bytes of non-ASCII letters do not fall in the range.
    return c >= 'A' && c <= 'Z' ? static_cast<char> (c - 'A' + 'a') : c;
}
} // namespace

// Returns a reference into the constant tables, so the result stays valid for as long as the
// program or plugin module is loaded, and callers may keep pointers to its texts while they do not
// switch language.
const Table& textsFor (int languageIndex) noexcept
{
    // An index below 0 or from languageCount upwards is answered with the first table, English. A
    // stale or damaged stored index therefore still gives readable texts and does not read outside
    // the array.
    return tables[languageIndex >= 0 && languageIndex < languageCount ? languageIndex : 0];
}

// Finds the table for a language code by its first two letters, in either case, and ignores
// whatever follows. "de-AT" and "DE" both give 1, "tr_TR" gives 2, while an unknown code such as
// "fr" gives 0. The index fits textsFor and the casing functions directly.
int languageIndexFromCode (std::string_view code) noexcept
{
    // Holds up to two lower-cased letters and has no room for a terminating zero. It therefore
    // must not be used as a C string; the comparison below passes the length along with it.
    char prefix[2] {};
    // Limits the reading to what the code really has. An empty code gives 0 and a single letter
    // gives 1, so the copy loop does not reach past the end of the view.
    const auto length = code.size() < 2 ? code.size() : 2;
    // Lower-cases while copying, because the codes in the tables are in small letters and the
    // comparison is exact. Without it "DE" would not be found and would end up as English.
    for (std::size_t i = 0; i < length; ++i)
        prefix[i] = lowerAscii (code[i]);

    // Compares whole strings, so both letters have to agree. An empty or one-letter prefix is
    // shorter than the two-letter codes and matches none of them. Searching the tables themselves
    // means that a language added there is found without a second list to maintain.
    for (int i = 0; i < languageCount; ++i)
        if (utf8 (tables[i].code) == std::string_view (prefix, length))
            return i;
    // The fallback is the same value that "en" gives, so a caller cannot tell an unknown code from
    // a real request for English. Code that needs the difference has to check before calling.
    return 0;
}

// Converts a whole text to capitals, one character at a time, and returns a new string. The index
// matters only for the letter i, which Turkish treats in its own way; for any other language, even
// an index out of range, the common rules apply. Malformed bytes survive unchanged in their place,
// and a text without small letters comes back equal to the input.
std::string toUpperFor (std::string_view text, int languageIndex)
{
    std::string out;
    // Room for the usual result in one allocation. Most letters keep their byte count and ß and SS
    // both take two, but a Turkish i grows from one byte to two: "bilgi" has 5 bytes and "BİLGİ"
    // has 7, which just fits. With more such letters the string simply grows, so this is a matter
    // of speed and not a limit.
    out.reserve (text.size() + 2);
    // pos counts bytes, not characters, and has no step in the loop header because the step
    // differs from one character to the next. An empty text skips the loop and gives an empty
    // string.
    for (std::size_t pos = 0; pos < text.size();)
    {
        const auto c = characterAt (text, pos);
        // A view of the character's original bytes, taken before pos moves on. It copies nothing
        // and points into the caller's text, which has to stay alive for the length of the call.
        const auto bytes = text.substr (pos, c.length);
        // Moves on before the branches below. Two of them leave through continue, and with the
        // step at the end of the body they would meet the same character again and loop for ever.
        pos += c.length;

        // Has to come before any use of the code point, which means nothing for a malformed
        // character. With a stray 0xFF between a and b, the result is A, the same 0xFF, and B: the
        // damage stays where it was and the letters around it are still converted.
        if (! c.decoded)
        {
            out += bytes; // not UTF-8: copied as it came
            continue;
        }
        // ß is handled here because upperOf can return one code point only, and it has no rule for
        // 0xDF, so the letter would otherwise stay small in the middle of a word in capitals.
        if (c.codePoint == 0xDF)
        {
            // Two letters replace one, so "schließen" becomes "SCHLIESSEN". The number of
            // characters grows by one, while the byte count stays the same, since ß already took
            // two bytes.
            out += "SS";
            // The replacement is complete at this point; going on would add the original ß after
            // the SS.
            continue;
        }
        // Changes one character without looking at its neighbours, so the result for a letter is
        // the same at any place in a word.
        const auto upper = upperOf (c.codePoint, languageIndex);
        // An unchanged character is copied as bytes and not encoded anew. That is more than a
        // shortcut: appendUtf8 writes two bytes at most, and the em dash or the curly quotes in
        // these texts need three. Only characters that a casing rule has changed reach it, and
        // their capitals fit.
        if (upper == c.codePoint)
            out += bytes;
        else
            appendUtf8 (out, upper);
    }
    return out;
}

// Makes the first character a capital and leaves the rest exactly as written, without turning it
// to small letters. "slot A" becomes "Slot A" and "nach Updates suchen" becomes "Nach Updates
// suchen", so names and abbreviations inside a text keep their form. A text that starts with a
// quotation mark or a digit stays as it is, because the search does not go on to the first letter.
std::string capitaliseFor (std::string_view text, int languageIndex)
{
    // Needed because characterAt reads its first byte without a check. An empty label gives an
    // empty label.
    if (text.empty())
        return {};
    // The length in bytes of the first character, not simply 1. "язык" starts with the two bytes
    // D1 8F; cutting after one would leave half a letter on each side, and neither half could be
    // converted.
    const auto first = characterAt (text, 0).length;
    // Only the first piece goes through the casing rules, which brings their special cases along:
    // a Turkish "iki" becomes "İki", and a leading ß becomes "SS". If the text begins with a
    // malformed byte, that byte is copied unchanged. The result owns its bytes, so it stays valid
    // after the text behind the view is gone.
    return toUpperFor (text.substr (0, first), languageIndex) + std::string (text.substr (first));
}
} // namespace zo::plugins::zuv::i18n
