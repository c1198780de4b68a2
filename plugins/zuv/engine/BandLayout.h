#pragma once

#include <cmath>

namespace zo::plugins::zuv
{
// 32 bands spaced logarithmically from 20 Hz to 20 kHz. The analysis, the
// shape engine, the display frame and the spectrum view all index them alike.
inline constexpr int numBands = 32;

// Centre of band i: 20 * 1000^((i + 0.5) / 32) Hz.
inline double bandCentre (int band) noexcept
{
    return 20.0 * std::pow (1000.0, (band + 0.5) / numBands);
}

// Band that a frequency in [20, 20000) Hz falls into, or -1.
inline int bandOfFrequency (float hz) noexcept
{
    if (! (hz >= 20.0f) || hz >= 20000.0f)
        return -1;
    const int band = (int) std::floor (32.0f * std::log (hz / 20.0f) / std::log (1000.0f));
    return band < 0 ? 0 : (band > numBands - 1 ? numBands - 1 : band);
}
} // namespace zo::plugins::zuv
