/*
 * Keeps the update check's memory as "key=value" lines in a small text file and decides when the
 * next check is due. Without a folder, reading gives the defaults and writing reports failure.
 * Rewriting keeps only the three known keys, so other lines are lost.
 */
#include "plugins/zuv/update/UpdateState.h"

#include <limits>

#include "gui/UserSettings.h"
#include "plugins/zuv/update/Release.h"

namespace zo::plugins::zuv::update
{
namespace
{
// A valid file is well under 100 bytes; room for unknown lines, never the whole of a huge file.
constexpr size_t maxStateBytes = 16384;

bool within (juce::int64 time, juce::int64 now)
{
    // Zero means never checked. A time in the future does not count, so a clock set back cannot
    // block checks. At exactly secondsPerDay the next check is due.
    return time >= 1 && time <= now && now - time < secondsPerDay;
}
} // namespace

juce::int64 parseInteger (const juce::String& text)
{
    auto p = text.trim().getCharPointer();
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    constexpr auto limit = std::numeric_limits<juce::int64>::max();
    juce::int64 value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        const auto digit = (juce::int64) (*p - '0');
        // The test comes before the multiplication, so a huge number stops at the limit instead of
        // overflowing. Reading ends at the first non-digit: "12x" gives 12, "x" gives 0.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return negative ? -value : value;
}

UpdateState parseState (const juce::String& text)
{
    UpdateState state;
    juce::StringArray lines;
    lines.addLines (text);
    for (const auto& raw : lines)
    {
        const auto line = raw.trim();
        const int equals = line.indexOfChar ('=');
        const auto key = (equals < 0 ? line : line.substring (0, equals)).trim();
        // A line without "=" is a key with an empty value, so a bare "dontAsk" reads as false.
        // When a key repeats, the last line wins.
        const auto value = equals < 0 ? juce::String() : line.substring (equals + 1).trim();
        if (key == "lastCheck")
            state.lastCheck = parseInteger (value);
        else if (key == "lastSeen")
            state.lastSeen = Version::parse (value).toString();
        else if (key == "dontAsk")
            state.dontAsk = parseInteger (value) != 0;
    }
    return state;
}

juce::String formatState (const UpdateState& state)
{
    return "lastCheck=" + juce::String (state.lastCheck) + "\nlastSeen=" + state.lastSeen
        + "\ndontAsk=" + (state.dontAsk ? "1" : "0") + "\n";
}

UpdateState readState (const juce::File& folder)
{
    if (folder == juce::File())
        return {};
    return parseState (gui::settings::readSmallText (folder.getChildFile (stateFileName), maxStateBytes));
}

bool writeState (const juce::File& folder, const UpdateState& state)
{
    if (folder == juce::File())
        return false;
    return gui::settings::writeSmallText (folder.getChildFile (stateFileName), formatState (state));
}

bool isCheckDue (const UpdateState& state, juce::int64 lastCheckFallback, juce::int64 now)
{
    return ! state.dontAsk && ! within (state.lastCheck, now) && ! within (lastCheckFallback, now);
}
} // namespace zo::plugins::zuv::update
