#pragma once

namespace zo::plugins::zuv
{
// The parameter values for one block, as the engine reads them.
struct BlockParams
{
    float amount = 0.0f;   // 0..1
    float lowCut = 0.0f;   // Hz
    float highCut = 0.0f;  // Hz
    int freeze = 0;
    float attack = 10.0f;  // ms, of the active engine
    float release = 150.0f;
    int midSide = 0;
    float pan = 0.0f;      // -1..1
    int audition = 0;
    float smooth = 0.3f;   // 0..1
    int levelEngine = 0;
    int delta = 0;         // 1: the output is what the cut removes (input - output)
};
} // namespace zo::plugins::zuv
