#pragma once

#include <vector>

namespace zo::plugins::zuv::engine
{
// In-place forward complex FFT on split real and imaginary arrays, radix 2
// (four butterflies at a time, eight with AVX),
// with per-stage twiddle tables so the butterflies of a stage run over
// contiguous memory and vectorise. Tables are built at construction; the
// transform itself allocates nothing, locks nothing and takes no library calls.
class Fft
{
public:
    explicit Fft (int order);

    int size() const noexcept { return n; }

    // X[k] = sum x[t] e^(-2 pi i k t / n), output in natural order.
    void forward (float* re, float* im) const noexcept;

    // The same transform from one pair of arrays into another, bit for bit:
    // the input's bit-reversed reading and the first two stages are one pass
    // over it, four butterflies at a time, instead of a pass of swaps and a
    // pass of single butterflies.
    void forward (const float* inRe, const float* inIm, float* re, float* im) const noexcept;

private:
    void laterStages (float* re, float* im, int firstHalf) const noexcept;

    int n;
    std::vector<int> swaps;                  // index pairs for the bit-reversal permutation
    std::vector<int> quarterReversed;        // a's bits reversed, for a below n / 4
    std::vector<float> twiddleRe, twiddleIm; // stage with half-length h starts at h - 1
};
} // namespace zo::plugins::zuv::engine
