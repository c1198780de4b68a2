#pragma once

#include "plugins/zuv/engine/Engine.h"

namespace zo::plugins::zuv
{
// The parameter values for one block, as the engine reads them.
struct BlockParams
{
    float amount = 0.0f;  // 0..1
    float lowCut = 0.0f;  // Hz
    float highCut = 0.0f; // Hz
    bool freeze = false;
    float attack = 10.0f; // ms, of the active engine
    float release = 150.0f;
    bool midSide = false;  // false: left/right
    float pan = 0.0f;      // -1..1
    bool audition = false; // the output is the sidechain as the engine hears it
    float smooth = 0.3f;   // 0..1
    Engine engine = Engine::shape;
    bool delta = false; // the output is what the cut removes (input - output)
};
} // namespace zo::plugins::zuv
