#include "plugins/zuv/engine/focus/BandPassDesign.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "plugins/zuv/engine/dsp/Units.h"

namespace zo::plugins::zuv::engine::bandPassDesign
{
namespace
{
using Complex = std::complex<double>;

// The section with the poles p and conj(p), its numerator B s: B / g times
// its own band-pass output.
Section sectionOf (Complex pole, double bandwidth) noexcept
{
    Section s;
    s.g = std::abs (pole);
    s.k = -2.0 * pole.real() / s.g;
    s.gain = bandwidth / s.g;
    return s;
}
} // namespace

std::array<Section, sections> bandPass (double warpedLow, double warpedHigh) noexcept
{
    const double w0 = std::sqrt (warpedLow * warpedHigh), bandwidth = warpedHigh - warpedLow;
    // The low-pass prototype's poles e^(j 2pi/3), its conjugate and -1, each
    // mapped by s -> (s^2 + w0^2) / (s B): a root r gives s^2 - r B s + w0^2 = 0.
    const Complex rb = std::polar (1.0, 2.0 / 3.0 * dsp::pi) * bandwidth;
    const Complex root = std::sqrt (rb * rb - 4.0 * w0 * w0);
    const Complex fromReal (-0.5 * bandwidth, std::sqrt (std::max (0.0, w0 * w0 - 0.25 * bandwidth * bandwidth)));
    return { sectionOf (0.5 * (rb + root), bandwidth), sectionOf (0.5 * (rb - root), bandwidth),
             sectionOf (fromReal, bandwidth) };
}
} // namespace zo::plugins::zuv::engine::bandPassDesign
