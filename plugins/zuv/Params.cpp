/*
 * Builds the plugin's parameters and factory presets. Each cut and level time parameter joins a
 * range, which maps the 0..1 position to a value, with a text function and a parser that the host
 * calls through the parameter. Both engines have their own attack and release: the Shape pair sits
 * in the main layout, the Level pair among the extras. Presets take a single pair of times and
 * route it to the engine they select.
 */
#include "plugins/zuv/Params.h"

#include "core/ParameterFactory.h"
#include "core/TextNumbers.h"

#include <cmath>

namespace zo::plugins::zuv::params
{
using core::roundHalfAway;

namespace
{
// Lets "1,5" be read like "1.5", so typed decimal commas work.
juce::String normaliseNumberText (const juce::String& text)
{
    return text.trim().replaceCharacter (',', '.');
}
} // namespace

juce::String frequencyText (float hz)
{
    if (hz < 1000.0f)
        return juce::String (roundHalfAway (hz)) + " Hz";
    return juce::String (hz / 1000.0f, 1) + " kHz";
}

// Reads back what frequencyText shows: "1,5 kHz" becomes "1.5 khz", reads as 1.5 and is multiplied
// to 1500. Lowering the case first lets one test catch both "k" and "K". Text without a readable
// number gives 0, which lies below the 20 Hz start of the range.
float parseFrequency (const juce::String& text)
{
    const auto cleaned = normaliseNumberText (text).toLowerCase();
    double value = core::readNumber (cleaned).value_or (0.0);
    if (cleaned.containsChar ('k'))
        value *= 1000.0;
    return (float) value;
}

juce::String levelTimeText (float ms)
{
    // The limits sit where rounding would add a digit: 9.996 would print as "10.00" with two
    // decimals, so it moves on and prints "10.0 ms". In the same way 99.96 prints "100 ms", not
    // "100.0 ms".
    if (ms < 9.995f)
        return juce::String (ms, 2) + " ms";
    if (ms < 99.95f)
        return juce::String (ms, 1) + " ms";
    return juce::String (roundHalfAway (ms)) + " ms";
}

// Unreadable text falls back to the start of the range, 0.01 ms for the attack. Numbers outside
// the range pass through here; the mapping in makeLevelMs clamps them.
float parseLevelTime (const juce::String& text, float rangeStart)
{
    const auto value = core::readNumber (normaliseNumberText (text));
    return value ? (float) *value : rangeStart;
}

juce::String panText (float value)
{
    // The sign is chosen after rounding, so 0.4 shows "0 %" and not "+0 %". Negative numbers bring
    // their own minus.
    const long rounded = roundHalfAway (value);
    return (rounded > 0 ? "+" : "") + juce::String (rounded) + " %";
}

std::unique_ptr<juce::AudioParameterFloat> makeCutHz (const juce::String& paramId, const juce::String& name, float defaultValue)
{
    juce::NormalisableRange<float> range (20.0f, 20000.0f, 0.1f);
    // Puts about 632 Hz at the middle position. The skew is a power curve, not a true logarithm
    // like the one in makeLevelMs.
    range.setSkewForCentre (std::sqrt (20.0f * 20000.0f));
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { paramId, 1 }, name, range, defaultValue,
        juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction ([] (float v, int) { return frequencyText (v); })
            .withValueFromStringFunction ([] (const juce::String& t) { return parseFrequency (t); }));
}

std::unique_ptr<juce::AudioParameterFloat> makeLevelMs (const juce::String& paramId, const juce::String& name, float start,
                                                        float end, float defaultValue)
{
    // Needs start above 0 and end different from start, since the mapping takes logarithms and
    // divides by k. For 0.01 to 100 ms k is about 9.21, and the middle position gives 1 ms.
    const float k = std::log (end / start);
    // The functions are, in order, position to value, value to position, and snapping. The first
    // two must stay inverses: 5 ms in the attack range is position 0.675 and comes back as 5 ms.
    // Clamping v first keeps zero and negative values out of the logarithm. Snapping only clamps,
    // so the range has no steps.
    juce::NormalisableRange<float> range (
        start, end, [k] (float s, float, float p) { return s * std::exp (k * juce::jlimit (0.0f, 1.0f, p)); },
        [k] (float s, float e, float v) { return std::log (juce::jlimit (s, e, v) / s) / k; },
        [] (float s, float e, float v) { return juce::jlimit (s, e, v); });
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { paramId, 2 }, name, range, defaultValue,
        juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction ([] (float v, int) { return levelTimeText (v); })
            .withValueFromStringFunction ([start] (const juce::String& t) { return parseLevelTime (t, start); }));
}

juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
{
    using core::ParameterFactory;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (ParameterFactory::makePercent (id::amount, 1, "Amount", 15.0f));
    layout.add (makeCutHz (id::lowCut, "Low Cut", 20.0f));
    layout.add (makeCutHz (id::highCut, "High Cut", 20000.0f));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id::freeze, 1 }, "Freeze", false));
    layout.add (ParameterFactory::makeMs (id::attack, 1, "Shape Attack", 5.0f, 200.0f, 10.0f, 20.0f));
    layout.add (ParameterFactory::makeMs (id::release, 1, "Shape Release", 10.0f, 2000.0f, 150.0f, 150.0f));
    // The plain value is the index of the choice, so M/S is 1; readBlockParams tests it against
    // 0.5. Reordering the names would change what saved values mean.
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id::mode, 1 }, "Mode",
                                                              juce::StringArray { "L/R", "M/S" }, 0));
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id::pan, 1 }, "Pan", juce::NormalisableRange<float> (-100.0f, 100.0f, 0.1f, 1.0f), 0.0f,
        juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction ([] (float v, int) { return panText (v); })
            .withValueFromStringFunction (ParameterFactory::leadingNumber)));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id::scAudition, 1 }, "SC Audition", false));
    layout.add (ParameterFactory::makePercent (id::smooth, 1, "Smooth", 30.0f));
    return layout;
}

core::ProcessorBase::ExtraParameters createExtraParameters()
{
    core::ProcessorBase::ExtraParameters extras;
    // New instances start on Level, while upgradeTree gives 0, Shape, to saved trees without this
    // entry. The version hint is 2 here and 3 for "delta", against 1 in the main layout; JUCE
    // orders Audio Unit parameters by it first, so later additions do not move earlier ones.
    extras.push_back (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id::engine, 2 }, "Engine",
                                                                    juce::StringArray { "Shape", "Level" }, 1));
    extras.push_back (makeLevelMs (id::levelAttack, "Attack", 0.01f, 100.0f, 5.0f));
    extras.push_back (makeLevelMs (id::levelRelease, "Release", 1.0f, 700.0f, 30.0f));
    // Monitoring: hear what the cut takes out of the track (input minus output).
    extras.push_back (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id::delta, 3 }, "Delta", false));
    return extras;
}

// Routes attack and release to the pair of the chosen engine and gives the other pair fixed
// values. A Level preset with 5 and 60 sets levelAttack 5 and levelRelease 60, and leaves the
// Shape pair at 10 and 150. Freeze and audition are switched off by every preset.
core::FactoryPreset makeFactoryPreset (const juce::String& name, float engine, float amount, float lowCut, float highCut,
                                       float attack, float release, float mode, float pan, float smooth)
{
    const bool level = engine > 0.5f;
    return { name,
             { { id::amount, amount },
               { id::lowCut, lowCut },
               { id::highCut, highCut },
               { id::attack, level ? 10.0f : attack },
               { id::release, level ? 150.0f : release },
               { id::mode, mode },
               { id::pan, pan },
               { id::smooth, smooth },
               { id::freeze, 0.0f },
               { id::scAudition, 0.0f },
               { id::engine, engine },
               { id::levelAttack, level ? attack : 5.0f },
               { id::levelRelease, level ? release : 30.0f } } };
}

std::vector<core::FactoryPreset> createFactoryPresets()
{
    constexpr float shape = 0.0f, level = 1.0f;
    // The arguments after the engine are amount, low cut, high cut, attack, release, mode, pan and
    // smooth. "Default" repeats the Level times set in createExtraParameters, so change them
    // together.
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
    };
}
} // namespace zo::plugins::zuv::params
