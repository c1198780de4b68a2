/*
 * Checks that upgradeTree brings older parameter trees up to date in place and leaves current ones
 * as they are. Small PARAMS trees are built by hand, upgraded, and read back by parameter id. The
 * last test goes through a preset file on disk and the preset manager instead.
 */
#include "plugins/zuv/params/Migration.h"
#include "plugins/zuv/Processor.h"

#include <gtest/gtest.h>

namespace params = zo::plugins::zuv::params;

namespace
{
juce::ValueTree tree (std::initializer_list<std::pair<const char*, double>> values)
{
    juce::ValueTree t ("PARAMS");
    for (auto [id, v] : values)
        t.appendChild (juce::ValueTree ("PARAM", { { "id", id }, { "value", v } }), nullptr);
    return t;
}

double valueOf (const juce::ValueTree& t, const char* id)
{
    const auto child = t.getChildWithProperty ("id", id);
    // -999 marks a parameter that is not in the tree; the tables below use it to demand that the
    // upgrade adds none.
    return child.isValid() ? (double) child.getProperty ("value") : -999.0;
}
} // namespace

TEST (Migration, UpgradesOlderTreesAndLeavesCurrentOnesAlone)
{
    struct Case
    {
        const char* what;
        juce::ValueTree input;
        std::vector<std::pair<const char*, double>> expected;
    };
    // Only a tree with engine 1 gets level times, taken from attack and release and brought into
    // range: 900 becomes 700, 0.001 becomes 0.01 and 0.5 becomes 1. Level times already present
    // stay, and a tree without an engine gets 0.
    const Case cases[] = {
        { "first release",
          tree ({ { "attack", 20 }, { "release", 900 } }),
          { { "engine", 0 }, { "attack", 20 }, { "release", 900 }, { "levelAttack", -999 }, { "levelRelease", -999 } } },
        { "level engine without its own times",
          tree ({ { "engine", 1 }, { "attack", 20 }, { "release", 900 } }),
          { { "levelAttack", 20 }, { "levelRelease", 700 } } },
        { "level engine, times out of range below",
          tree ({ { "engine", 1 }, { "attack", 0.001 }, { "release", 0.5 } }),
          { { "levelAttack", 0.01 }, { "levelRelease", 1 } } },
        { "level engine without any times", tree ({ { "engine", 1 } }), { { "levelAttack", -999 }, { "levelRelease", -999 } } },
        { "current",
          tree ({ { "engine", 1 }, { "attack", 20 }, { "levelAttack", 3 }, { "levelRelease", 44 } }),
          { { "levelAttack", 3 }, { "levelRelease", 44 } } },
    };
    for (const auto& c : cases)
    {
        // A ValueTree is a reference to shared data, so a plain copy would change the table's
        // input.
        auto once = c.input.createCopy();
        params::upgradeTree (once);
        for (auto [id, v] : c.expected)
            EXPECT_NEAR (valueOf (once, id), v, 1e-9) << c.what << ": " << id;
        // Without a real copy, once and twice would be the same tree and the comparison would
        // prove nothing.
        auto twice = once.createCopy();
        params::upgradeTree (twice);
        EXPECT_TRUE (twice.isEquivalentTo (once)) << c.what << ": running twice equals once";
    }

    juce::ValueTree invalid;
    params::upgradeTree (invalid);
    EXPECT_FALSE (invalid.isValid());
}

TEST (Migration, ValuesStoredAsTextAreReadWithoutOverflow)
{
    // A preset file stores every value as text. Found by fuzzing: JUCE's
    // number reader overflowed an int on this exponent.
    juce::ValueTree t ("PARAMS");
    // These values are strings, so the tree holds text where tree() would store doubles.
    for (auto [id, v] : { std::pair { "engine", "1.0" }, { "attack", "1e2764608240" }, { "release", "55.0" } })
        t.appendChild (juce::ValueTree ("PARAM", { { "id", id }, { "value", v } }), nullptr);
    params::upgradeTree (t);
    EXPECT_NEAR (valueOf (t, "levelAttack"), 0.01, 1e-9) << "no number: the lowest";
    EXPECT_NEAR (valueOf (t, "levelRelease"), 55, 1e-9);
}

TEST (Migration, AppliesToUserPresetFiles)
{
    zo::plugins::zuv::Processor p;
    auto& presets = p.getPresetManager();
    auto file = presets.presetsFolder().getChildFile ("Old.zopreset");
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<?xml version=\"1.0\"?><PARAMS><PARAM id=\"amount\" value=\"50\"/>"
                          "<PARAM id=\"attack\" value=\"25\"/></PARAMS>");
    // Presets are loaded by file name without the extension.
    ASSERT_TRUE (presets.loadPreset ("Old"));
    auto& engine = p.getStateManager().getParameter ("engine");
    EXPECT_EQ (engine.convertFrom0to1 (engine.getValue()), 0.0f) << "a preset file without engine loads with Shape";
}
