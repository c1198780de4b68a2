// Real audio through the built VST3 in our headless host.
#include "AudioAnalysis.h"
#include "support/Signals.h"
#include "PluginSession.h"

#include <cstdlib>
#include <gtest/gtest.h>

using zuvhost::PluginSession;

namespace
{
// Plays synthetic signals through a freshly loaded plug-in and measures what comes out, as band
// energy against the dry input or as RMS over short windows. Each test opens a session, sets the
// layout and any parameters or saved state, calls prepare, and only then processes audio.
// runThrough cuts whole signals into blocks, while the non-finite test feeds its blocks by hand.
// FrozenProject uses one session to produce a saved state, which the freeze tests load into a
// second one.
std::unique_ptr<PluginSession> openPlugin (double rate, int block)
{
    juce::String error;
    auto s = PluginSession::load (juce::File (juce::String (ZUV_VST3_BUNDLE)), rate, block, error);
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value. A null session
    // therefore still reaches the caller, which has to check it before use.
    EXPECT_NE (s, nullptr) << error;
    return s;
}

// Runs whole signals through the session in blocks; returns the processed track.
std::vector<std::vector<float>> runThrough (PluginSession& s, std::vector<std::vector<float>> track,
                                            const std::vector<float>& sidechain)
{
    // The track is a by-value copy that gets overwritten block by block, so the caller's signal
    // stays dry for comparison. The other channels and the sidechain must be at least as long as
    // track[0], or the copies below read past their end.
    const int total = (int) track[0].size(), block = s.blockSize();
    for (int pos = 0; pos < total; pos += block)
    {
        // The last block may be short: 144000 samples in blocks of 512 make 281 full blocks and
        // one of 128.
        const int n = std::min (block, total - pos);
        juce::AudioBuffer<float> main ((int) track.size(), n), side (2, n);
        for (int c = 0; c < (int) track.size(); ++c)
            main.copyFrom (c, 0, track[(size_t) c].data() + pos, n);
        // The one key signal goes to both sidechain channels.
        for (int c = 0; c < 2; ++c)
            side.copyFrom (c, 0, sidechain.data() + pos, n);
        s.process (main, &side);
        for (int c = 0; c < (int) track.size(); ++c)
            std::copy (main.getReadPointer (c), main.getReadPointer (c) + n, track[(size_t) c].data() + pos);
    }
    return track;
}
} // namespace

TEST (AudioThroughHost, TheTrackLosesEnergyWhereTheSidechainPlaysAndKeepsItElsewhere)
{
    const double rate = 48000.0;
    const int total = 3 * 48000;
    const auto pink = zuvtest::pinkNoise (total, 1.0f, 11);
    // The shape engine cuts relative to the sidechain's loudest band; the level
    // engine by how loud each band plays, with wide detector bands, so it gets
    // a quieter tone and a moderate amount.
    struct Case
    {
        const char* engine;
        const char* amount;
        float toneGain;
        // Lowest change in dB accepted away from the tone: -1 lets the amplitude drop by about 11
        // %, -5 by about 44 %.
        double keptAtLeast;
    };
    for (const auto& c : { Case { "Shape", "100", 0.25f, -1.0 }, Case { "Level", "60", 0.03f, -5.0 } })
    {
        const char* engine = c.engine;
        std::vector<float> tone ((size_t) total);
        for (int i = 0; i < total; ++i)
            tone[(size_t) i] = c.toneGain * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / rate);

        auto s = openPlugin (rate, 512);
        ASSERT_NE (s, nullptr);
        ASSERT_TRUE (s->setLayout (2, 2));
        ASSERT_TRUE (s->setParameterText ("Engine", engine));
        ASSERT_TRUE (s->setParameterText ("Amount", c.amount));
        s->prepare();
        // With no latency, output and input line up sample for sample, so ratioDb can compare the
        // same stretch of both.
        EXPECT_EQ (s->plugin().getLatencySamples(), 0);
        const auto out = runThrough (*s, { pink, pink }, tone);

        // Measuring starts 2 s in, well past the onset of the tone. At 48 kHz, 16384 samples put
        // the DFT bins about 2.93 Hz apart, so 950 to 1050 Hz covers bins 325 to 358.
        const int from = 2 * 48000, n = 16384;
        // Dividing by the same stretch of dry noise cancels the noise's own spectrum: 0 dB means
        // untouched, -6 dB about a quarter of the energy.
        auto ratioDb = [&] (double lo, double hi) {
            return 10.0
                * std::log10 (zuvtest::bandEnergy (out[0].data() + from, n, rate, lo, hi)
                              / zuvtest::bandEnergy (pink.data() + from, n, rate, lo, hi));
        };
        const double atTone = ratioDb (950.0, 1050.0), below = ratioDb (150.0, 250.0), above = ratioDb (6000.0, 7000.0);
        EXPECT_LT (atTone, -6.0) << engine << ": the sidechain's frequency is cut";
        // A plain drop in overall level would not pass this: if the lower of the two outer bands
        // sits at -4 dB, the tone's band must be under -10 dB.
        EXPECT_LT (atTone, std::min (below, above) - 6.0) << engine << ": most of all where the sidechain plays";
        EXPECT_GT (below, c.keptAtLeast) << engine << ": far below it is kept";
        EXPECT_GT (above, c.keptAtLeast) << engine << ": far above it is kept";
        for (float x : out[1])
            ASSERT_TRUE (std::isfinite (x));
    }
}

