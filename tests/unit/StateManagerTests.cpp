#include "support/ZuvRig.h"
#include "plugins/zuv/Processor.h"

#include "support/TestAppData.h"

#include <gtest/gtest.h>
#include <string_view>

using zo::plugins::zuv::Processor;

namespace
{
float plain (Processor& p, const char* id)
{
    return zuvtest::plainValue (p.getStateManager(), id);
}

void setPlain (Processor& p, const char* id, float value)
{
    zuvtest::setPlainValue (p.getStateManager(), id, value);
}

juce::MemoryBlock treeBytes (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    tree.writeToStream (out);
    return block;
}

juce::ValueTree param (const char* id, double value)
{
    return juce::ValueTree ("PARAM", { { "id", id }, { "value", value } });
}

const char* const allIds[] = { "amount", "lowCut", "highCut", "freeze", "attack", "release", "mode",
                               "pan", "scAudition", "smooth", "bypass", "engine", "levelAttack", "levelRelease" };
} // namespace

TEST (StateManager, SaveAndLoadIntoANewInstanceRestoresEverything)
{
    Processor a;
    const std::pair<const char*, float> values[] = {
        { "amount", 70 }, { "lowCut", 120 }, { "highCut", 9000 }, { "freeze", 1 }, { "attack", 33 },
        { "release", 420 }, { "mode", 1 }, { "pan", -40 }, { "scAudition", 1 }, { "smooth", 55 },
        { "bypass", 1 }, { "engine", 0 }, { "levelAttack", 0.5f }, { "levelRelease", 250 },
    };
    for (auto [id, v] : values)
        setPlain (a, id, v);
    a.getStateManager().setEditorScale (1.25f);
    a.getStateManager().getValueTreeState().state.appendChild (
        juce::ValueTree ("ZUVFREEZE", { { "curve", "-1.00,-2.50" } }), nullptr);

    juce::MemoryBlock saved;
    a.getStateInformation (saved);

    // The saved form is the binary tree with its two extra properties.
    const auto tree = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
    EXPECT_EQ (tree.getType().toString(), "PARAMS");
    EXPECT_EQ ((int) tree.getProperty ("stateVersion"), 2);
    EXPECT_DOUBLE_EQ ((double) tree.getProperty ("editorScale"), 1.25);
    EXPECT_FALSE (a.getStateManager().getValueTreeState().state.hasProperty ("stateVersion"));

    Processor b;
    b.setStateInformation (saved.getData(), (int) saved.getSize());
    for (auto [id, v] : values)
    {
        if (juce::String (id) != "scAudition")
            EXPECT_NEAR (plain (b, id), v, 1e-3) << id;
    }
    zuvtest::pumpMessages (80); // the host hears of it after its state call
    EXPECT_EQ (plain (b, "scAudition"), 0.0f) << "a restored project never starts by playing the sidechain";
    EXPECT_FLOAT_EQ (b.getStateManager().getEditorScale(), 1.25f);
    EXPECT_EQ (b.getStateManager().getValueTreeState().state.getChildWithName ("ZUVFREEZE").getProperty ("curve").toString(),
               "-1.00,-2.50");
    EXPECT_FALSE (b.getStateManager().getValueTreeState().state.hasProperty ("editorScale"));
    EXPECT_FALSE (b.getStateManager().getUndoManager().canUndo());
}

TEST (StateManager, FirstReleaseStateLoadsAsVersionOneAndIsMigrated)
{
    juce::ValueTree old ("PARAMS");
    old.appendChild (param ("amount", 40), nullptr);
    old.appendChild (param ("attack", 20), nullptr);
    old.appendChild (param ("release", 900), nullptr);
    const auto bytes = treeBytes (old);

    Processor p;
    p.setStateInformation (bytes.getData(), (int) bytes.getSize());
    EXPECT_NEAR (plain (p, "amount"), 40, 1e-3);
    EXPECT_EQ (plain (p, "engine"), 0.0f) << "first-release states keep the Shape engine";
    EXPECT_NEAR (plain (p, "attack"), 20, 1e-3);
    EXPECT_NEAR (plain (p, "release"), 900, 1e-3);
    EXPECT_NEAR (plain (p, "levelAttack"), 5, 1e-3);
    EXPECT_NEAR (plain (p, "levelRelease"), 30, 1e-3);
    EXPECT_FLOAT_EQ (p.getStateManager().getEditorScale(), 1.0f);
}

TEST (StateManager, BadStateDataChangesNothing)
{
    juce::ValueTree wrongRoot ("SETTINGS");
    wrongRoot.setProperty ("editorScale", 2.0, nullptr);
    wrongRoot.appendChild (param ("amount", 99), nullptr);
    const auto wrongRootBytes = treeBytes (wrongRoot);

    // A well-formed header that claims two billion children.
    const unsigned char hugeCount[] = { 'P', 'A', 'R', 'A', 'M', 'S', 0, 0, 4, 0xff, 0xff, 0xff, 0x7f };
    const unsigned char garbage[] = { 0xde, 0xad, 0xbe, 0xef, 0x00, 0x13, 0x37 };

    Processor a;
    juce::MemoryBlock good;
    setPlain (a, "amount", 61);
    a.getStateManager().setEditorScale (1.5f);
    a.getStateInformation (good);
    const auto truncated = juce::MemoryBlock (good.getData(), good.getSize() / 2);
    // Found by fuzzing: a text that is not UTF-8 (here a parameter's id) sent
    // JUCE's string functions reading backwards.
    auto notUtf8 = good;
    const auto at = std::string_view ((const char*) good.getData(), good.getSize()).find ("amount");
    ASSERT_NE (at, std::string_view::npos);
    notUtf8[(int) at + 1] = (char) 0xc3;

    struct Case { const void* data; int size; const char* what; };
    const Case cases[] = {
        { nullptr, 10, "null" },
        { good.getData(), 0, "empty" },
        { wrongRootBytes.getData(), (int) wrongRootBytes.getSize(), "root is not PARAMS" },
        { hugeCount, (int) sizeof (hugeCount), "absurd child count" },
        { garbage, (int) sizeof (garbage), "garbage" },
        { truncated.getData(), (int) truncated.getSize(), "truncated" },
        { notUtf8.getData(), (int) notUtf8.getSize(), "a text that is not UTF-8" },
    };
    for (const auto& c : cases)
    {
        Processor p;
        setPlain (p, "amount", 33);
        p.getStateManager().setEditorScale (0.75f);
        p.setStateInformation (c.data, c.size);
        EXPECT_NEAR (plain (p, "amount"), 33, 1e-3) << c.what;
        EXPECT_FLOAT_EQ (p.getStateManager().getEditorScale(), 0.75f) << c.what;
    }
}

