/*
 * Pins what a host, a user typing a value and a preset see of the plugin's parameters, so that a
 * changed id, range, default or text fails here. Expected values stand in tables in plain units;
 * the tests look each parameter up by id and convert between those units and the normalised 0 to 1
 * that JUCE works with. The fixture tests share no state, as each gets its own Processor. The
 * preset test reads the factory table directly and builds a Processor at its end, only for the
 * defaults.
 */
#include "plugins/zuv/params/Params.h"
#include "plugins/zuv/Processor.h"

#include <cmath>
#include <gtest/gtest.h>

using zo::plugins::zuv::Processor;
namespace params = zo::plugins::zuv::params;

namespace
{
// One expected parameter; start, end and defaultValue are in plain units such as Hz or ms, not
// normalised.
struct ParamRow
{
    const char* id;
    const char* name;
    float start, end, defaultValue;
    int version;
    // Null where the default's text is not checked.
    const char* defaultText;
};

// Position counts: row i is compared with the processor's parameter i, so a new parameter needs
// its row at the same place. Bypass is row 10, an index used again below.
const ParamRow hostOrder[] = {
    { "amount", "Amount", 0, 100, 15, 1, "15 %" },
    { "lowCut", "Low Cut", 20, 20000, 20, 1, "20 Hz" },
    { "highCut", "High Cut", 20, 20000, 20000, 1, "20.0 kHz" },
    { "freeze", "Freeze", 0, 1, 0, 1, nullptr },
    { "attack", "Shape Attack", 5, 200, 10, 1, "10 ms" },
    { "release", "Shape Release", 10, 2000, 150, 1, "150 ms" },
    { "mode", "Mode", 0, 1, 0, 1, "L/R" },
    { "pan", "Pan", -100, 100, 0, 1, "0 %" },
    { "scAudition", "SC Audition", 0, 1, 0, 1, nullptr },
    { "smooth", "Smooth", 0, 100, 30, 1, "30 %" },
    { "bypass", "Bypass", 0, 1, 0, 1, nullptr },
    { "engine", "Engine", 0, 2, 1, 2, "Level" },
    { "levelAttack", "Attack", 0.01f, 100, 5, 2, "5.00 ms" },
    { "levelRelease", "Release", 1, 700, 30, 2, "30.0 ms" },
    { "delta", "Delta", 0, 1, 0, 3, nullptr },
    { "focusAttack", "Focus Attack", 0.5f, 100, 3, 4, "3.00 ms" },
    { "focusRelease", "Focus Release", 5, 1000, 15, 4, "15.0 ms" },
};

class ParameterTest : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& param (const char* id) { return processor.getStateManager().getParameter (id); }
    // Takes the plain value through convertTo0to1 first, so the range clamps and snaps it before
    // the text is made, as it would for a value from the host.
    juce::String textFor (const char* id, float plain)
    {
        auto& p = param (id);
        return p.getText (p.convertTo0to1 (plain), 64);
    }
    Processor processor;
};
} // namespace

TEST_F (ParameterTest, HostSeesSeventeenParametersInOrderWithRangesDefaultsAndVersions)
{
    const auto& all = processor.getParameters();
    // Fatal on purpose: with more parameters than rows the loop would read past the end of
    // hostOrder.
    ASSERT_EQ (all.size(), (int) std::size (hostOrder));
    for (int i = 0; i < all.size(); ++i)
    {
        const auto& row = hostOrder[i];
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (all[i]);
        ASSERT_NE (p, nullptr) << row.id;
        EXPECT_EQ (p->paramID, row.id);
        EXPECT_EQ (p->getName (64), row.name);
        EXPECT_EQ (p->getVersionHint(), row.version) << row.id;
        EXPECT_FLOAT_EQ (p->getNormalisableRange().start, row.start) << row.id;
        EXPECT_FLOAT_EQ (p->getNormalisableRange().end, row.end) << row.id;
        // JUCE hands out the default normalised; the way back through a skewed or logarithmic
        // range can lose the last digits, hence the tolerance.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), row.defaultValue, 1e-4) << row.id;
        if (row.defaultText != nullptr)
        {
            EXPECT_EQ (p->getText (p->getDefaultValue(), 64), row.defaultText) << row.id;
        }
    }
    EXPECT_EQ (processor.getBypassParameter(), all[10]);

    // The parameter table is written in this order, the host's bypass included.
    ASSERT_EQ (params::table.size(), (size_t) all.size());
    for (int i = 0; i < all.size(); ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (all[i]);
        EXPECT_EQ (p->paramID, params::table[(size_t) i].id);
        EXPECT_EQ (p->getName (64), params::table[(size_t) i].name);
    }
}

