#pragma once

// Renders of the whole engine, on the shape cut or another, shared by the
// kernel-set hash test and the reference-render tests: settings that reach every path of the
// bell cascade and its control (left/right and mid/side, mono, block sizes
// from 1 to past a frame, pan, freeze, glides of amount and of the cut range,
// a mode switch while cutting, a sidechain that plays, rests in digital
// silence and plays again), and the demo's pad keyed by its kick and voice.
#include "plugins/zuv/engine/CutEngine.h"
#include "support/Signals.h"
#include "tools/demo/DemoAudio.h"

#include <algorithm>
#include <vector>

namespace zuvtest::shape
{
struct Case
{
    const char* name;
    const char* slug; // the reference render's file name
    int channels;
    int block;
    bool midSide;
    float pan;
    // Settings that move during the render.
    bool glideAmount, glideRange, freeze, switchMode;
    // The demo's pad and key in place of noise and a kick.
    bool demo = false;
};

inline const Case cases[] = {
    { "L/R, block 512", "lr-512", 2, 512, false, 0.0f, false, false, false, false },
    { "M/S, block 37, pan", "ms-37-pan", 2, 37, true, 0.3f, false, false, false, false },
    { "L/R, block 1", "lr-1", 2, 1, false, 0.0f, false, false, false, false },
    { "L/R, block 511, amount glides", "lr-511-amount", 2, 511, false, -0.4f, true, false, false, false },
    { "M/S, block 511, range glides", "ms-511-range", 2, 511, true, 0.0f, false, true, false, false },
    { "L/R, block 4097, freeze", "lr-4097-freeze", 2, 4097, false, 0.0f, false, false, true, false },
    { "M/S, block 37, freeze and range glides", "ms-37-freeze-range", 2, 37, true, 0.0f, true, true, true, false },
    { "mono, block 511", "mono-511", 1, 511, false, 0.0f, true, false, false, false },
    { "mode switch while cutting, block 64", "switch-64", 2, 64, false, 0.0f, false, false, false, true },
    { "the demo, block 512", "demo-512", 2, 512, false, 0.0f, false, false, false, false, true },
    { "the demo, M/S, block 300", "demo-ms-300", 2, 300, true, 0.0f, false, false, false, false, true },
};

struct Rendered
{
    std::vector<float> audio; // the track's channels one after the other
    std::vector<float> gains; // after every block: the shape engine's solved gains, the focus engine's shares
};

inline Rendered render (const Case& c, zo::plugins::zuv::engine::Engine cut = zo::plugins::zuv::engine::Engine::shape)
{
    const double rate = 48000.0;
    const int n = 72000;
    std::vector<std::vector<float>> main;
    std::vector<float> key0, key1;
    zo::plugins::zuv::engine::BlockParams p;
    p.amount = 0.8f;
    if (c.demo)
    {
        const auto pad = zuvdemo::chordPad (rate, n, 0.25f);
        main.assign ((size_t) c.channels, pad);
        key0 = key1 = zuvdemo::kickAndVoice (rate, n, 0.5f);
        p.amount = 0.7f;
    }
    else
    {
        main.push_back (zuvtest::noise (n, 0.3f, 3));
        if (c.channels == 2)
            main.push_back (zuvtest::noise (n, 0.3f, 4));
        key0 = zuvtest::sine (70.0, rate, n, 0.8f);
        key1 = zuvtest::sine (2500.0, rate, n, 0.3f);
        const auto hats = zuvtest::noise (n, 0.1f, 5);
        for (int t = 0; t < n; ++t)
        {
            // Plays, rests in digital silence for a quarter second, plays again.
            const bool resting = t >= 30000 && t < 42000;
            const float env = (float) ((t % 6000) < 1500);
            key0[(size_t) t] = resting ? 0.0f : key0[(size_t) t] * env + hats[(size_t) t];
            key1[(size_t) t] = resting ? 0.0f : key1[(size_t) t] * (1.0f - env) + hats[(size_t) t];
        }
    }

    Rendered out;
    zo::plugins::zuv::engine::CutEngine engine;
    engine.prepare (rate, c.block);
    p.engine = cut;
    if (cut == zo::plugins::zuv::engine::Engine::focus)
    {
        p.attack = zo::plugins::zuv::engine::defaults::focusAttackMs;
        p.release = zo::plugins::zuv::engine::defaults::focusReleaseMs;
    }
    p.lowCut = 20.0f;
    p.highCut = 20000.0f;
    p.midSide = c.midSide;
    p.pan = c.pan;
    for (int pos = 0; pos < n; pos += c.block)
    {
        const int count = std::min (c.block, n - pos);
        const double at = (double) pos / n;
        if (c.glideAmount)
            p.amount = (float) (at < 0.5 ? 0.2 + 1.6 * at : 1.0 - 1.2 * (at - 0.5));
        if (c.glideRange)
        {
            p.lowCut = (float) (20.0 + 400.0 * at);
            p.highCut = (float) (20000.0 - 15000.0 * at);
        }
        if (c.freeze)
            p.freeze = at > 0.3 && at < 0.7;
        if (c.switchMode)
            p.midSide = at > 0.35;
        float* m[2] = { main[0].data() + pos, c.channels == 2 ? main[1].data() + pos : nullptr };
        const float* s[2] = { key0.data() + pos, key1.data() + pos };
        engine.setParameters (p);
        engine.process (m, c.channels, s, 2, count);
        const float* solved =
            cut == zo::plugins::zuv::engine::Engine::focus ? engine.focus().shares() : engine.shape().solvedGains();
        out.gains.insert (out.gains.end(), solved, solved + zo::plugins::zuv::engine::numBands);
    }
    for (const auto& channel : main)
        out.audio.insert (out.audio.end(), channel.begin(), channel.end());
    return out;
}
} // namespace zuvtest::shape
