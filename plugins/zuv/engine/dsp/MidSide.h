#pragma once

#include "plugins/zuv/engine/dsp/DoublePair.h"

// Left/right to mid/side and back, for the cut cascades that work on either.
namespace zo::plugins::zuv::engine::dsp
{
// mid = (l + r) / 2, side = (l - r) / 2, as one pair.
inline DoublePair toMidSide (double left, double right) noexcept
{
    return DoublePair (0.5 * (left + right), 0.5 * (left - right));
}

// left = mid + side, right = mid - side.
inline void fromMidSide (double mid, double side, double& left, double& right) noexcept
{
    left = mid + side;
    right = mid - side;
}
} // namespace zo::plugins::zuv::engine::dsp
