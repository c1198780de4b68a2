#pragma once

#include <vector>

#include "plugins/zuv/engine/CutEngine.h"

namespace zuvtest
{
// Runs a CutEngine over whole signals in host-sized blocks.
struct EngineDriver
{
    explicit EngineDriver (double rate = 48000.0, int block = 512) : sampleRate (rate), blockSize (block)
    {
        params.amount = 1.0f;
        params.lowCut = 20.0f;
        params.highCut = 20000.0f;
        params.smooth = 0.0f;
        engine.prepare (rate, block);
    }

    // main is processed in place; sidechain channels may be empty (no sidechain bus).
    // Kept out of line: inlined into a test with one channel, GCC 12 warns
    // about the second channel the loop never reaches.
    [[gnu::noinline]] void run (std::vector<std::vector<float>>& main, const std::vector<std::vector<float>>& sidechain)
    {
        const int total = (int) main[0].size();
        for (int pos = 0; pos < total; pos += blockSize)
        {
            const int n = std::min (blockSize, total - pos);
            float* m[2] = { nullptr, nullptr };
            for (size_t c = 0; c < main.size() && c < 2; ++c)
                m[c] = main[c].data() + pos;
            const float* s[2] = { nullptr, nullptr };
            for (size_t c = 0; c < sidechain.size() && c < 2; ++c)
                s[c] = sidechain[c].data() + pos;
            engine.setParameters (params);
            engine.process (m, (int) main.size(), sidechain.empty() ? nullptr : s, (int) sidechain.size(), n);
        }
    }

    double sampleRate;
    int blockSize;
    zo::plugins::zuv::engine::BlockParams params;
    zo::plugins::zuv::engine::CutEngine engine;
};
} // namespace zuvtest