TEST (AudioThroughHost, AKickOnTheSidechainDucksTheLowEndInTimeWithIt)
{
    const double rate = 48000.0;
    // A 100 ms burst every 500 ms, so six kicks in 3 s with 400 ms of silent sidechain after each.
    const int total = 3 * 48000, period = 24000, burst = 4800;
    std::vector<float> bass ((size_t) total), kicks ((size_t) total, 0.0f);
    for (int i = 0; i < total; ++i)
    {
        bass[(size_t) i] = 0.3f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 60.0 * i / rate);
        // The phase restarts at each onset, and 100 ms holds exactly six cycles of 60 Hz, so a
        // burst starts and ends near zero without a step.
        if (i % period < burst)
            kicks[(size_t) i] = 0.8f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 60.0 * (i % period) / rate);
    }

    auto s = openPlugin (rate, 256);
    ASSERT_NE (s, nullptr);
    ASSERT_TRUE (s->setLayout (1, 2));
    ASSERT_TRUE (s->setParameterText ("Amount", "70"));
    s->prepare();
    const auto out = runThrough (*s, { bass }, kicks);

    // Kick 0 is left out because it coincides with the very start of processing; kicks 1 to 5 are
    // checked.
    for (int kick = 1; kick < total / period; ++kick)
    {
        const int onset = kick * period;
        // Both windows are 2400 samples, three whole cycles of 60 Hz, so the RMS doesn't depend on
        // where in the cycle they start.
        const double during = zuvtest::rms (out[0].data() + onset + 1200, 2400);   // 25..75 ms into the kick
        const double between = zuvtest::rms (out[0].data() + onset + 19200, 2400); // 400..450 ms after it
        EXPECT_LT (20.0 * std::log10 (during / between), -6.0) << "kick " << kick;
        // A sine of peak 0.3 has an RMS of about 0.212, so anything from about 0.182 to 0.242
        // counts as recovered.
        EXPECT_NEAR (between, 0.3 / std::sqrt (2.0), 0.03) << "the bass comes back between kicks";
    }
}

TEST (AudioThroughHost, NonFiniteInputNeverComesOut)
{
    auto s = openPlugin (44100.0, 128);
    ASSERT_NE (s, nullptr);
    ASSERT_TRUE (s->setLayout (2, 2));
    s->prepare();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (int block = 0; block < 20; ++block)
    {
        juce::AudioBuffer<float> main (2, 128), side (2, 128);
        for (int i = 0; i < 128; ++i)
            for (int c = 0; c < 2; ++c)
            {
                // The sample index runs on across blocks, so the sines have no jump at block
                // boundaries.
                main.setSample (c, i, 0.3f * std::sin (0.05f * (float) (i + block * 128)));
                side.setSample (c, i, 0.5f * std::sin (0.02f * (float) (i + block * 128)));
            }
        // Blocks 2 and 12 get an infinity, 7 and 17 a NaN, in the right channel only.
        if (block % 5 == 2)
            main.setSample (1, 17, block % 2 ? nan : inf);
        // Hits blocks 3, 10 and 17, so in block 17 the track and the key are bad at once.
        if (block % 7 == 3)
            side.setSample (0, 64, nan);
        s->process (main, &side);
        // Checked after every block, not just the bad ones, so a bad value that lingers in the
        // plug-in's state and surfaces later is caught too.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 128; ++i)
                ASSERT_TRUE (std::isfinite (main.getSample (c, i))) << "block " << block;
    }
}

