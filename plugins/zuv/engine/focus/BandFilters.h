#pragma once

#include <array>

// The focus engine's filters, designed in the prewarped analogue domain
// (w = tan(pi f / rate)) and run as trapezoidal state-variable sections, which
// stay exact at 20 Hz in single precision and take new coefficients every
// tick without a click.
namespace zo::plugins::zuv::engine::bandFilters
{
// One section as a state-variable filter: its pole frequency g (warped), its
// damping k, and the mix y = x + bandMix * bp + lowMix * lp that gives the
// section's zeros (both 0: the section passes its input unchanged).
struct Section
{
    double g = 1.0, k = 1.4142135623730951;
    double bandMix = 0.0, lowMix = 0.0;
};

// A band bell: the cut between two frequencies (their warped values) by
// gainDb (<= 0), flat across the band and falling off at 24 dB per octave of
// the band-pass mapping outside it. A fourth-order Butterworth shelf mapped
// onto the band: it reaches half its cut in dB at the band's edges, is 0 dB at
// DC and at Nyquist, and two sections make it.
inline constexpr int bellSections = 2;
std::array<Section, bellSections> bandBell (double warpedLow, double warpedHigh, double gainDb) noexcept;

// The bell's response in dB at warped frequency w, in closed form:
// |H|^2 = (G^2 + G X^4) / (1 + G X^4) with X = (w^2 - w0^2) / (w B).
double bandBellResponseDb (double warpedLow, double warpedHigh, double gainDb, double warped) noexcept;

// A detector band: a sixth-order Butterworth band-pass between two warped
// frequencies (-3 dB at the edges, 0 dB at their geometric centre), as three
// band-pass sections; the band-pass output of section i is scaled by gain[i].
inline constexpr int detectorSections = 3;
struct BandPass
{
    std::array<Section, detectorSections> sections {};
    std::array<double, detectorSections> gain {};
};
BandPass bandPass (double warpedLow, double warpedHigh) noexcept;
} // namespace zo::plugins::zuv::engine::bandFilters
