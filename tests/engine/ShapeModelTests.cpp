// The shape engine's steady cut against its own model: a sine at every band's
// centre, through the whole engine with a curve frozen, must come out cut as
// the solved bells' analogue prototypes say (within 0.5 dB), left/right and
// mid/side alike; where bells can follow the curve, by the curve itself too
// (what the solver leaves between its table's whole-dB steps). A fault in a kernel's coefficients, states or lanes shows
// here as a band cut too much, too little or not at all.
#include "plugins/zuv/engine/BellResponse.h"
#include "plugins/zuv/engine/shape/BellCascade.h"
#include "support/EngineDriver.h"
#include "support/KernelSets.h"
#include "support/Signals.h"

#include <array>
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

using namespace zo::plugins::zuv::engine;

namespace
{
struct Curve
{
    const char* name;
    float (*at) (int band);
    // Whether bells of this width can follow it; where they can, the cut
    // must meet the curve itself too.
    bool followable;
};

const Curve curves[] = {
    { "hill", [] (int b) { return -25.0f * std::exp (-0.02f * (float) ((b - 16) * (b - 16))); }, true },
    { "plateau", [] (int b) { return b >= 8 && b <= 20 ? -12.0f : 0.0f; }, true },
    { "deep and shallow", [] (int b) { return b % 2 == 0 ? -28.0f : -3.0f; }, false },
    { "one band", [] (int b) { return b == 12 ? -18.0f : 0.0f; }, true },
};

struct Measured
{
    double cut;   // dB, through the whole engine
    double model; // dB, the solved bells' prototypes summed
};

// The gain of the whole engine at one band's centre, the curve frozen, and
// what the solved bells' analogue prototypes give there.
Measured measureBand (const Curve& curve, int band, bool midSide)
{
    const double rate = 48000.0;
    std::array<float, numBands> frozen {};
    for (int b = 0; b < numBands; ++b)
        frozen[(size_t) b] = curve.at (b);
    zuvtest::EngineDriver d (rate, 512);
    d.params.freeze = true;
    d.params.midSide = midSide;
    d.engine.setParameters (d.params);
    d.engine.applyFreezeCurve (frozen.data(), Engine::shape);
    const int n = 24000;
    const auto tone = zuvtest::sine (bandCentre (band), rate, n, 0.25f);
    // In mid/side the tone plays on the left only, so both mid and side carry it.
    std::vector<std::vector<float>> main { tone, midSide ? std::vector<float> ((size_t) n, 0.0f) : tone };
    d.run (main, { std::vector<float> ((size_t) n, 0.0f) });
    const int from = n / 2;
    Measured m {};
    m.cut = zuvtest::db (zuvtest::rms (main[0].data() + from, n - from) / zuvtest::rms (tone.data() + from, n - from));
    const float* solved = d.engine.shape().solvedGains();
    const double centre = dsp::svfWarp (bandCentre (band), rate);
    for (int j = 0; j < numBands; ++j)
        if (solved[j] != 0.0f)
            m.model +=
                BellPrototype (solved[j], (double) BellCascade::bellQ).responseDb (dsp::svfWarp (bandCentre (j), rate) / centre);
    return m;
}
} // namespace

TEST (ShapeModel, TheSteadyCutAtEveryBandIsWhatTheEngineAsks)
{
    for (bool midSide : { false, true })
        for (const auto& curve : curves)
        {
            double worst = 0.0, worstAsked = 0.0;
            for (int band = 0; band < numBands; ++band)
            {
                if (bandCentre (band) > 16000.0)
                    continue;
                const auto m = measureBand (curve, band, midSide);
                worst = std::max (worst, std::abs (m.cut - m.model));
                EXPECT_NEAR (m.cut, m.model, 0.5) << curve.name << (midSide ? ", M/S" : ", L/R") << ", band " << band;
                if (curve.at (band) == 0.0f)
                    continue;
                worstAsked = std::max (worstAsked, std::abs (m.cut - curve.at (band)));
                if (curve.followable)
                {
                    EXPECT_NEAR (m.cut, curve.at (band), 0.5) << curve.name << (midSide ? ", M/S" : ", L/R") << ", band " << band;
                }
            }
            std::printf ("shape model %-18s %s: worst band %.3f dB from the model, %.3f dB from the curve where it cuts\n",
                         curve.name, midSide ? "M/S" : "L/R", worst, worstAsked);
        }
}
