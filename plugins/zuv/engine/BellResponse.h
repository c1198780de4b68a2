#pragma once

#include <algorithm>
#include <cmath>
#include <complex>

#include "plugins/zuv/engine/dsp/Units.h"

namespace zo::plugins::zuv::engine
{
// The analogue prototype of one shape-engine bell, H(s) = 1 + (A² - 1) k s / (s² + k s + 1)
// with A = 10^(dB/40) and k = 1/(Q A). The shape engine's interaction table is
// built from it and the spectrum view draws with it, so a drawn cut matches
// what the bells do.
struct BellPrototype
{
    BellPrototype (double gainDb, double q) noexcept : A (dsp::bellAmplitude (gainDb)), k (1.0 / (q * A)), m (A * A - 1.0) { }

    // Response in dB at the prewarped ratio omega = tan(pi fc / sr) / tan(pi f / sr)
    // between the bell's centre fc and the frequency f looked at. The bell is
    // symmetric in log frequency, so the ratio may be taken either way round.
    double responseDb (double omega) const noexcept
    {
        const std::complex<double> s (0.0, omega);
        const auto H = 1.0 + m * k * s / (s * s + k * s + 1.0);
        return 20.0 * std::log10 (std::max (std::abs (H), 1.0e-6));
    }

    double A, k, m;
};
} // namespace zo::plugins::zuv::engine