// Checks the curve between normalised and plain values at chosen points, then the clamping at both
// ends of a logarithmic range.
TEST_F (ParameterTest, SkewedAndLogarithmicMappings)
{
    struct Case
    {
        const char* id;
        float normalised;
        float plain;
        float tolerance;
    };
    // Worked values: sqrt (20 * 20000) is 632.46, the middle of both filter ranges. For
    // levelRelease, e^(0.5192 * ln 700) is about 30. Pan is linear: -100 + 0.25 * 200 is -50.
    const Case cases[] = {
        { "lowCut", 0.5f, 632.46f, 0.05f },                                          // geometric centre of 20..20000
        { "highCut", 0.5f, 632.46f, 0.05f },       { "attack", 0.5f, 20.0f, 0.01f }, // centre 20 ms
        { "release", 0.5f, 150.0f, 0.01f },                                          // centre 150 ms
        { "levelAttack", 0.6747f, 5.0f, 0.01f },                                     // 0.01 * e^(ln(10000) p)
        { "levelRelease", 0.5192f, 30.0f, 0.02f }, { "levelAttack", 0.0f, 0.01f, 1e-6f },
        { "levelRelease", 1.0f, 700.0f, 1e-3f },   { "pan", 0.25f, -50.0f, 1e-4f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (param (c.id).convertFrom0to1 (c.normalised), c.plain, c.tolerance) << c.id << " at " << c.normalised;

    // Level times: no step, values are only clamped before the logarithm.
    auto& attack = param ("levelAttack");
    // Lies inside 0.01 to 100 and must come back unchanged; a step of 0.01 would turn it into
    // 0.01.
    EXPECT_FLOAT_EQ (attack.getNormalisableRange().snapToLegalValue (0.0123f), 0.0123f);
    // Zero and negative times have no usable logarithm, so they must be raised to 0.01 first,
    // which maps to 0. In the same way 1000 is lowered to 100, which maps to 1.
    EXPECT_FLOAT_EQ (attack.convertTo0to1 (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (attack.convertTo0to1 (-5.0f), 0.0f);
    EXPECT_FLOAT_EQ (attack.convertTo0to1 (1000.0f), 1.0f);
}

TEST_F (ParameterTest, ValueTexts)
{
    struct Case
    {
        const char* id;
        float plain;
        const char* text;
    };
    // The unit follows the value, not the rounded text: 999.6 still reads "1000 Hz", and kHz
    // starts at 1000.0. Level times lose decimals as they grow: two below 10 ms, one below 100 ms,
    // but 99.96 reads "100 ms", not "100.0 ms". Pan gets its plus sign after rounding, so 0.4 is a
    // bare "0 %" and 0.6 is "+1 %".
    const Case cases[] = {
        { "amount", 15.0f, "15 %" },
        { "amount", 99.5f, "100 %" },
        { "lowCut", 632.4f, "632 Hz" },
        { "lowCut", 999.4f, "999 Hz" },
        { "lowCut", 999.6f, "1000 Hz" },
        { "lowCut", 1000.0f, "1.0 kHz" },
        { "highCut", 12000.0f, "12.0 kHz" },
        { "attack", 5.0f, "5.0 ms" },
        { "attack", 10.0f, "10 ms" },
        { "release", 10.0f, "10 ms" },
        { "release", 1234.56f, "1235 ms" },
        { "levelAttack", 0.01f, "0.01 ms" },
        { "levelAttack", 5.0f, "5.00 ms" },
        { "levelAttack", 9.99f, "9.99 ms" },
        { "levelAttack", 10.0f, "10.0 ms" },
        { "levelAttack", 99.96f, "100 ms" },
        { "levelRelease", 30.0f, "30.0 ms" },
        { "levelRelease", 700.0f, "700 ms" },
        { "pan", 25.0f, "+25 %" },
        { "pan", 0.0f, "0 %" },
        { "pan", -100.0f, "-100 %" },
        { "pan", 0.4f, "0 %" },
        { "pan", 0.6f, "+1 %" },
        { "pan", -0.6f, "-1 %" },
        { "mode", 1.0f, "M/S" },
        { "engine", 0.0f, "Shape" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (textFor (c.id, c.plain), c.text) << c.id << " " << c.plain;

    // The formatting functions themselves, below the parameters' step snapping.
    EXPECT_EQ (params::frequencyText (632.46f), "632 Hz");
    EXPECT_EQ (params::frequencyText (999.6f), "1000 Hz");
    // Just under the two places where a decimal is dropped: 9.994 keeps two, 99.94 keeps one.
    EXPECT_EQ (params::levelTimeText (9.994f), "9.99 ms");
    EXPECT_EQ (params::levelTimeText (99.94f), "99.9 ms");
}

TEST_F (ParameterTest, TypedTextParsers)
{
    struct Case
    {
        const char* id;
        const char* text;
        float plain;
    };
    // A comma counts as a decimal point and a k in either case multiplies by 1000, so " 2,5K " is
    // 2500. A number outside the range ends at the nearer limit. An exponent too long to read
    // counts as 0, not as a huge number: pan gives 0 rather than 100, and attack its start of 5
    // ms.
    const Case cases[] = {
        { "lowCut", "1.2k", 1200.0f },
        { "lowCut", "1,2 kHz", 1200.0f },
        { "lowCut", "1200", 1200.0f },
        { "lowCut", " 2,5K ", 2500.0f },
        { "lowCut", "850 Hz", 850.0f },
        { "lowCut", "loud", 20.0f },    // no number: 0, clamped to 20 Hz
        { "highCut", "30k", 20000.0f }, // clamped by the range
        { "levelAttack", "0,5", 0.5f },
        { "levelAttack", "12 ms", 12.0f },
        { "levelAttack", "fast", 0.01f }, // no number: the range start
        { "levelRelease", "-4", 1.0f },
        { "levelRelease", "900", 700.0f },
        { "amount", "42 %", 42.0f },
        { "pan", "-30", -30.0f },
        { "attack", "25", 25.0f },
        { "mode", "M/S", 1.0f },
        // Found by fuzzing: long digit runs overflowed JUCE's own number reading.
        { "attack", "7e0000777777777", 5.0f },
        { "pan", "1e99999999999", 0.0f },
        { "amount", "77777777777777777777777", 100.0f },
    };
    for (const auto& c : cases)
    {
        auto& p = param (c.id);
        // getValueForText answers normalised, so the result is converted back and compared in
        // plain units.
        EXPECT_NEAR (p.convertFrom0to1 (p.getValueForText (c.text)), c.plain, 0.051f) << c.id << " \"" << c.text << "\"";
    }
}

TEST (FactoryPresets, TableMatchesTheParameterRules)
{
    const auto presets = params::createFactoryPresets();
    // Fatal, because the names array and the fixed indices 3, 8 and 10 below rely on eleven
    // presets in this order.
    ASSERT_EQ (presets.size(), 11u);
    const char* names[] = {
        "Default",          "Kick - Bass Space",   "Vocal - Pad Space", "Sub - Mid",          "Sides - Wide",
        "Soft Glue",        "Level - Vocal Space", "Level - Kick Bass", "Level - Wide Sides", "Focus - Vocal Space",
        "Focus - Kick Bass"
    };
    for (size_t i = 0; i < presets.size(); ++i)
    {
        EXPECT_EQ (presets[i].name, names[i]);
        // Fifteen of the seventeen parameters; bypass is one of those left out, as the loop below
        // proves.
        ASSERT_EQ (presets[i].values.size(), 15u);
        for (const auto& [paramId, value] : presets[i].values)
            EXPECT_NE (paramId, "bypass");
    }

    // Returns -999 for an id the preset lacks. That is outside the parameters' ranges, so a
    // missing id fails the comparison instead of passing as a real value.
    auto valueOf = [] (const zo::core::FactoryPreset& p, const char* paramId) {
        for (const auto& [k, v] : p.values)
            if (k == paramId)
                return v;
        return -999.0f;
    };
    // "Level - Wide Sides" sets its own level times, while its attack and release stay at the
    // defaults of 10 and 150 ms. "Sub - Mid" below is the reverse: own attack and release, default
    // level times.
    const auto& wide = presets[8];
    EXPECT_EQ (valueOf (wide, "engine"), 1.0f);
    EXPECT_EQ (valueOf (wide, "levelAttack"), 10.0f);
    EXPECT_EQ (valueOf (wide, "levelRelease"), 120.0f);
    EXPECT_EQ (valueOf (wide, "attack"), 10.0f);
    EXPECT_EQ (valueOf (wide, "release"), 150.0f);
    EXPECT_EQ (valueOf (wide, "mode"), 1.0f);
    EXPECT_EQ (valueOf (wide, "pan"), 100.0f);
    const auto& sub = presets[3];
    EXPECT_EQ (valueOf (sub, "attack"), 5.0f);
    EXPECT_EQ (valueOf (sub, "release"), 90.0f);
    EXPECT_EQ (valueOf (sub, "levelAttack"), 5.0f);
    EXPECT_EQ (valueOf (sub, "levelRelease"), 30.0f);
    EXPECT_EQ (valueOf (sub, "focusAttack"), 3.0f);
    const auto& focusKick = presets[10];
    EXPECT_EQ (valueOf (focusKick, "engine"), 2.0f);
    EXPECT_EQ (valueOf (focusKick, "focusAttack"), 2.0f);
    EXPECT_EQ (valueOf (focusKick, "focusRelease"), 15.0f);
    EXPECT_EQ (valueOf (focusKick, "levelAttack"), 5.0f);
    EXPECT_EQ (valueOf (focusKick, "attack"), 10.0f);

    // "Default" equals the parameter defaults.
    Processor processor;
    for (const auto& [paramId, value] : presets[0].values)
    {
        auto& p = processor.getStateManager().getParameter (paramId);
        EXPECT_NEAR (p.convertFrom0to1 (p.getDefaultValue()), value, 1e-4) << paramId;
    }
}
