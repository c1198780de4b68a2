// The core's state handling on a product made of the core alone: saving and
// restoring, damaged host data, the editor scale, undo, A/B slots and the
// parameter look-up.
#include "support/CoreTestProcessor.h"
#include "support/SavedState.h"
#include "support/TestAppData.h"

#include <gtest/gtest.h>
#include <limits>
#include <string_view>

using zuvtest::CoreTestProcessor;

TEST (StateManager, SaveAndLoadIntoANewInstanceRestoresEverything)
{
    CoreTestProcessor a;
    const std::pair<const char*, float> values[] = {
        { "amount", 70 }, { "pan", -40 }, { "mode", 1 }, { "freeze", 1 }, { "listen", 1 }, { "bypass", 1 },
    };
    for (auto [id, v] : values)
        a.setPlain (id, v);
    a.getStateManager().setEditorScale (1.25f);
    a.getStateManager().getValueTreeState().state.appendChild (
        juce::ValueTree (CoreTestProcessor::extraChild, { { "data", "kept" } }), nullptr);

    const auto saved = zuvtest::savedState (a, a.getStateManager(), 2, 1.25);

    CoreTestProcessor b;
    b.setStateInformation (saved.getData(), (int) saved.getSize());
    for (auto [id, v] : values)
        EXPECT_NEAR (b.plain (id), v, 1e-3) << id;
    EXPECT_FLOAT_EQ (b.getStateManager().getEditorScale(), 1.25f);
    EXPECT_EQ (b.getStateManager()
                   .getValueTreeState()
                   .state.getChildWithName (CoreTestProcessor::extraChild)
                   .getProperty ("data")
                   .toString(),
               "kept");
    EXPECT_FALSE (b.getStateManager().getValueTreeState().state.hasProperty ("editorScale"));
    EXPECT_FALSE (b.getStateManager().getUndoManager().canUndo());
}

TEST (StateManager, OlderStatesPassThroughTheProductsMigration)
{
    // The product's migration sees the state as stored; here an older release
    // called the amount "depth".
    auto config = CoreTestProcessor::config();
    config.migration = [] (juce::ValueTree& tree) {
        for (auto child : tree)
            if (child.getProperty ("id") == "depth")
                child.setProperty ("id", "amount", nullptr);
    };
    CoreTestProcessor p (config, CoreTestProcessor::layout(), CoreTestProcessor::defaultPresets());

    juce::ValueTree old ("PARAMS"); // no stateVersion: the first release
    old.appendChild (juce::ValueTree ("PARAM", { { "id", "depth" }, { "value", 40.0 } }), nullptr);
    old.appendChild (juce::ValueTree ("PARAM", { { "id", "pan" }, { "value", 25.0 } }), nullptr);
    const auto bytes = zuvtest::treeBytes (old);
    p.setStateInformation (bytes.getData(), (int) bytes.getSize());
    EXPECT_NEAR (p.plain ("amount"), 40, 1e-3);
    EXPECT_NEAR (p.plain ("pan"), 25, 1e-3);
    EXPECT_FLOAT_EQ (p.getStateManager().getEditorScale(), 1.0f);
}

