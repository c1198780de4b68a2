// The level bank's detectors have a kernel of their own per set; their float
// arithmetic has no fused multiply-add in any of them, so every set must give
// the baseline's envelopes and gains bit for bit, and the cut what the cascade
// kernels allow. Long renders through everything the bank meets: chunks of
// every length, edges that glide (one sample per sub-chunk), freeze held and
// let go, a curve loaded and glided to, depth and pan on the move, digital
// silence long enough to set the detectors to rest, and samples at and past
// the limits of what the engine takes.
#include "plugins/zuv/engine/level/LevelBank.h"
#include "plugins/zuv/engine/dsp/CpuFeatures.h"
#include "support/KernelSets.h"
#include "support/Signals.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace dsp = zo::plugins::zuv::engine::dsp;
using zo::plugins::zuv::engine::BlockParams;
using zo::plugins::zuv::engine::LevelBank;
using zo::plugins::zuv::engine::numBands;

namespace
{
struct Case
{
    const char* name;
    int mainChannels, detectorChannels, midSide;
    std::vector<int> chunks; // lengths cycled through
    bool extremes;           // detector samples at and past the limits, everything at its fastest
};

const Case cases[] = {
    { "stereo, whole ticks", 2, 2, 0, { 32 }, false },
    { "stereo, odd chunks", 2, 2, 0, { 7, 25, 3, 1, 31, 2, 5, 4, 13 }, false },
    { "mid/side, single samples", 2, 2, 1, { 1 }, false },
    { "mid/side, host blocks", 2, 1, 1, { 480, 333, 64 }, false },
    { "mono track, mono detector", 1, 1, 0, { 17, 32, 9 }, false },
    { "mono track, stereo detector", 1, 2, 0, { 512 }, false },
    { "extremes, stereo", 2, 2, 0, { 7, 25, 3, 1, 31, 2, 5, 4, 13 }, true },
    { "extremes, mid/side", 2, 1, 1, { 32, 1, 6 }, true },
};

constexpr int length = 120000;
constexpr int silenceFrom = 30000, silenceTo = 90000;

struct Render
{
    std::vector<float> audio;    // the track's channels one after the other
    std::vector<float> detected; // per chunk: the smoothed envelopes, the display and the depth
    bool rested = false;         // every envelope was set to rest at some point
};

Render render (const Case& c)
{
    std::vector<float> d[2] = { zuvtest::noise (length, 0.3f, 31), zuvtest::noise (length, 0.2f, 32) };
    const auto tone = zuvtest::sine (190.0, 48000.0, length, 0.5f);
    for (int t = 0; t < length; ++t)
    {
        const bool silent = t >= silenceFrom && t < silenceTo;
        for (auto& channel : d)
            channel[(size_t) t] = silent ? 0.0f : channel[(size_t) t] + tone[(size_t) t] * (float) ((t % 7000) < 2000);
    }
    if (c.extremes)
    {
        // Past 1e30 (and NaN, infinities) the detectors hear silence; up to it they run.
        const float limits[] = { 1.0e30f,
                                 -1.0e30f,
                                 3.0e29f,
                                 std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 1.1e30f,
                                 1.0e-40f,
                                 -1.0e-42f,
                                 std::numeric_limits<float>::denorm_min() };
        int next = 0;
        for (int t = 501; t < length; t += 1733, ++next)
            if (t < silenceFrom || t >= silenceTo)
                d[next % 2][(size_t) t] = limits[(size_t) next % std::size (limits)];
    }
    std::vector<float> main[2] = { zuvtest::noise (length, 0.25f, 33), zuvtest::noise (length, 0.25f, 34) };

    LevelBank bank;
    bank.prepare (48000.0);
    BlockParams p;
    p.amount = c.extremes ? 1.0f : 0.7f;
    p.lowCut = 20.0f;
    p.highCut = 20000.0f;
    p.attack = c.extremes ? 0.0f : 3.0f;
    p.release = c.extremes ? 0.0f : 10.0f;
    p.midSide = c.midSide;
    p.pan = 0.3f;
    bank.setParameters (p, true);
    bank.settle();

    Render out;
    const float held[numBands] = { -20.0f, -3.0f, 0.0f, -60.0f, -131.0f, -90.0f, -7.5f, -40.0f };
    int offset = 0, chunk = 0;
    while (offset < length)
    {
        const int n = std::min (c.chunks[(size_t) chunk % c.chunks.size()], length - offset);
        // What changes on the way, at the first chunk past each moment.
        auto at = [&] (int moment) { return offset <= moment && moment < offset + n; };
        if (at (6000))
            p.amount = 0.35f;
        if (at (10000))
        {
            p.lowCut = 300.0f;
            p.highCut = 9000.0f;
        }
        if (at (14000))
            p.pan = -0.8f;
        bank.setParameters (p, true);
        if (at (20000))
            bank.setFreeze (true);
        if (at (26000))
            bank.releaseFreeze();
        if (at (95000))
        {
            bank.applyCurve (held);
            bank.setFreeze (true);
        }
        if (at (110000))
            bank.releaseFreeze();

        float* io[2] = { main[0].data() + offset, main[1].data() + offset };
        bank.process (d[0].data() + offset, c.detectorChannels > 1 ? d[1].data() + offset : nullptr, io, c.mainChannels, n,
                      chunk % 7 != 6);
        const float* envelopes = bank.smoothedEnvelopes();
        out.detected.insert (out.detected.end(), envelopes, envelopes + numBands);
        out.detected.insert (out.detected.end(), bank.displayCut(), bank.displayCut() + numBands);
        out.detected.push_back (bank.currentDepth());
        out.rested = out.rested || std::all_of (envelopes, envelopes + numBands, [] (float e) { return e == 0.0f; });
        offset += n;
        ++chunk;
    }
    out.audio = main[0];
    if (c.mainChannels > 1)
        out.audio.insert (out.audio.end(), main[1].begin(), main[1].end());
    return out;
}
} // namespace

TEST (LevelBankKernels, DetectorsGiveTheBaselinesEnvelopesAndGainsOnEverySet)
{
    // The set a render ran with, by the widest kernels it allowed.
    auto setInUse = [] {
        return dsp::hasAvx512() ? "AVX-512" : dsp::hasFma() ? "AVX with FMA" : dsp::hasAvx() ? "AVX" : "baseline";
    };
    for (const auto& c : cases)
    {
        const auto reference = zuvtest::renderWith (dsp::KernelSet::baseline, [&] { return render (c); });
        EXPECT_TRUE (reference.rested) << c.name << ": the silence sets the detectors to rest";
        // Each set renders once: its cut is held to the cascades' rule, its detectors to the baseline's bits.
        zuvtest::expectEveryKernelSetMatches (
            reference.audio,
            [&] {
                const auto r = render (c);
                zuvtest::expectSameBits (r.detected, reference.detected, std::string (c.name) + ", detectors", setInUse());
                return r.audio;
            },
            std::string (c.name) + ", cut");
    }
}
