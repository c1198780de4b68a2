#pragma once

#include <juce_core/juce_core.h>

// What the update check remembers between sessions, in "update.txt" in the
// product's data folder, shared by every instance of the user.
namespace zo::plugins::zuv::update
{
struct UpdateState
{
    juce::int64 lastCheck = 0; // Unix seconds of the last check that got an answer; 0 = never
    juce::String lastSeen;     // newest version seen, major.minor.patch, or ""
    bool dontAsk = false;

    bool operator== (const UpdateState&) const = default;
};

inline constexpr const char* stateFileName = "update.txt";
inline constexpr juce::int64 secondsPerDay = 86400;

// Any line order; unknown keys and lines are ignored; a value that is not a
// number reads as 0, a lastSeen that is not a version as "".
UpdateState parseState (const juce::String& text);
// Three lines: lastCheck=, lastSeen=, dontAsk=.
juce::String formatState (const UpdateState& state);

// The state in the folder's file; a missing, unreadable or broken file gives
// the defaults. Only the first bytes of a huge file are read.
UpdateState readState (const juce::File& folder);
// Creates the folder, then writes through a hidden temporary file with CR LF
// line ends that replaces the target. False when anything failed.
bool writeState (const juce::File& folder, const UpdateState& state);

// The leading integer of a text ("12abc" is 12, "abc" 0), saturated at the
// 64-bit limits.
juce::int64 parseInteger (const juce::String& text);

// Whether a check is due when the editor opens: not while do-not-ask is set,
// nor within a day after the last answered check (or the process-wide stand-in
// when the file could not be written); a time in the future counts as none.
bool isCheckDue (const UpdateState& state, juce::int64 lastCheckFallback, juce::int64 now);
} // namespace zo::plugins::zuv::update
