#pragma once

#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/engine/dsp/DoublePair.h"
#include "plugins/zuv/engine/dsp/TickClock.h"

namespace zo::plugins::zuv::engine
{
// The level engine's cut: per channel a cascade of 32 band-passes, each
// taking from the signal G times what it passes of it, where G is that band's
// cut gain (0: nothing, 1: the band removed). Both channels, left/right or
// mid/side, run side by side as one SIMD pair; bands that get no gain and
// rest at zero are skipped.
class LevelCascade
{
public:
    // Zeroes every filter state.
    void clear() noexcept;
    // The damping k = 1/Q that every band shares; set before tuning the bands.
    void setDamping (double bandK) noexcept { k = bandK; }
    // The filters of one band: a1, a2 and g of the shared filter step, for
    // the damping bandK just set. Inline: a retune runs it for every band and sample.
    void tune (int band, double a1, double a2, double g, double bandK) noexcept
    {
        const double perBand[numCoeffs] = { a1, a2, g, bandK * a2 };
        for (int n = 0; n < numCoeffs; ++n)
            pairOf (coeffs[n][band % halfBands], band)[0] = pairOf (coeffs[n][band % halfBands], band)[1] = perBand[n];
    }

    // Converts the filter states between left/right and mid/side, so the cut
    // carries on across a mode switch without a reset.
    void switchMode (bool midSide) noexcept;
    bool isMidSide() const noexcept { return midSide; }

    // The bands that must run in a sub-chunk: those with a gain peak above 0
    // and those still ringing. Returns how many were written to bands.
    int listActiveBands (const float* peak, int channels, int* bands) const noexcept;

    // Per sample t < n of a sub-chunk starting at tick position phase: the
    // gains of every band, times each channel's pan weight gliding from
    // weightFrom to weightTo across the tick, clipped to 1 and with tiny
    // gains set to exactly 0.
    void setGains (const float (*gains)[numBands], const float* weightFrom, const float* weightTo, int phase, int n,
                   int channels) noexcept;

    // Runs the cut over samples [offset, offset + n) in place; with apply
    // false the filters run but the channels are left as they are.
    void run (float* const* main, int channels, int offset, int n, bool apply, const int* bands, int numActive) noexcept;

    // True once every state has decayed below audibility (and far below).
    bool hasRungOut() const noexcept;

private:
    enum
    {
        coeffA1,
        coeffA2,
        coeffG,
        coeffKA2,
        numCoeffs
    };
    static constexpr int halfBands = numBands / 2;
    // Band b of the lower half and band b + 16 of the upper half share a
    // quad: lanes 0-1 hold the lower band's two channels, lanes 2-3 the upper
    // band's, so with every band running the two halves of both channels
    // fill one AVX register. pairOf gives a band's two lanes.
    template <typename T>
    static T* pairOf (T* quad, int band) noexcept
    {
        return quad + (band / halfBands) * 2;
    }

    // Sixteen quads kept as eight rows of two: quad q sits in row q % 8 from
    // lane 4 (q / 8) on, so a row holds bands q, q + 8, q + 16 and q + 24,
    // one of each of the skewed kernel's segments, in one AVX-512 register.
    template <typename T>
    struct QuadRowsOf
    {
        alignas (64) T rows[halfBands / 2][8] {};
        // Keeps the arrays of rows from lying a multiple of 512 bytes apart,
        // where a quad's loads from each of them would meet in one L1 bank.
        T spacing[64 / sizeof (T)] {};
        T* operator[] (int q) noexcept { return rows[q % (halfBands / 2)] + 4 * (q / (halfBands / 2)); }
        const T* operator[] (int q) const noexcept { return rows[q % (halfBands / 2)] + 4 * (q / (halfBands / 2)); }
    };
    using QuadRows = QuadRowsOf<double>;

    void stepQuads (dsp::DoublePair& lower, dsp::DoublePair& upper, int t) noexcept;
    void setGainsWide (const float (*gains)[numBands], const float* weights0, const float* weights1, int n) noexcept;
    void setGains512 (const float (*gains)[numBands], const float* weights0, const float* weights1, int n) noexcept;
    void runSkewed (const double (*in)[2], double (*out)[2], int n, const double* firstLower, double* lastLower) noexcept;

    // Per band a1, a2, g and k * a2, each for the two channels.
    QuadRows coeffs[numCoeffs] {};
    double k = 0.0;
    // Filter states per band, the two channels side by side.
    QuadRows s1 {}, s2 {};
    // The clipped gains of a sub-chunk per sample, band and channel. Kept as
    // floats, as the detectors form them: half the stores of doubles, and
    // each kernel widens them exactly where it reads them.
    QuadRowsOf<float> pairGains[dsp::tickLength] {};
    bool midSide = false;
};
} // namespace zo::plugins::zuv::engine
