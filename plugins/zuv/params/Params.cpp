/*
 * Turns the rows of the parameter table into JUCE parameters and builds the factory presets from
 * the same table. A row passes through makeParameter, which picks the JUCE class by kind;
 * continuous rows go on to makeContinuous, which joins a value range, a text for the host and a
 * parser for typed text. The main rows and the later rows take the same path and differ only in
 * the place they are filtered by. Presets find each engine's time parameters through table
 * positions, so ids and defaults stay in the table alone.
 */
#include "plugins/zuv/params/Params.h"

#include "core/ParameterFactory.h"
#include "core/TextNumbers.h"

#include <algorithm>
#include <cmath>

namespace zo::plugins::zuv::params
{
using core::roundHalfAway;

namespace
{
// A comma counts as a decimal point, so "2,5" is read like "2.5".
juce::String normaliseNumberText (const juce::String& text)
{
    return text.trim().replaceCharacter (',', '.');
}
} // namespace

juce::String frequencyText (float hz)
{
    // From 1000 Hz up the value is shown in kHz with one decimal: 1500 gives "1.5 kHz".
    if (hz < 1000.0f)
        return juce::String (roundHalfAway (hz)) + " Hz";
    return juce::String (hz / 1000.0f, 1) + " kHz";
}

float parseFrequency (const juce::String& text)
{
    // Lower-casing lets the search for 'k' below also find "K" and "KHZ".
    const auto cleaned = normaliseNumberText (text).toLowerCase();
    // Text without a readable number counts as 0. A 'k' anywhere then multiplies by 1000, so a
    // number read as 2.5 from "2.5 kHz" becomes 2500.
    double value = core::readNumber (cleaned).value_or (0.0);
    if (cleaned.containsChar ('k'))
        value *= 1000.0;
    return (float) value;
}

juce::String levelTimeText (float ms)
{
    // The limits sit where rounding would add a digit, so the text keeps three digits: 9.99 shows
    // two decimals, but 9.996 would round to "10.00" and so drops to "10.0 ms". In the same way
    // 99.96 becomes "100 ms" and not "100.0 ms".
    if (ms < 9.995f)
        return juce::String (ms, 2) + " ms";
    if (ms < 99.95f)
        return juce::String (ms, 1) + " ms";
    return juce::String (roundHalfAway (ms)) + " ms";
}

float parseLevelTime (const juce::String& text, float rangeStart)
{
    // Unreadable text falls back to the start of the range, where parseFrequency falls back to 0.
    const auto value = core::readNumber (normaliseNumberText (text));
    return value ? (float) *value : rangeStart;
}

namespace
{
// Decides how the knob's travel from 0 to 1 maps to values. A linear row leaves the switch and
// gets the plain range at the end.
juce::NormalisableRange<float> rangeOf (const ParamSpec& row, const Unit& unit)
{
    switch (unit.travel)
    {
        case Travel::linear: break;
        case Travel::geometricCentre:
        case Travel::centreMidTravel:
        {
            juce::NormalisableRange<float> range (row.minimum, row.maximum, unit.step);
            // Sets the value at half travel, which must lie strictly between the ends. A range of
            // 20 to 20000 with a geometric centre has sqrt (20 * 20000), about 632, in the middle;
            // the other case takes the row's own centre.
            range.setSkewForCentre (unit.travel == Travel::geometricCentre ? std::sqrt (row.minimum * row.maximum) : row.centre);
            return range;
        }
        case Travel::exponential:
        {
            // The value at position p is minimum * exp (k * p), so equal travel multiplies by
            // equal factors: from 1 to 100, half travel gives 10. Both ends must be above zero for
            // the logarithm.
            const float k = std::log (row.maximum / row.minimum);
            // In order: position to value, value to position, and snapping. Each clamps its input,
            // which keeps the logarithm away from zero and negative values. Snapping only clamps,
            // so unit.step has no effect on these rows.
            return { row.minimum, row.maximum,
                     [k] (float s, float, float p) { return s * std::exp (k * juce::jlimit (0.0f, 1.0f, p)); },
                     [k] (float s, float e, float v) { return std::log (juce::jlimit (s, e, v) / s) / k; },
                     [] (float s, float e, float v) { return juce::jlimit (s, e, v); } };
        }
    }
    return { row.minimum, row.maximum, unit.step, 1.0f };
}

juce::String readingOf (const Unit& unit, float v)
{
    switch (unit.reading)
    {
        case Reading::wholeNumber: return juce::String (roundHalfAway (v)) + unit.suffix;
        case Reading::signedWholeNumber:
        {
            // The sign is chosen after rounding, so a small positive value that rounds to 0 shows
            // no plus. Negative numbers bring their own minus.
            const long rounded = roundHalfAway (v);
            return (rounded > 0 ? "+" : "") + juce::String (rounded) + unit.suffix;
        }
        case Reading::frequency: return frequencyText (v);
        case Reading::time: return core::ParameterFactory::timeText (v);
        case Reading::fineTime: return levelTimeText (v);
    }
    return {};
}

// The host's parameter of a continuous row, from its unit's parts.
std::unique_ptr<juce::RangedAudioParameter> makeContinuous (const ParamSpec& row)
{
    // Held as local copies because the lambdas below capture them by value and live on inside the
    // parameter after this call returns.
    const Unit unit = unitOf (row.kind);
    const float start = row.minimum;
    auto attributes =
        juce::AudioParameterFloatAttributes().withStringFromValueFunction ([unit] (float v, int) { return readingOf (unit, v); });
    // The parser follows the same reading that readingOf uses for the text, so a new reading needs
    // a case in both switches. Each with... call returns a changed copy, hence the assignments.
    switch (unit.reading)
    {
        case Reading::frequency: attributes = attributes.withValueFromStringFunction (parseFrequency); break;
        case Reading::fineTime:
            attributes =
                attributes.withValueFromStringFunction ([start] (const juce::String& t) { return parseLevelTime (t, start); });
            break;
        case Reading::wholeNumber:
        case Reading::signedWholeNumber:
        case Reading::time: attributes = attributes.withValueFromStringFunction (core::ParameterFactory::leadingNumber); break;
    }
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { row.id, row.versionHint }, row.name,
                                                        rangeOf (row, unit), row.defaultValue, attributes);
}
// The kit's percent parameter always runs 0..100; a row cannot say otherwise.
static_assert (std::all_of (table.begin(), table.end(), [] (const ParamSpec& row) {
    return row.kind != Kind::percent || (row.minimum == 0.0f && row.maximum == 100.0f);
}));

// A choice offers at least two entries and starts on one of them.
static_assert (std::all_of (table.begin(), table.end(), [] (const ParamSpec& row) {
    return row.kind != Kind::choice
        || (row.choices.size() >= 2 && row.defaultValue >= 0.0f && row.defaultValue < (float) row.choices.size());
}));

// The host's parameter for one row of the table.
std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParamSpec& row)
{
    const juce::ParameterID parameterId { row.id, row.versionHint };
    // A toggle's default is stored as a number; anything above 0.5 means on.
    if (row.kind == Kind::toggle)
        return std::make_unique<juce::AudioParameterBool> (parameterId, row.name, row.defaultValue > 0.5f);
    if (row.kind == Kind::choice)
    {
        juce::StringArray entries;
        for (const auto* entry : row.choices)
            entries.add (entry);
        // The default is an index into the entries in the row's order. The assertion above keeps
        // it inside the list, so the cast cannot leave it.
        return std::make_unique<juce::AudioParameterChoice> (parameterId, row.name, entries, (int) row.defaultValue);
    }
    return makeContinuous (row);
}