TEST (StateManager, BadStateDataChangesNothing)
{
    juce::ValueTree wrongRoot ("SETTINGS");
    wrongRoot.setProperty ("editorScale", 2.0, nullptr);
    wrongRoot.appendChild (juce::ValueTree ("PARAM", { { "id", "amount" }, { "value", 99.0 } }), nullptr);
    const auto wrongRootBytes = zuvtest::treeBytes (wrongRoot);

    // A well-formed header that claims two billion children.
    const unsigned char hugeCount[] = { 'P', 'A', 'R', 'A', 'M', 'S', 0, 0, 4, 0xff, 0xff, 0xff, 0x7f };
    const unsigned char garbage[] = { 0xde, 0xad, 0xbe, 0xef, 0x00, 0x13, 0x37 };

    CoreTestProcessor a;
    juce::MemoryBlock good;
    a.setPlain ("amount", 61);
    a.getStateManager().setEditorScale (1.5f);
    a.getStateInformation (good);
    const auto truncated = juce::MemoryBlock (good.getData(), good.getSize() / 2);

    struct Case
    {
        const void* data;
        int size;
        const char* what;
    };
    const Case cases[] = {
        { nullptr, 10, "null" },
        { good.getData(), 0, "empty" },
        { wrongRootBytes.getData(), (int) wrongRootBytes.getSize(), "root is not PARAMS" },
        { hugeCount, (int) sizeof (hugeCount), "absurd child count" },
        { garbage, (int) sizeof (garbage), "garbage" },
        { truncated.getData(), (int) truncated.getSize(), "truncated" },
    };
    for (const auto& c : cases)
    {
        CoreTestProcessor p;
        p.setPlain ("amount", 33);
        p.getStateManager().setEditorScale (0.75f);
        p.setStateInformation (c.data, c.size);
        EXPECT_NEAR (p.plain ("amount"), 33, 1e-3) << c.what;
        EXPECT_FLOAT_EQ (p.getStateManager().getEditorScale(), 0.75f) << c.what;
    }
}

// One text that is not valid UTF-8 costs only itself: a parameter whose id
// is damaged takes its default, everything else is restored. JUCE's string
// functions never see the bad bytes (found by fuzzing: a text that is not
// UTF-8 sent them reading backwards, and an over-long form overran their
// copies).
TEST (StateManager, ABadTextCostsOnlyItselfNeverTheWholeState)
{
    CoreTestProcessor a;
    a.setPlain ("amount", 61);
    a.setPlain ("pan", -20);
    a.setPlain ("mode", 1);
    a.getStateManager().setEditorScale (1.5f);
    a.getStateManager().getValueTreeState().state.appendChild (
        juce::ValueTree (CoreTestProcessor::extraChild, { { "data", "kept" }, { "other", "goes" } }), nullptr);
    juce::MemoryBlock good;
    a.getStateInformation (good);
    const std::string_view bytes ((const char*) good.getData(), good.getSize());

    const auto damaged = [&] (const char* text, std::initializer_list<std::pair<int, unsigned char>> edits) {
        auto copy = good;
        const auto at = bytes.find (text);
        EXPECT_NE (at, std::string_view::npos) << text;
        for (auto [offset, value] : edits)
            copy[(int) at + offset] = (char) value;
        return copy;
    };
    struct Case
    {
        const char* what;
        juce::MemoryBlock state;
        bool amountKept, dataKept;
    };
    const Case cases[] = {
        { "an id that is not UTF-8", damaged ("amount", { { 1, 0xc3 } }), false, true },
        { "an over-long UTF-8 form", damaged ("amount", { { 0, 0xc1 }, { 1, 0xa1 } }), false, true },
        { "a lone surrogate in a text", damaged ("kept", { { 0, 0xed }, { 1, 0xa0 }, { 2, 0x80 } }), true, false },
        { "a property name that is not UTF-8", damaged ("data", { { 0, 0xff } }), true, false },
    };
    for (const auto& c : cases)
    {
        CoreTestProcessor p;
        p.setPlain ("amount", 33);
        p.setStateInformation (c.state.getData(), (int) c.state.getSize());
        EXPECT_NEAR (p.plain ("amount"), c.amountKept ? 61.0f : 50.0f, 1e-3) << c.what;
        EXPECT_NEAR (p.plain ("pan"), -20, 1e-3) << c.what;
        EXPECT_EQ (p.plain ("mode"), 1.0f) << c.what;
        EXPECT_FLOAT_EQ (p.getStateManager().getEditorScale(), 1.5f) << c.what;
        const auto extra = p.getStateManager().getValueTreeState().state.getChildWithName (CoreTestProcessor::extraChild);
        EXPECT_EQ (extra.getProperty ("data").toString(), c.dataKept ? "kept" : "") << c.what;
        EXPECT_FALSE (extra.hasProperty ("other")) << c.what << ": only what the product knows";

        juce::MemoryBlock again;
        p.getStateInformation (again);
        CoreTestProcessor q;
        q.setStateInformation (again.getData(), (int) again.getSize());
        EXPECT_NEAR (q.plain ("pan"), -20, 1e-3) << c.what << ": what is saved afterwards loads again";
    }
}

