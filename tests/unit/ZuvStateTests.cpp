// ZUV's own state: its parameters, the frozen curve, the audition
// that never restarts with a project, and the upgrade of first-release states.
#include "support/ZuvRig.h"
#include "plugins/zuv/Processor.h"
#include "support/SavedState.h"

#include "support/TestAppData.h"

#include <gtest/gtest.h>

using zo::plugins::zuv::Processor;

namespace
{
// Takes whole Processor objects through saving, restoring, presets and slots, and compares the
// parameter values that come out. The helpers reach the parameters through the state manager by
// id, in the same plain units the tests write down. Saved bytes go from one processor to another
// through setStateInformation, as a host would pass them, while presets and slots work within one
// processor.
float plain (Processor& p, const char* id)
{
    return zuvtest::plainValue (p.getStateManager(), id);
}

void setPlain (Processor& p, const char* id, float value)
{
    zuvtest::setPlainValue (p.getStateManager(), id, value);
}

// One parameter as a state tree holds it, for putting an old state together by hand.
juce::ValueTree param (const char* id, double value)
{
    return juce::ValueTree ("PARAM", { { "id", id }, { "value", value } });
}

} // namespace

TEST (ZuvState, EveryParameterFreezeCurveAndScaleSurviveANewInstanceButAuditionStartsOff)
{
    Processor a;
    const std::pair<const char*, float> values[] = {
        { "amount", 70 },     { "lowCut", 120 },      { "highCut", 9000 },     { "freeze", 1 },         { "attack", 33 },
        { "release", 420 },   { "mode", 1 },          { "pan", -40 },          { "scAudition", 1 },     { "smooth", 55 },
        { "bypass", 1 },      { "engine", 2 },        { "levelAttack", 0.5f }, { "levelRelease", 250 }, { "delta", 1 },
        { "focusAttack", 7 }, { "focusRelease", 90 },
    };
    for (auto [id, v] : values)
        setPlain (a, id, v);
    a.getStateManager().setEditorScale (1.25f);
    // The curve is a child tree and no parameter, so the loop above can't set it. The null undo
    // manager keeps the append out of the undo history.
    a.getStateManager().getValueTreeState().state.appendChild (juce::ValueTree ("ZUVFREEZE", { { "curve", "-1.00,-2.50" } }),
                                                               nullptr);

    const auto saved = zuvtest::savedState (a, a.getStateManager(), 2, 1.25);

    Processor b;
    b.setStateInformation (saved.getData(), (int) saved.getSize());
    for (auto [id, v] : values)
    {
        // The audition was saved as on and must not come back, so it is checked apart from the
        // rest.
        if (juce::String (id) != "scAudition")
        {
            EXPECT_NEAR (plain (b, id), v, 1e-3) << id;
        }
    }
    zuvtest::pumpMessages (80); // the host hears of it after its state call
    EXPECT_EQ (plain (b, "scAudition"), 0.0f) << "a restored project never starts by playing the sidechain";
    EXPECT_FLOAT_EQ (b.getStateManager().getEditorScale(), 1.25f);
    EXPECT_EQ (b.getStateManager().getValueTreeState().state.getChildWithName ("ZUVFREEZE").getProperty ("curve").toString(),
               "-1.00,-2.50");
    // The scale belongs to the manager, which gave 1.25 above; loading must not leave it as a
    // property of the live tree.
    EXPECT_FALSE (b.getStateManager().getValueTreeState().state.hasProperty ("editorScale"));
    EXPECT_FALSE (b.getStateManager().getUndoManager().canUndo());
}

TEST (ZuvState, FirstReleaseStateLoadsAsVersionOneAndIsMigrated)
{
    // The root has no version property and holds three parameters, so the other values checked
    // below have to come from the load itself.
    juce::ValueTree old ("PARAMS");
    old.appendChild (param ("amount", 40), nullptr);
    old.appendChild (param ("attack", 20), nullptr);
    old.appendChild (param ("release", 900), nullptr);
    const auto bytes = zuvtest::treeBytes (old);

    Processor p;
    p.setStateInformation (bytes.getData(), (int) bytes.getSize());
    EXPECT_NEAR (plain (p, "amount"), 40, 1e-3);
    EXPECT_EQ (plain (p, "engine"), 0.0f) << "first-release states keep the Shape engine";
    EXPECT_NEAR (plain (p, "attack"), 20, 1e-3);
    EXPECT_NEAR (plain (p, "release"), 900, 1e-3);
    // The old release of 900 stays with its own id; the level times get 5 and 30 without being in
    // the tree.
    EXPECT_NEAR (plain (p, "levelAttack"), 5, 1e-3);
    EXPECT_NEAR (plain (p, "levelRelease"), 30, 1e-3);
    EXPECT_FLOAT_EQ (p.getStateManager().getEditorScale(), 1.0f);
}