TEST (StateManager, AnEditorScaleThatIsNotAPositiveNumberCountsAsMissing)
{
    for (double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -2.0, 0.0 })
    {
        juce::ValueTree t ("PARAMS");
        t.setProperty ("stateVersion", 2, nullptr);
        t.setProperty ("editorScale", bad, nullptr);
        t.appendChild (param ("amount", 50), nullptr);
        const auto bytes = treeBytes (t);
        Processor p;
        p.getStateManager().setEditorScale (1.5f);
        p.setStateInformation (bytes.getData(), (int) bytes.getSize());
        EXPECT_FLOAT_EQ (p.getStateManager().getEditorScale(), 1.0f) << bad;
        EXPECT_NEAR (plain (p, "amount"), 50, 1e-3);
    }
}

TEST (StateManager, UndoOfADragAndOfAClick)
{
    Processor p;
    auto& sm = p.getStateManager();

    // A knob drag: one transaction at drag start, many values, one undo step.
    sm.startNewTransaction();
    for (float v : { 20.0f, 30.0f, 45.0f, 60.0f })
    {
        setPlain (p, "amount", v);
        sm.syncParameters();
    }
    // A click: one step of its own.
    sm.beginUndoStep();
    setPlain (p, "freeze", 1);
    sm.syncParameters();

    EXPECT_EQ (plain (p, "freeze"), 1.0f);
    ASSERT_TRUE (sm.getUndoManager().undo());
    EXPECT_EQ (plain (p, "freeze"), 0.0f);
    EXPECT_NEAR (plain (p, "amount"), 60, 1e-3);
    ASSERT_TRUE (sm.getUndoManager().undo());
    EXPECT_NEAR (plain (p, "amount"), 15, 1e-3) << "the whole drag is one step";
    ASSERT_TRUE (sm.getUndoManager().redo());
    EXPECT_NEAR (plain (p, "amount"), 60, 1e-3);
}

TEST (StateManager, ABSlotsSwapSoundButKeepBypassAndAudition)
{
    Processor p;
    auto& sm = p.getStateManager();
    setPlain (p, "amount", 20);

    // B empty: pressing B keeps the sound and makes B active.
    EXPECT_EQ (sm.toggleSlot(), 1);
    EXPECT_NEAR (plain (p, "amount"), 20, 1e-3);
    setPlain (p, "amount", 80);
    setPlain (p, "bypass", 1);
    setPlain (p, "scAudition", 1);

    EXPECT_EQ (sm.toggleSlot(), 0); // back to A
    EXPECT_NEAR (plain (p, "amount"), 20, 1e-3);
    EXPECT_EQ (plain (p, "bypass"), 1.0f) << "bypass stays as it is across a switch";
    EXPECT_EQ (plain (p, "scAudition"), 1.0f);
    EXPECT_FALSE (sm.getUndoManager().canUndo());

    setPlain (p, "bypass", 0);
    EXPECT_EQ (sm.toggleSlot(), 1);
    EXPECT_NEAR (plain (p, "amount"), 80, 1e-3);
    EXPECT_EQ (plain (p, "bypass"), 0.0f);
    EXPECT_EQ (sm.getActiveSlot(), 1);
}

TEST (StateManager, StoreSlotClampsItsIndex)
{
    Processor p;
    auto& sm = p.getStateManager();
    setPlain (p, "amount", 44);
    sm.storeSlot (5);
    EXPECT_TRUE (sm.getSlot (1).isValid());
    EXPECT_FALSE (sm.getSlot (0).isValid());
    sm.storeSlot (-1);
    EXPECT_TRUE (sm.getSlot (0).isValid());
    EXPECT_NEAR ((double) sm.getSlot (0).getChildWithProperty ("id", "amount").getProperty ("value"), 44, 1e-3);
}

TEST (StateManager, UnknownParametersGetOneSharedSentinel)
{
    Processor p;
    auto& sm = p.getStateManager();
    auto& first = sm.getParameter ("doesNotExist");
    auto& second = sm.getParameter ("alsoMissing");
    EXPECT_EQ (&first, &second);
    EXPECT_EQ (first.paramID, "__missing__");
    EXPECT_EQ (first.getValue(), 0.0f);
    EXPECT_FALSE (sm.hasParameter ("doesNotExist"));
    for (auto* id : allIds)
        EXPECT_TRUE (sm.hasParameter (id)) << id;
    EXPECT_EQ (p.getParameters().size(), 14) << "the sentinel is not a processor parameter";
}