// The host's parameters of the rows in one place, in the table's order.
core::ProcessorBase::ExtraParameters parametersAt (Place place)
{
    core::ProcessorBase::ExtraParameters parameters;
    for (const auto& row : table)
        if (row.place == place)
            parameters.push_back (makeParameter (row));
    return parameters;
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The reference is not const because each parameter is moved out of the temporary list into
    // the layout, which then owns it.
    for (auto& parameter : parametersAt (Place::main))
        layout.add (std::move (parameter));
    return layout;
}

core::ProcessorBase::ExtraParameters createExtraParameters()
{
    return parametersAt (Place::later);
}

// Takes a pointer to one of ParamSpec's bool members, so one loop serves whichever flag the caller
// names. The ids come in the table's order.
juce::StringArray idsWhere (bool ParamSpec::*flag)
{
    juce::StringArray ids;
    for (const auto& row : table)
        if (row.*flag)
            ids.add (row.id);
    return ids;
}

// Writes the shared parameters first, with freeze and audition off, then an attack and a release
// for each engine. The engine is saved as its stored index.
core::FactoryPreset makeFactoryPreset (const juce::String& name, engine::Engine engine, float amount, float lowCut, float highCut,
                                       float attack, float release, float mode, float pan, float smooth)
{
    core::FactoryPreset preset { name,
                                 { { id::amount, amount },
                                   { id::lowCut, lowCut },
                                   { id::highCut, highCut },
                                   { id::mode, mode },
                                   { id::pan, pan },
                                   { id::smooth, smooth },
                                   { id::freeze, 0.0f },
                                   { id::scAudition, 0.0f },
                                   { id::engine, (float) engine::storedIndex (engine) } } };
    // The preset's times are its engine's; every other engine's start from their defaults.
    for (const auto other : engine::allEngines)
    {
        // These are positions in the table, not times; id and default are both read from the row
        // they point to. A level preset thus writes its attack to the level engine's row and the
        // default attack to the others.
        const auto times = timesOf (other);
        const bool own = other == engine;
        preset.values.push_back ({ table[times.attack].id, own ? attack : table[times.attack].defaultValue });
        preset.values.push_back ({ table[times.release].id, own ? release : table[times.release].defaultValue });
    }
    return preset;
}

