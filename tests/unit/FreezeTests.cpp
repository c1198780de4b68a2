/*
 * Drives whole processors through freezes, saved states, engine switches and preset loads to pin
 * down what freeze holds and what reaches the project. The cut makes a round trip: the audio side
 * takes it when freeze goes on, the message thread writes it as text into the ZUVFREEZE child of
 * the state, and a restored state hands it back to the engine. Rig calls processBlock directly, so
 * a test has to pump messages before it looks at the stored text, and run at least one block
 * before it looks at a restored cut. The last two tests cover the display frames and what a preset
 * load switches off.
 */
#include "plugins/zuv/Processor.h"
#include "support/Signals.h"
#include "support/ZuvRig.h"
#include "support/TestAppData.h"

#include <functional>

#include <gtest/gtest.h>

using zo::plugins::zuv::Processor;
using zo::plugins::zuv::engine::numBands;

namespace
{
// A processor with a stereo sidechain, driven block by block.
struct Rig : zuvtest::ZuvRig
{
    // run never sends more than the 512 samples announced here.
    void prepare() { processor.prepareToPlay (48000.0, 512); }

    // An engine (the shape engine unless named) cuts under a 1 kHz sidechain
    // tone, then freeze goes on.
    void freezeDuringAHit (int engine = 0)
    {
        set ("engine", (float) engine);
        set ("amount", 100);
        prepare();
        // The tone comes before freeze, so that there is a cut to hold.
        run (0.5, 0.3f);
        set ("freeze", 1);
        // Parameters take effect in the blocks that follow, so some must run with freeze on before
        // the cut is taken.
        run (0.05, 0.3f);
    }

    // Runs seconds of a sidechain tone (gain 0: silence) under a quiet track.
    void run (double seconds, float sidechainGain, double hz = 1000.0)
    {
        // 0.05 s makes 2400 samples, sent as four blocks of 512 and one of 352.
        const int n = (int) (seconds * 48000.0);
        const auto tone = zuvtest::sine (hz, 48000.0, n, sidechainGain, position);
        juce::MidiBuffer midi;
        for (int pos = 0; pos < n; pos += 512)
        {
            const int len = std::min (512, n - pos);
            // Channels 0 and 1 are the track and stay at zero; 2 and 3 carry the sidechain.
            juce::AudioBuffer<float> b (4, len);
            b.clear();
            for (int c = 2; c < 4; ++c)
                b.copyFrom (c, 0, tone.data() + pos, len);
            processor.processBlock (b, midi);
        }
        // Counts on over all calls, so the next tone starts at the sample where this one ended.
        position += n;
    }

    juce::String curveText()
    {
        // Without a ZUVFREEZE child this gives an empty string, since an invalid tree has no
        // properties; empty text therefore means that nothing was stored.
        return processor.getStateManager()
            .getValueTreeState()
            .state.getChildWithName ("ZUVFREEZE")
            .getProperty ("curve")
            .toString();
    }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock m;
        processor.getStateInformation (m);
        return m;
    }

    int position = 0;
};

juce::MemoryBlock stateWithCurve (const char* curve, bool freeze, int engine)
{
    // No audio runs and no messages are pumped in this rig, so no cut of its own takes the place
    // of the given text.
    Rig source;
    source.set ("freeze", freeze ? 1.0f : 0.0f);
    source.set ("engine", (float) engine);
    source.processor.getStateManager().getValueTreeState().state.appendChild (
        juce::ValueTree ("ZUVFREEZE", { { "curve", curve } }), nullptr);
    return source.save();
}
} // namespace

