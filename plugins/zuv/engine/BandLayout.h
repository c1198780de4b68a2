#pragma once

#include <cmath>

namespace zo::plugins::zuv::engine
{
// 32 bands spaced logarithmically from 20 Hz to 20 kHz. The analysis, the
// shape engine, the display frame and the spectrum view all index them alike.
inline constexpr int numBands = 32;

// The frequency axis every part of ZUV shares: 20 Hz to 20 kHz (a ratio of
// 1000), logarithmic. A proportion runs from 0 at 20 Hz to 1 at 20 kHz.
inline constexpr double lowestFrequency = 20.0;
inline constexpr double highestFrequency = 20000.0;

inline double proportionOfFrequency (double hz) noexcept
{
    return std::log (hz / lowestFrequency) / std::log (highestFrequency / lowestFrequency);
}

inline double frequencyOfProportion (double proportion) noexcept
{
    return lowestFrequency * std::pow (highestFrequency / lowestFrequency, proportion);
}

// Centre of band i: 20 * 1000^((i + 0.5) / 32) Hz.
inline double bandCentre (int band) noexcept
{
    return frequencyOfProportion ((band + 0.5) / numBands);
}

// Where a frequency sits between the band centres: 0 at band 0's centre,
// 1 at band 1's, and so on (the inverse of bandCentre).
inline double bandPosition (double hz) noexcept
{
    return numBands * proportionOfFrequency (hz) - 0.5;
}

// Band that a frequency in [20, 20000) Hz falls into, or -1. In float, as the
// analysis assigns its bins (every constant here is exact in float).
inline int bandOfFrequency (float hz) noexcept
{
    constexpr float lowest = (float) lowestFrequency, highest = (float) highestFrequency;
    if (! (hz >= lowest) || hz >= highest)
        return -1;
    const int band = (int) std::floor ((float) numBands * std::log (hz / lowest) / std::log (highest / lowest));
    return band < 0 ? 0 : (band > numBands - 1 ? numBands - 1 : band);
}

// The bands whose centres lie within the cut lines: from the first centre at
// or above lowCut to the last at or below highCut (lowest = numBands and
// highest = -1 where there is none).
struct BandSpan
{
    int lowest = 0, highest = numBands - 1;
};

inline BandSpan bandsBetween (float lowCut, float highCut) noexcept
{
    BandSpan span { numBands, -1 };
    for (int i = 0; i < numBands; ++i)
        if (bandCentre (i) >= lowCut)
        {
            span.lowest = i;
            break;
        }
    for (int i = numBands - 1; i >= 0; --i)
        if (bandCentre (i) <= highCut)
        {
            span.highest = i;
            break;
        }
    return span;
}

// Filters are tuned no higher than 0.49 of the sample rate: above it the
// warped tangent runs away; bands beyond it are left out.
inline double highestTunedFrequency (double sampleRate) noexcept
{
    return 0.49 * sampleRate;
}
} // namespace zo::plugins::zuv::engine
