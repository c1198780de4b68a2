#pragma once

#include <vector>

namespace zo::plugins::zuv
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

private:
    int n;
    std::vector<int> swaps;                  // index pairs for the bit-reversal permutation
    std::vector<float> twiddleRe, twiddleIm; // stage with half-length h starts at h - 1
};
} // namespace zo::plugins::zuv