TEST (ZuvState, AFactoryPresetSetsItsValuesResetsTheRestAndKeepsBypass)
{
    Processor processor;
    auto& presets = processor.getPresetManager();
    auto plainOf = [&] (const char* id) { return plain (processor, id); };
    // Set away from what the preset should give: freeze has to fall back to 0 and smooth to go
    // from 80 to 30, while bypass stays.
    setPlain (processor, "bypass", 1);
    setPlain (processor, "freeze", 1);
    setPlain (processor, "smooth", 80);
    ASSERT_TRUE (presets.loadPreset ("Level - Wide Sides"));
    EXPECT_EQ (plainOf ("engine"), 1.0f);
    EXPECT_NEAR (plainOf ("levelAttack"), 10, 1e-3);
    EXPECT_NEAR (plainOf ("levelRelease"), 120, 1e-3);
    EXPECT_NEAR (plainOf ("attack"), 10, 1e-3);
    EXPECT_NEAR (plainOf ("release"), 150, 1e-3);
    EXPECT_EQ (plainOf ("mode"), 1.0f);
    EXPECT_NEAR (plainOf ("pan"), 100, 1e-3);
    EXPECT_NEAR (plainOf ("smooth"), 30, 1e-3);
    EXPECT_EQ (plainOf ("freeze"), 0.0f) << "factory presets turn freeze off";
    EXPECT_EQ (plainOf ("bypass"), 1.0f) << "bypass is never part of a preset";
    EXPECT_EQ (presets.getCurrentPresetName(), "Level - Wide Sides");
    // One load on a fresh processor: neither its construction nor the parameter edits above may
    // count.
    EXPECT_EQ (presets.getLoadCount(), 1);
    EXPECT_FALSE (presets.isModified());
    setPlain (processor, "amount", 90);
    EXPECT_TRUE (presets.isModified());
}

TEST (ZuvState, EachEngineWithItsOwnTimesComesBackFromAUserPresetAndFromTheOtherSlot)
{
    struct Case
    {
        float engine;
        const char* attackId;
        const char* releaseId;
    };
    const Case cases[] = { { 0, "attack", "release" },
                           { 1, "levelAttack", "levelRelease" },
                           { 2, "focusAttack", "focusRelease" } };
    for (const auto& c : cases)
    {
        Processor processor;
        auto& presets = processor.getPresetManager();
        auto& state = processor.getStateManager();
        setPlain (processor, "engine", c.engine);
        setPlain (processor, c.attackId, 40);
        setPlain (processor, c.releaseId, 400);
        ASSERT_TRUE (presets.savePreset ("Engine test"));
        state.storeSlot (0);

        // Elsewhere: another engine with other times, in the other slot.
        state.toggleSlot();
        // Engines 0 and 1 change to 2, and 2 changes to 0, so the other slot differs in every
        // round.
        setPlain (processor, "engine", c.engine == 2 ? 0.0f : 2.0f);
        setPlain (processor, c.attackId, 20);
        setPlain (processor, c.releaseId, 200);
        state.toggleSlot();
        EXPECT_EQ (plain (processor, "engine"), c.engine) << "back in slot A";
        EXPECT_NEAR (plain (processor, c.attackId), 40, 1e-3);

        // The slot brought attack back to 40, so only the engine and release are moved before the
        // preset has to restore them.
        setPlain (processor, "engine", c.engine == 2 ? 0.0f : 2.0f);
        setPlain (processor, c.releaseId, 200);
        ASSERT_TRUE (presets.loadPreset ("Engine test"));
        EXPECT_EQ (plain (processor, "engine"), c.engine) << "from the preset";
        EXPECT_NEAR (plain (processor, c.attackId), 40, 1e-3);
        EXPECT_NEAR (plain (processor, c.releaseId), 400, 1e-3);
        // Every round saves under the same name, so the preset goes before the next engine starts.
        presets.deletePreset ("Engine test");
    }
}
