#pragma once

#include <type_traits>

#include <string>
#include <string_view>

#include "plugins/zuv/ui/TextCase.h"

// The product editor's interface texts in six languages, and the case rules
// the editor applies to them. Standard library only, so it builds and tests
// without JUCE.
//
// Every field is a NUL-terminated UTF-8 text. Read its bytes through utf8();
// the editor turns a field into a juce::String by UTF-8 decoding:
//     juce::String::fromUTF8 (reinterpret_cast<const char*> (texts.amount))
namespace zo::plugins::zuv::ui::i18n
{
// Language indices: 0 English, 1 German, 2 Turkish, 3 Spanish, 4 Italian, 5 Russian.
inline constexpr int languageCount = 6;

// One language's texts. Labels are lower case: the editor upper-cases them
// for captions and capitalises them for menu items, with the language's rules.
// Code that picks a text now and reads it later (help targets) keeps a
// pointer to a member and reads it from the current table, so a language
// switch reaches it without rebuilding anything.
struct Table
{
    // Language
    const char8_t* code;         // "en", "de", ... as stored in the language file
    const char8_t* languageName; // the language's own name
    const char8_t* language;     // the word for "language"

    // Control labels and captions
    const char8_t* amount;
    const char8_t* lowCut;
    const char8_t* highCut;
    const char8_t* freeze;
    const char8_t* attack;
    const char8_t* release;
    const char8_t* mode;
    const char8_t* pan;
    const char8_t* scAudition;
    const char8_t* smooth;
    const char8_t* advanced;
    const char8_t* leftRight;
    const char8_t* midSide;
    const char8_t* modeKey;

    // Short hover tooltips
    const char8_t* amountTip;
    const char8_t* lowCutTip;
    const char8_t* highCutTip;
    const char8_t* freezeTip;
    const char8_t* attackTip;
    const char8_t* releaseTip;
    const char8_t* modeTip;
    const char8_t* panTip;
    const char8_t* scAuditionTip;
    const char8_t* smoothTip;
    const char8_t* advancedTip;
    const char8_t* spectrumTip;
    const char8_t* bypassTip;

    // Long help, shown in the spectrum view's status line
    const char8_t* amountHelpShape;
    const char8_t* lowCutHelp;
    const char8_t* highCutHelp;
    const char8_t* freezeHelp;
    const char8_t* attackHelpShape;
    const char8_t* releaseHelp;
    const char8_t* modeHelpLeftRight;
    const char8_t* modeHelpMidSide;
    const char8_t* panHelp;
    const char8_t* scAuditionHelp;
    const char8_t* smoothHelp;
    const char8_t* advancedHelp;
    const char8_t* spectrumHelp;
    const char8_t* bypassHelp;
    const char8_t* previousPresetHelp;
    const char8_t* nextPresetHelp;
    const char8_t* presetBoxHelp;
    const char8_t* slotsHelp;
    const char8_t* undoHelp;
    const char8_t* redoHelp;
    const char8_t* helpButtonHelp;
    const char8_t* settingsHelp;

    // Spectrum legend and status lines
    const char8_t* sidechain;
    const char8_t* cut;
    const char8_t* scTag;
    const char8_t* cutTag;
    const char8_t* statusSidechainBus;
    const char8_t* statusNoSidechainBus;
    const char8_t* statusFrozen;
    const char8_t* statusAudition;
    const char8_t* statusNoSignal;
    const char8_t* introHelp; // help mode, pointer on nothing with help

    // Update check
    const char8_t* close;
    const char8_t* checkForUpdates;
    const char8_t* updateTo;
    const char8_t* update;
    const char8_t* updateAvailable; // %s: the new version
    const char8_t* upToDate;
    const char8_t* noConnection;
    const char8_t* lookingForUpdates;
    const char8_t* yes;
    const char8_t* no;
    const char8_t* doNotAskAgain;

    // Engine choice; the menu items split at their " — "
    const char8_t* engine;
    const char8_t* levelEngineItem;
    const char8_t* shapeEngineItem;
    const char8_t* focusEngineItem;
    const char8_t* level;
    const char8_t* shape;
    const char8_t* focus;
    const char8_t* levelEngineNote;
    const char8_t* shapeEngineNote;
    const char8_t* focusEngineNote;
    const char8_t* smoothCoverTip;
    const char8_t* smoothCoverHelp;
    const char8_t* amountHelpLevel;
    const char8_t* attackHelpLevel;
    const char8_t* amountHelpFocus;
    const char8_t* attackHelpFocus;
    const char8_t* releaseHelpFocus;

    // Header captions and settings menu
    const char8_t* bypass;
    const char8_t* help;
    const char8_t* menu;
    const char8_t* undo;
    const char8_t* redo;
    const char8_t* slotA;
    const char8_t* slotB;
    const char8_t* windowSize;
    const char8_t* info;
    const char8_t* latency;
    const char8_t* samples;
    const char8_t* support;

    // Preset list
    const char8_t* savePreset;
    const char8_t* deletePreset;
    const char8_t* presetNamePrompt;
    const char8_t* userPresetTag;

    // Questions and failures in the preset list and the settings (%s: the preset's name)
    const char8_t* presetReplaceQuestion;
    const char8_t* presetDeleteQuestion;
    const char8_t* presetSaveFailed;
    const char8_t* presetDeleteFailed;
    const char8_t* presetNameUnusable;
    const char8_t* presetNameIsFactory;
    const char8_t* presetLoadMissing;
    const char8_t* presetLoadTooLarge;
    const char8_t* presetLoadDamaged;
    const char8_t* settingNotSaved;

    // Delta listening: the output is what the cut removes
    const char8_t* delta;
    const char8_t* deltaTip;
    const char8_t* deltaHelp;
    const char8_t* statusDelta;
    // The right-click menu of a control, and the names screen readers give
    // the preset controls.
    const char8_t* resetToDefault;
    const char8_t* typeValue;
    const char8_t* previousPreset;
    const char8_t* nextPreset;
    const char8_t* preset;
};

// A table is its text fields and nothing else, so their number follows from its size.
static_assert (
    std::is_standard_layout_v<Table> && std::is_trivially_copyable_v<Table> && sizeof (Table) % sizeof (const char8_t*) == 0
        && alignof (Table) == alignof (const char8_t*),
    "a table is exactly its text fields");
inline constexpr int fieldCount = (int) (sizeof (Table) / sizeof (const char8_t*));

// A field's bytes; a null field reads as the empty text.
inline std::string_view utf8 (const char8_t* field) noexcept
{
    return field != nullptr ? std::string_view (reinterpret_cast<const char*> (field)) : std::string_view {};
}

// The language's table; an index outside 0..languageCount-1 gives English.
const Table& textsFor (int languageIndex) noexcept;

// The language whose code equals the first two characters of the lower-cased
// text ("RU" and "es-ES" work); no match gives English (0).
int languageIndexFromCode (std::string_view code) noexcept;
} // namespace zo::plugins::zuv::ui::i18n
