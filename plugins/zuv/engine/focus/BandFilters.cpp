#include "plugins/zuv/engine/focus/BandFilters.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace zo::plugins::zuv::engine::bandFilters
{
namespace
{
using Complex = std::complex<double>;

// The two roots the low-pass-to-band-pass mapping s -> (s^2 + w0^2) / (s B)
// gives a prototype root r: s^2 - r B s + w0^2 = 0.
std::array<Complex, 2> mapToBand (Complex r, double w0, double bandwidth) noexcept
{
    const Complex rb = r * bandwidth;
    const Complex root = std::sqrt (rb * rb - 4.0 * w0 * w0);
    return { 0.5 * (rb + root), 0.5 * (rb - root) };
}

// The section with the poles p, conj(p) (and the zeros z, conj(z)).
Section sectionOf (Complex pole) noexcept
{
    Section s;
    s.g = std::abs (pole);
    s.k = -2.0 * pole.real() / s.g;
    return s;
}
} // namespace

std::array<Section, bellSections> bandBell (double warpedLow, double warpedHigh, double gainDb) noexcept
{
    std::array<Section, bellSections> out {};
    const double w0 = std::sqrt (warpedLow * warpedHigh), bandwidth = warpedHigh - warpedLow;
    const double db = std::clamp (gainDb, -90.0, 0.0);
    // Butterworth shelf of order 2: poles G^(-1/4) e^(j 3pi/4), zeros G^(1/4) e^(j 3pi/4).
    const double quarter = std::pow (10.0, db / 80.0); // G^(1/4)
    const Complex direction = std::polar (1.0, 0.75 * 3.14159265358979323846);
    const auto poles = mapToBand (direction / quarter, w0, bandwidth);
    const auto zeros = mapToBand (direction * quarter, w0, bandwidth);
    for (int i = 0; i < bellSections; ++i)
    {
        Section s = sectionOf (poles[(size_t) i]);
        if (db < 0.0)
        {
            const Complex z = zeros[(size_t) i];
            // y = hp + (-2 Re z / g) bp + (|z|^2 / g^2) lp, with hp = x - k bp - lp.
            s.bandMix = -2.0 * z.real() / s.g - s.k;
            s.lowMix = std::norm (z) / (s.g * s.g) - 1.0;
        }
        out[(size_t) i] = s;
    }
    return out;
}

double bandBellResponseDb (double warpedLow, double warpedHigh, double gainDb, double warped) noexcept
{
    const double db = std::clamp (gainDb, -90.0, 0.0);
    if (db == 0.0 || ! (warped > 0.0))
        return 0.0;
    const double w0squared = warpedLow * warpedHigh, bandwidth = warpedHigh - warpedLow;
    const double x = (warped * warped - w0squared) / (warped * bandwidth);
    const double x4 = x * x * x * x;
    const double g = std::pow (10.0, db / 20.0);
    return 10.0 * std::log10 ((g * g + g * x4) / (1.0 + g * x4));
}

BandPass bandPass (double warpedLow, double warpedHigh) noexcept
{
    BandPass out;
    const double w0 = std::sqrt (warpedLow * warpedHigh), bandwidth = warpedHigh - warpedLow;
    // Butterworth low-pass of order 3: the poles e^(j 2pi/3), its conjugate, and -1.
    const auto pair = mapToBand (std::polar (1.0, 2.0 / 3.0 * 3.14159265358979323846), w0, bandwidth);
    const Complex poles[detectorSections] = {
        pair[0], pair[1], Complex (-0.5 * bandwidth, std::sqrt (std::max (0.0, w0 * w0 - 0.25 * bandwidth * bandwidth)))
    };
    for (int i = 0; i < detectorSections; ++i)
    {
        out.sections[(size_t) i] = sectionOf (poles[i]);
        // B s / (s^2 + k g s + g^2) is (B / g) times the section's band-pass output.
        out.gain[(size_t) i] = bandwidth / out.sections[(size_t) i].g;
    }
    return out;
}
} // namespace zo::plugins::zuv::engine::bandFilters