TEST (StateManager, AnEditorScaleThatIsNotAPositiveNumberCountsAsMissing)
{
    for (double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -2.0, 0.0 })
    {
        juce::ValueTree t ("PARAMS");
        t.setProperty ("stateVersion", 2, nullptr);
        t.setProperty ("editorScale", bad, nullptr);
        t.appendChild (juce::ValueTree ("PARAM", { { "id", "amount" }, { "value", 80.0 } }), nullptr);
        const auto bytes = zuvtest::treeBytes (t);
        CoreTestProcessor p;
        p.getStateManager().setEditorScale (1.5f);
        p.setStateInformation (bytes.getData(), (int) bytes.getSize());
        EXPECT_FLOAT_EQ (p.getStateManager().getEditorScale(), 1.0f) << bad;
        EXPECT_NEAR (p.plain ("amount"), 80, 1e-3);
    }
}

TEST (StateManager, StoredNumbersOutsideWhatTheParametersTakeAreClampedOrMissing)
{
    // Found by fuzzing: a state version of -3e231 reached JUCE's int cast.
    struct Case
    {
        juce::var version;
        juce::var amount;
        float expected;
        const char* what;
    };
    const Case cases[] = {
        { -3.1e231, 80.0, 80.0f, "absurd version" },
        { "two", 80.0, 80.0f, "version that is no number" },
        { 2, 1.0e300, 100.0f, "huge value" },
        { 2, -1.0e300, 0.0f, "huge negative value" },
        { 2, "1e300", 100.0f, "huge value as text" },
        { 2, std::numeric_limits<double>::quiet_NaN(), 50.0f, "NaN value: the default" },
        { 2, "abc", 50.0f, "text value: the default" },
        { 2, juce::var (juce::Array<juce::var> { 1, 2 }), 50.0f, "array value: the default" },
    };
    for (const auto& c : cases)
    {
        juce::ValueTree t ("PARAMS");
        t.setProperty ("stateVersion", c.version, nullptr);
        t.setProperty ("editorScale", 1.0e300, nullptr);
        t.appendChild (juce::ValueTree ("PARAM", { { "id", "amount" }, { "value", c.amount } }), nullptr);
        const auto bytes = zuvtest::treeBytes (t);
        CoreTestProcessor p;
        p.setPlain ("amount", 33);
        p.setStateInformation (bytes.getData(), (int) bytes.getSize());
        EXPECT_NEAR (p.plain ("amount"), c.expected, 1e-3) << c.what;
        EXPECT_TRUE (std::isfinite (p.getStateManager().getEditorScale())) << c.what;
    }
}

TEST (StateManager, UndoOfADragAndOfAClick)
{
    CoreTestProcessor p;
    auto& sm = p.getStateManager();

    // A knob drag: one transaction at drag start, many values, one undo step.
    sm.startNewTransaction();
    for (float v : { 20.0f, 30.0f, 45.0f, 60.0f })
    {
        p.setPlain ("amount", v);
        sm.syncParameters();
    }
    // A click: one step of its own.
    sm.beginUndoStep();
    p.setPlain ("freeze", 1);
    sm.syncParameters();

    EXPECT_EQ (p.plain ("freeze"), 1.0f);
    ASSERT_TRUE (sm.getUndoManager().undo());
    EXPECT_EQ (p.plain ("freeze"), 0.0f);
    EXPECT_NEAR (p.plain ("amount"), 60, 1e-3);
    ASSERT_TRUE (sm.getUndoManager().undo());
    EXPECT_NEAR (p.plain ("amount"), 50, 1e-3) << "the whole drag is one step";
    ASSERT_TRUE (sm.getUndoManager().redo());
    EXPECT_NEAR (p.plain ("amount"), 60, 1e-3);
}

