#pragma once

#include <array>

// The focus engine's detector bands: a sixth-order Butterworth band-pass
// between two frequencies (-3 dB at the edges, 0 dB at their geometric
// centre), designed in the prewarped analogue domain (w = tan(pi f / rate))
// as three trapezoidal state-variable sections, which stay exact down to
// 20 Hz in single precision.
namespace zo::plugins::zuv::engine::bandPassDesign
{
// One section: its pole frequency g (warped) and damping k; the band-pass
// output of the section is scaled by gain.
struct Section
{
    double g = 1.0, k = 1.4142135623730951, gain = 0.0;
};

inline constexpr int sections = 3;
std::array<Section, sections> bandPass (double warpedLow, double warpedHigh) noexcept;
} // namespace zo::plugins::zuv::engine::bandPassDesign