TEST (Freeze, ACutFrozenDuringAHitSurvivesSaveAndReload)
{
    using zo::plugins::zuv::engine::CutEngine;
    struct Case
    {
        const char* name;
        int engine;
        // The frozen cut as the engine holds it, in the curve's encoding.
        std::function<void (const CutEngine&, float*)> heldCut;
    };
    // Engine 1 is missing here because its curve holds envelopes; LevelEngineCurveEncoding covers
    // it.
    const Case cases[] = {
        { "shape", 0, [] (const CutEngine& e, float* out) { std::copy_n (e.shape().smoothedCut(), numBands, out); } },
        { "focus", 2,
          [] (const CutEngine& e, float* out) { e.captureFreezeCurve (zo::plugins::zuv::engine::Engine::focus, out); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig a;
        a.freezeDuringAHit (c.engine);
        // Saved switched on, so that the check for audition 0 after the reload has something to
        // prove.
        a.set ("scAudition", 1);
        zuvtest::pumpMessages (80); // the message thread stores the frozen cut in the state
        const auto text = a.curveText();
        juce::StringArray fields;
        fields.addTokens (text, ",", "");
        ASSERT_EQ (fields.size(), numBands) << text;
        // Band 18 responds to the 1 kHz tone, so a real cut must show there.
        EXPECT_LT (fields[18].getFloatValue(), -20.0f);
        EXPECT_TRUE (fields[18].matchesWildcard ("-*.??", false)) << "two decimals";

        const auto saved = a.save();
        Rig b;
        // The state comes before prepareToPlay, so the curve has to survive the preparation as
        // well.
        b.processor.setStateInformation (saved.getData(), (int) saved.getSize());
        b.prepare();
        b.run (512.0 / 48000.0, 0.0f); // one block of silence is enough
        EXPECT_EQ (b.processor.getEngine().currentParams().audition, 0)
            << "a restored project never starts by playing the sidechain";
        EXPECT_EQ (b.processor.getEngine().currentParams().engine, zo::plugins::zuv::engine::engineAt (c.engine));
        float cut[numBands] {};
        c.heldCut (b.processor.getEngine(), cut);
        // Compared with the stored text and not with the first processor's cut, which has more
        // decimals: a held -23.4567 is stored as -23.46, and -23.46 is what must come back.
        for (int i = 0; i < numBands; ++i)
            EXPECT_NEAR (cut[i], fields[i].getFloatValue(), 1e-4) << "band " << i;
    }
}

// The message thread may see a preset load and a freeze in the same update
// (a preset picked just before freeze goes on): a preset without a frozen
// cut must not throw away the one the engine just took.
TEST (Freeze, ACutFrozenRightAfterAPresetLoadReachesTheState)
{
    Rig a;
    a.processor.getPresetManager().loadPreset ("Default");
    // No messages are pumped between the preset load and the freeze, so the message thread's next
    // update meets both at once.
    a.freezeDuringAHit();
    zuvtest::pumpMessages (80);
    juce::StringArray fields;
    fields.addTokens (a.curveText(), ",", "");
    ASSERT_EQ (fields.size(), numBands) << a.curveText();
    EXPECT_LT (fields[18].getFloatValue(), -20.0f);
}

TEST (Freeze, TheHostHearsThatTheAuditionWentOffOnlyAfterItsStateCallReturns)
{
    // Records the audition parameter's gestures and changes, and whether they
    // came from inside setStateInformation.
    struct HostView : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            if (index == auditionIndex)
                (inStateCall ? duringCall : afterCall).add ("set " + juce::String (value));
        }
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
        {
            if (index == auditionIndex)
                (inStateCall ? duringCall : afterCall).add ("begin");
        }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
        {
            if (index == auditionIndex)
                (inStateCall ? duringCall : afterCall).add ("end");
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { }
        // Matches no parameter until the test sets it.
        int auditionIndex = -1;
        // Set by the test around its setStateInformation call; the callbacks sort what they record
        // by it.
        bool inStateCall = false;
        juce::StringArray duringCall, afterCall;
    };

    Rig a;
    a.set ("scAudition", 1);
    const auto saved = a.save();

    Rig b;
    HostView host;
    host.auditionIndex = b.processor.getStateManager().getParameter ("scAudition").getParameterIndex();
    b.processor.addListener (&host);
    host.inStateCall = true;
    b.processor.setStateInformation (saved.getData(), (int) saved.getSize());
    host.inStateCall = false;
    b.prepare();
    b.run (0.05, 0.3f);
    // Checked before messages are pumped: the engine must already keep the audition off while the
    // change of the parameter still waits for the message thread.
    EXPECT_EQ (b.processor.getEngine().currentParams().audition, 0) << "the sidechain is not played meanwhile";
    zuvtest::pumpMessages (80);
    // host is declared after b and so destroyed first; b must not be left with a pointer to it.
    b.processor.removeListener (&host);

    // Only a gesture is ruled out here. A plain set may come during the call, as restoring the
    // state can change the parameter.
    EXPECT_FALSE (host.duringCall.contains ("begin")) << host.duringCall.joinIntoString (", ");
    // Exactly one complete gesture, so a repeated or unfinished one fails as well.
    EXPECT_EQ (host.afterCall.joinIntoString (", "), "begin, set 0, end");
    EXPECT_EQ (b.get ("scAudition"), 0.0f);
}

TEST (Freeze, CurveTextIsReadForgivingly)
{
    struct Case
    {
        const char* text;
        std::vector<float> expected;
    };
    // Fields go by position: one that is empty or no number counts as 0 but keeps its place, so in
    // the third case -2 still lands in band 1. Bands beyond the last field get 0. The shape engine
    // holds -30 to 0, which turns -200 into -30 and 5 into 0.
    const Case cases[] = {
        { "-3.5,-7", { -3.5f, -7.0f } },
        { "-1,-2,-3,-4,-5", { -1, -2, -3, -4, -5 } },
        { "abc,-2,,x y,-1e999", { 0, -2, 0, 0, 0 } },
        { "-200,5,-12.5", { -30, 0, -12.5f } }, // clamped, then to the shape engine's own range
        { " -6 , -8 ", { -6, -8 } },
    };
    for (const auto& c : cases)
    {
        const auto state = stateWithCurve (c.text, true, 0);
        Rig r;
        r.processor.setStateInformation (state.getData(), (int) state.getSize());
        r.prepare();
        r.run (512.0 / 48000.0, 0.0f);
        const float* cut = r.processor.getEngine().shape().smoothedCut();
        for (int i = 0; i < numBands; ++i)
            EXPECT_FLOAT_EQ (cut[i], i < (int) c.expected.size() ? c.expected[(size_t) i] : 0.0f) << c.text << " band " << i;
    }
}

TEST (Freeze, ALoadedCurveIsIgnoredWhileFreezeIsOff)
{
    const auto state = stateWithCurve ("-10,-10,-10", false, 0);
    Rig r;
    r.processor.setStateInformation (state.getData(), (int) state.getSize());
    r.prepare();
    // Silence causes no cut of its own, so any value other than 0 would have come from the loaded
    // curve.
    r.run (0.1, 0.0f);
    for (int i = 0; i < numBands; ++i)
        EXPECT_EQ (r.processor.getEngine().shape().smoothedCut()[i], 0.0f);
}

TEST (Freeze, TheProcessorsOwnWriteIsNotReadBack)
{
    Rig r;
    r.freezeDuringAHit();
    std::array<float, numBands> held;
    // A copy, because smoothedCut() gives a pointer and later blocks may change what it points to.
    std::copy_n (r.processor.getEngine().shape().smoothedCut(), numBands, held.begin());
    zuvtest::pumpMessages (80);
    ASSERT_TRUE (r.curveText().isNotEmpty());
    // Blocks after the store give the engine the chance to take up the text if it were read back,
    // and the tone would move a cut that is not held.
    r.run (0.05, 0.3f);
    zuvtest::pumpMessages (80);
    // Reading the text back would have rounded the held cut to two decimals.
    for (int i = 0; i < numBands; ++i)
        EXPECT_EQ (r.processor.getEngine().shape().smoothedCut()[i], held[(size_t) i]) << i;
}

TEST (Freeze, LevelEngineCurveEncoding)
{
    // Silence: every envelope is 0 and is stored as 0.00.
    Rig quiet;
    quiet.set ("engine", 1);
    quiet.prepare();
    quiet.run (0.1, 0.0f);
    quiet.set ("freeze", 1);
    quiet.run (0.02, 0.0f);
    zuvtest::pumpMessages (80);
    juce::StringArray zeros;
    for (int i = 0; i < numBands; ++i)
        zeros.add ("0.00");
    // The exact text is compared, so a -0.00 in any band would fail.
    EXPECT_EQ (quiet.curveText(), zeros.joinIntoString (","));

    // Full scale is -120; a loaded level curve becomes the held envelopes and stays uncut where 0.
    const auto state = stateWithCurve ("-120,0,-60", true, 1);
    Rig loaded;
    loaded.processor.setStateInformation (state.getData(), (int) state.getSize());
    loaded.prepare();
    loaded.run (0.05, 0.0f);
    float curve[numBands];
    loaded.processor.getEngine().level().captureCurve (curve);
    EXPECT_NEAR (curve[0], -120.0f, 1e-3f);
    EXPECT_EQ (curve[1], 0.0f);
    EXPECT_NEAR (curve[2], -60.0f, 1e-3f);
    EXPECT_TRUE (loaded.processor.getEngine().level().isFrozen());
    // Checks the number format alone, at the far end of the range.
    EXPECT_EQ (juce::String (-120.0f, 2), "-120.00");
}

TEST (Freeze, SwitchingEngineWhileFrozenStoresTheNewEnginesCurve)
{
    Rig r;
    r.freezeDuringAHit();
    zuvtest::pumpMessages (80);
    EXPECT_TRUE (r.curveText().contains ("-")) << "the shape cut was stored";

    r.set ("engine", 1);
    // The tone still plays, but the new engine starts with envelopes of 0 and freeze holds them
    // there.
    r.run (0.02, 0.3f);
    zuvtest::pumpMessages (80);
    juce::StringArray fields;
    fields.addTokens (r.curveText(), ",", "");
    ASSERT_EQ (fields.size(), numBands);
    for (const auto& f : fields)
        EXPECT_EQ (f, "0.00") << "the level engine was freshly reset when it took over";
    EXPECT_TRUE (r.processor.getEngine().level().isFrozen());
}

TEST (Freeze, AnEngineSwitchedInTogetherWithFreezeHoldsItsFreshStateNotWhatItLastHeard)
{
    // The level engine hears a loud 1 kHz tone, the shape engine takes over
    // and the tone stops; then the level engine comes back with freeze on.
    Rig r;
    r.set ("engine", 1);
    r.set ("amount", 100);
    r.prepare();
    r.run (0.3, 0.5f);
    r.set ("engine", 0);
    r.run (0.3, 0.5f);
    r.run (0.3, 0.0f);
    r.set ("engine", 1);
    // No block runs between the two sets, so the engine change and the freeze reach the audio side
    // together.
    r.set ("freeze", 1);
    r.run (0.05, 0.0f);
    zuvtest::pumpMessages (80);

    float held[numBands];
    r.processor.getEngine().level().captureCurve (held);
    for (int band = 0; band < numBands; ++band)
        EXPECT_EQ (held[band], 0.0f) << "band " << band << " holds a cut while nothing plays";
    juce::StringArray fields;
    fields.addTokens (r.curveText(), ",", "");
    ASSERT_EQ (fields.size(), numBands);
    for (const auto& f : fields)
        EXPECT_EQ (f, "0.00") << "a stale cut was stored in the project";
}

TEST (DisplayFrames, PublishedOnlyWhenSomethingChanges)
{
    Rig r;
    r.set ("engine", 0);
    r.prepare();
    // Lets the display come to rest, so that the counter read next is a steady starting point.
    r.run (0.3, 0.0f);
    zo::plugins::zuv::engine::DisplayFrame frame;
    r.processor.readDisplayFrame (frame);
    const int settled = frame.counter;
    EXPECT_GT (settled, 0);
    EXPECT_TRUE (frame.flags & zo::plugins::zuv::engine::DisplayFrame::noSidechainSignal);
    r.run (0.3, 0.0f);
    r.processor.readDisplayFrame (frame);
    EXPECT_EQ (frame.counter, settled) << "nothing changes, nothing is published";

    r.set ("scAudition", 1);
    // A single block, so the counter can show that the toggle publishes one frame and no more.
    r.run (512.0 / 48000.0, 0.0f);
    r.processor.readDisplayFrame (frame);
    EXPECT_EQ (frame.counter, settled + 1) << "audition toggled: published within one block";
    EXPECT_TRUE (frame.flags & zo::plugins::zuv::engine::DisplayFrame::auditionOn);
    EXPECT_FLOAT_EQ (frame.sampleRate, 48000.0f);

    r.run (0.3, 0.3f);
    r.processor.readDisplayFrame (frame);
    // A tone with a peak of 0.3 lies at about -10.5 dB, well clear of -20.
    EXPECT_GT (frame.bandLevels[18], -20.0f) << "the sidechain shows in the frame";
    EXPECT_FALSE (frame.flags & zo::plugins::zuv::engine::DisplayFrame::noSidechainBus);
}

TEST (PresetsAndAudition, LoadingAPresetSwitchesTheAuditionOffAndFreezeOff)
{
    Rig r;
    r.set ("scAudition", 1);
    r.set ("freeze", 1);
    r.processor.getStateManager().getValueTreeState().state.appendChild (juce::ValueTree ("ZUVFREEZE", { { "curve", "-5.00" } }),
                                                                         nullptr);
    r.processor.getPresetManager().stepPreset (+1);
    zuvtest::pumpMessages (80);
    EXPECT_EQ (r.get ("scAudition"), 0.0f);
    EXPECT_EQ (r.get ("freeze"), 0.0f);
    // With freeze off the kept curve has no effect on the engine, as
    // ALoadedCurveIsIgnoredWhileFreezeIsOff shows.
    EXPECT_EQ (r.curveText(), "-5.00") << "the stored frozen cut stays in the tree";
}
