#pragma once

#include "plugins/zuv/engine/Engine.h"
#include "plugins/zuv/engine/EngineDefaults.h"

namespace zo::plugins::zuv::engine
{
// The parameter values for one block, as the engine reads them.
struct BlockParams
{
    float amount = 0.0f;  // 0..1
    float lowCut = 0.0f;  // Hz
    float highCut = 0.0f; // Hz
    bool freeze = false;
    // ms, of the active engine; before any block, the shape engine's defaults
    float attack = defaults::shapeAttackMs;
    float release = defaults::shapeReleaseMs;
    bool midSide = false;  // false: left/right
    float pan = 0.0f;      // -1..1
    bool audition = false; // the output is the sidechain as the engine hears it
    // 0..1
    float smooth = defaults::smoothPercent / 100.0f;
    Engine engine = Engine::shape;
    bool delta = false; // the output is what the cut removes (input - output)
};
} // namespace zo::plugins::zuv::engine