// The numbers follow makeFactoryPreset's order: amount, low cut, high cut, attack, release, mode,
// pan, smooth. "Sub - Mid" therefore has amount 80, a band from 20 to 120, attack 5, release 90,
// mode 1, pan -100 and smooth 25. Swapping two of them still compiles.
std::vector<core::FactoryPreset> createFactoryPresets()
{
    using engine::Engine;
    constexpr auto shape = Engine::shape, level = Engine::level, focus = Engine::focus;
    return {
        makeFactoryPreset ("Default", level, 15, 20, 20000, 5, 30, 0, 0, 30),
        makeFactoryPreset ("Kick - Bass Space", shape, 70, 30, 250, 5, 120, 0, 0, 35),
        makeFactoryPreset ("Vocal - Pad Space", shape, 55, 150, 8000, 15, 250, 0, 0, 50),
        makeFactoryPreset ("Sub - Mid", shape, 80, 20, 120, 5, 90, 1, -100, 25),
        makeFactoryPreset ("Sides - Wide", shape, 60, 200, 12000, 10, 300, 1, 100, 40),
        makeFactoryPreset ("Soft Glue", shape, 30, 40, 16000, 30, 500, 0, 0, 60),
        makeFactoryPreset ("Level - Vocal Space", level, 22, 150, 10000, 5, 60, 0, 0, 30),
        makeFactoryPreset ("Level - Kick Bass", level, 35, 30, 300, 5, 40, 0, 0, 30),
        makeFactoryPreset ("Level - Wide Sides", level, 25, 200, 14000, 10, 120, 1, 100, 30),
        makeFactoryPreset ("Focus - Vocal Space", focus, 50, 100, 12000, 3, 20, 0, 0, 30),
        makeFactoryPreset ("Focus - Kick Bass", focus, 60, 25, 400, 2, 15, 0, 0, 30),
    };
}
} // namespace zo::plugins::zuv::params
