#pragma once

#include <array>

#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/engine/BellResponse.h"
#include "plugins/zuv/engine/DisplayFrame.h"

namespace zo::plugins::zuv::engine
{
// The cut a display frame describes at any frequency, as the engine's own
// filters make it: the shape engine's bells, the level engine's band
// subtractions between its cuts (the focus engine cuts with the shape
// engine's bells). For the display, which draws the curve
// between the bands without knowing how either engine builds it.
class CutResponse
{
public:
    explicit CutResponse (const DisplayFrame& frame) noexcept;
    float at (double hz) const noexcept;

private:
    struct Band
    {
        double tanCentre = 1.0;
        BellPrototype bell { 0.0, 1.0 }; // shape engine
        double a2 = 1.0;                 // level engine: squared gain left at the centre
    };

    std::array<Band, numBands> bands {};
    int count = 0;
    Engine engine = Engine::shape;
    double sampleRate = 48000.0, q = 1.0;
};
} // namespace zo::plugins::zuv::engine