TEST (StateManager, ABSlotsSwapSoundButKeepWhatTheProductNames)
{
    CoreTestProcessor p;
    auto& sm = p.getStateManager();
    p.setPlain ("amount", 20);

    // B empty: pressing B keeps the sound and makes B active.
    EXPECT_EQ (sm.toggleSlot(), 1);
    EXPECT_NEAR (p.plain ("amount"), 20, 1e-3);
    p.setPlain ("amount", 80);
    p.setPlain ("bypass", 1);
    p.setPlain ("listen", 1);

    EXPECT_EQ (sm.toggleSlot(), 0); // back to A
    EXPECT_NEAR (p.plain ("amount"), 20, 1e-3);
    EXPECT_EQ (p.plain ("bypass"), 1.0f) << "bypass stays as it is across a switch";
    EXPECT_EQ (p.plain ("listen"), 1.0f);
    EXPECT_FALSE (sm.getUndoManager().canUndo());

    p.setPlain ("bypass", 0);
    EXPECT_EQ (sm.toggleSlot(), 1);
    EXPECT_NEAR (p.plain ("amount"), 80, 1e-3);
    EXPECT_EQ (p.plain ("bypass"), 0.0f);
    EXPECT_EQ (sm.getActiveSlot(), 1);
}

TEST (StateManager, StoreSlotClampsItsIndex)
{
    CoreTestProcessor p;
    auto& sm = p.getStateManager();
    p.setPlain ("amount", 44);
    sm.storeSlot (5);
    EXPECT_TRUE (sm.getSlot (1).isValid());
    EXPECT_FALSE (sm.getSlot (0).isValid());
    sm.storeSlot (-1);
    EXPECT_TRUE (sm.getSlot (0).isValid());
    EXPECT_NEAR ((double) sm.getSlot (0).getChildWithProperty ("id", "amount").getProperty ("value"), 44, 1e-3);
}

TEST (StateManager, UnknownParametersGetOneSharedSentinel)
{
    CoreTestProcessor p;
    auto& sm = p.getStateManager();
    auto& first = sm.getParameter ("doesNotExist");
    auto& second = sm.getParameter ("alsoMissing");
    EXPECT_EQ (&first, &second);
    EXPECT_EQ (first.paramID, "__missing__");
    EXPECT_EQ (first.getValue(), 0.0f);
    EXPECT_FALSE (sm.hasParameter ("doesNotExist"));
    for (auto* id : { "amount", "pan", "mode", "freeze", "listen", "bypass" })
        EXPECT_TRUE (sm.hasParameter (id)) << id;
    EXPECT_EQ (p.getParameters().size(), 6) << "the sentinel is not a processor parameter";
}

// Found by fuzzing: JUCE skips the bytes an undefined value claims, and the
// state check before it did not, so the two read different trees (one of
// them with two billion children). Both must read a state the way JUCE does.
TEST (StateManager, AnUndefinedValueIsReadWithTheBytesItClaims)
{
    juce::MemoryOutputStream out;
    out.writeString ("PARAMS");
    out.writeCompressedInt (1); // one property ...
    out.writeString ("note");
    out.writeCompressedInt (6);          // ... an undefined value of six bytes:
    out.writeByte (9);                   // the marker and five more,
    out.writeCompressedInt (0x7fffffff); // which, read as a count, claim two billion children
    out.writeCompressedInt (1);          // one child
    out.writeString ("PARAM");
    out.writeCompressedInt (2);
    out.writeString ("id");
    juce::var ("amount").writeToStream (out);
    out.writeString ("value");
    juce::var (80.0).writeToStream (out);
    out.writeCompressedInt (0);

    CoreTestProcessor p;
    p.setStateInformation (out.getData(), (int) out.getDataSize());
    EXPECT_NEAR (p.plain ("amount"), 80, 1e-3);
}
