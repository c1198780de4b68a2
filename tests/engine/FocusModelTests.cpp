// The focus engine against its own model. Its steady cut: a sine at every
// band's centre, through the whole engine with a curve frozen, comes out cut
// as the bells' analogue prototypes say, left/right and mid/side, and a
// single band reaches its full cut, 30 dB and more.
// Its ears: a tone reads its own level in its band and far less beyond. Its
// timing: it cuts where a key plays above its floor, and lets go as soon as
// the key stops.
#include "plugins/zuv/engine/dsp/SvfStep.h"
#include "plugins/zuv/engine/BellResponse.h"
#include "plugins/zuv/engine/shape/BellCascade.h"
#include "plugins/zuv/engine/focus/FocusDetectors.h"
#include "support/EngineDriver.h"
#include "support/Signals.h"

#include <array>
#include <cmath>

#include <gtest/gtest.h>

using namespace zo::plugins::zuv::engine;

namespace
{
constexpr double rate = 48000.0;

struct Curve
{
    const char* name;
    float (*at) (int band); // dB at 100 % amount
};

const Curve curves[] = {
    { "plateau", [] (int b) { return b >= 8 && b <= 20 ? -30.0f : 0.0f; } },
    { "hill", [] (int b) { return -36.0f * std::exp (-0.03f * (float) ((b - 16) * (b - 16))); } },
    { "deep and shallow", [] (int b) { return b % 2 == 0 ? -32.0f : -4.0f; } },
    { "one band", [] (int b) { return b == 12 ? -36.0f : 0.0f; } },
};

// What the bells of a frozen curve do at a frequency, from their analogue prototypes.
double modelDb (const Curve& curve, double hz)
{
    double sum = 0.0;
    const double at = dsp::svfWarp (hz, rate);
    for (int b = 0; b < numBands; ++b)
        if (curve.at (b) != 0.0f && bandCentre (b) < highestTunedFrequency (rate))
            sum +=
                BellPrototype (curve.at (b), (double) BellCascade::bellQ).responseDb (dsp::svfWarp (bandCentre (b), rate) / at);
    return sum;
}

// The whole engine's gain for a sine at hz, with the curve frozen at 100 %.
double measuredDb (const Curve& curve, double hz, bool midSide)
{
    std::array<float, numBands> frozen {};
    for (int b = 0; b < numBands; ++b)
        frozen[(size_t) b] = curve.at (b);
    zuvtest::EngineDriver d (rate, 512);
    d.params.engine = Engine::focus;
    d.params.freeze = true;
    d.params.midSide = midSide;
    d.engine.setParameters (d.params);
    d.engine.applyFreezeCurve (frozen.data(), Engine::focus);
    const int n = 24000;
    const auto tone = zuvtest::sine (hz, rate, n, 0.25f);
    // In mid/side the tone plays on the left only, so both mid and side carry it.
    std::vector<std::vector<float>> main { tone, midSide ? std::vector<float> ((size_t) n, 0.0f) : tone };
    d.run (main, { std::vector<float> ((size_t) n, 0.0f) });
    const int from = n / 2;
    return zuvtest::db (zuvtest::rms (main[0].data() + from, n - from) / zuvtest::rms (tone.data() + from, n - from));
}

// The cut the engine applies to a steady track tone while a key plays.
struct KeyedRun
{
    std::vector<float> out, tone;
};

KeyedRun runKeyed (const std::vector<float>& key, double trackHz, float amount = 0.75f)
{
    zuvtest::EngineDriver d (rate, 256);
    d.params.engine = Engine::focus;
    d.params.amount = amount;
    d.params.attack = 3.0f;
    d.params.release = 15.0f;
    const auto tone = zuvtest::sine (trackHz, rate, (int) key.size(), 0.25f);
    std::vector<std::vector<float>> main { tone, tone };
    d.run (main, { key, key });
    return { main[0], tone };
}

double cutDbOver (const KeyedRun& r, int from, int to)
{
    return zuvtest::db (zuvtest::rms (r.out.data() + from, to - from) / zuvtest::rms (r.tone.data() + from, to - from));
}
} // namespace

TEST (FocusModel, TheSteadyCutAtEveryBandCentreIsWhatTheBellsPrototypesSay)
{
    for (bool midSide : { false, true })
        for (const auto& curve : curves)
            for (int band = 0; band < numBands; ++band)
            {
                const double hz = bandCentre (band);
                const double measured = measuredDb (curve, hz, midSide);
                // In mid/side a left-only tone is half mid, half side: both carry the same cut.
                EXPECT_NEAR (measured, modelDb (curve, hz), 0.5)
                    << curve.name << ", band " << band << (midSide ? ", M/S" : ", L/R");
            }
}

TEST (FocusModel, ASingleBandIsCutAtLeastThirtyDecibelsDeep)
{
    EXPECT_LE (measuredDb (curves[3], bandCentre (12), false), -30.0);
}

TEST (FocusModel, AToneReadsItsOwnLevelInItsBandAndFarLessTwoBandsAway)
{
    for (int band : { 3, 10, 20, 28 })
    {
        FocusDetectors ears;
        ears.prepare (rate);
        const int n = 24000;
        const auto tone = zuvtest::sine (bandCentre (band), rate, n, 0.1f); // -20 dB
        for (int pos = 0; pos < n; pos += 32)
        {
            ears.endTick();
            ears.run (tone.data() + pos, nullptr, 32);
        }
        ears.endTick();
        EXPECT_NEAR (ears.levels()[band], -20.0, 0.5) << "band " << band;
        for (int away : { -2, 2 })
            EXPECT_LT (ears.levels()[band + away], -20.0 - 25.0) << "band " << band << ", " << away << " away";
    }
}

TEST (FocusModel, ItCutsWhereTheKeyPlaysAndLetsGoAsSoonAsItStops)
{
    // A 1 kHz key for half a second, then silence; the track plays 1 kHz and 100 Hz.
    const int n = 48000;
    auto key = zuvtest::sine (1000.0, rate, n, 0.3f);
    std::fill (key.begin() + n / 2, key.end(), 0.0f);
    const auto same = runKeyed (key, 1000.0);
    EXPECT_LT (cutDbOver (same, 4800, n / 2), -15.0) << "where the key plays";
    EXPECT_GT (cutDbOver (same, n / 2 + 4800, n), -0.1) << "from 100 ms after the key stopped";
    const auto apart = runKeyed (key, 100.0);
    EXPECT_GT (cutDbOver (apart, 4800, n / 2), -0.1) << "where the key has nothing";
}

TEST (FocusModel, AKeysFaintRumbleCutsNothing)
{
    const int n = 48000;
    const auto faint = zuvtest::sine (60.0, rate, n, 0.0002f); // -74 dBFS
    EXPECT_GT (cutDbOver (runKeyed (faint, 60.0, 1.0f), 4800, n), -0.05);
    const auto heard = zuvtest::sine (60.0, rate, n, 0.01f); // -40 dBFS
    EXPECT_LT (cutDbOver (runKeyed (heard, 60.0, 1.0f), 4800, n), -20.0);
}