namespace
{
// A project saved with freeze on: the engine at Amount 100 % heard a 1 kHz
// key under pink noise, then froze its cut.
struct FrozenProject
{
    static constexpr double rate = 48000.0;
    static constexpr int n = 48000;
    std::vector<float> tone = std::vector<float> ((size_t) n), silence = std::vector<float> ((size_t) n, 0.0f);
    std::vector<float> pink;
    // Stays empty when the setup fails, which is why the tests check its size before loading it.
    juce::MemoryBlock state;

    FrozenProject (const char* engine, int seed) : pink (zuvtest::pinkNoise (n, 1.0f, seed))
    {
        for (int i = 0; i < n; ++i)
            tone[(size_t) i] = 0.25f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / rate);
        auto a = openPlugin (rate, 512);
        if (a == nullptr || ! a->setLayout (2, 2) || ! a->setParameterText ("Engine", engine)
            || ! a->setParameterText ("Amount", "100"))
            return;
        a->prepare();
        // The output of both passes is dropped. The first lets the cut build up, so there is
        // something to hold when Freeze goes on before the second.
        runThrough (*a, { pink, pink }, tone);
        a->setParameterText ("Freeze", "On");
        runThrough (*a, { pink, pink }, tone);
        juce::Thread::sleep (300); // the plug-in's message thread stores the frozen cut
        state = a->saveState();
    }

    // The cut in dB between lo and hi Hz over [from, from + w) of what the
    // plug-in made of the pink noise.
    double cutIn (const std::vector<float>& out, int from, int w, double lo, double hi) const
    {
        // Both signals are read at the same offset, so from + w must not exceed n.
        return 10.0
            * std::log10 (zuvtest::bandEnergy (out.data() + from, w, rate, lo, hi)
                          / zuvtest::bandEnergy (pink.data() + from, w, rate, lo, hi));
    }
};
} // namespace

TEST (AudioThroughHost, AFrozenCutComesBackWhenTheProjectIsReopened)
{
    const FrozenProject project ("Shape", 5);
    ASSERT_GT (project.state.getSize(), 0u);
    auto b = openPlugin (project.rate, 512);
    ASSERT_NE (b, nullptr);
    ASSERT_TRUE (b->setLayout (2, 2));
    b->loadState (project.state);
    juce::Thread::sleep (300);
    EXPECT_EQ (b->findParameter ("Freeze")->getCurrentValueAsText(), "On");
    b->prepare();
    const auto out = runThrough (*b, { project.pink, project.pink }, project.silence); // the sidechain is silent now

    // The window covers samples 24000 to 40383 of 48000, so it stays inside the signal.
    const int from = project.n / 2, w = 16384;
    EXPECT_LT (project.cutIn (out[0], from, w, 950.0, 1050.0), -10.0) << "the frozen cut is applied without any sidechain";
    EXPECT_GT (project.cutIn (out[0], from, w, 150.0, 250.0), -1.0);
}

// A host that restores a project and bounces it at once, offline, before the
// plug-in's message thread has run: the frozen cut holds from the first block.
TEST (AudioThroughHost, AFrozenProjectBouncedAtOnceIsCutFromItsFirstBlock)
{
    for (const char* engine : { "Shape", "Level" })
    {
        SCOPED_TRACE (engine);
        const FrozenProject project (engine, 7);
        ASSERT_GT (project.state.getSize(), 0u);
        auto b = openPlugin (project.rate, 512);
        ASSERT_NE (b, nullptr);
        ASSERT_TRUE (b->setLayout (2, 2));
        b->loadState (project.state);
        // There is deliberately no sleep between loading and preparing, unlike in the test above:
        // a wait here would hide a cut that arrives late.
        b->prepare();
        const auto out = runThrough (*b, { project.pink, project.pink }, project.silence);
        // The first 85 ms: what an offline bounce of a short file consists of.
        EXPECT_LT (project.cutIn (out[0], 0, 4096, 950.0, 1050.0), -6.0) << "the frozen cut is in force from the first block";
    }
}
