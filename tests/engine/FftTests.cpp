#include "plugins/zuv/engine/Fft.h"
#include "plugins/zuv/engine/dsp/CpuFeatures.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <utility>
#include <vector>

#include "support/Signals.h"

namespace
{
// n complex samples, real and imaginary parts uniform in [-1, 1).
std::pair<std::vector<float>, std::vector<float>> randomSignal (int n, int seed)
{
    zuvtest::TestRandom random (seed);
    std::vector<float> re ((size_t) n), im ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        re[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
        im[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
    }
    return { re, im };
}
} // namespace

TEST (Fft, MatchesADirectTransform)
{
    for (int order : { 1, 3, 11 })
    {
        const int n = 1 << order;
        auto [re, im] = randomSignal (n, order);
        const auto inRe = re, inIm = im;
        zo::plugins::zuv::engine::Fft (order).forward (re.data(), im.data());

        for (int k : { 0, 1, n / 2 - 1, n / 2, n - 1 })
        {
            if (k < 0 || k >= n)
                continue;
            std::complex<double> sum;
            for (int t = 0; t < n; ++t)
                sum += std::complex<double> (inRe[(size_t) t], inIm[(size_t) t])
                    * std::polar (1.0, -2.0 * std::numbers::pi * k * t / n);
            EXPECT_NEAR (re[(size_t) k], sum.real(), 2e-3 * std::sqrt (n)) << "order " << order << " bin " << k;
            EXPECT_NEAR (im[(size_t) k], sum.imag(), 2e-3 * std::sqrt (n)) << "order " << order << " bin " << k;
        }
    }
}

// The AVX butterflies must give the baseline transform bit for bit, at every
// size from the one where they first apply up to the largest the analysis uses.
TEST (Fft, WideButterfliesMatchTheBaselineBitForBit)
{
    if (! zo::plugins::zuv::engine::dsp::hasAvx())
        GTEST_SKIP() << "this CPU has no AVX: only the baseline kernels run";
    for (int order = 2; order <= 13; ++order)
    {
        const int n = 1 << order;
        auto [re, im] = randomSignal (n, order + 100);
        auto baseRe = re, baseIm = im;
        const zo::plugins::zuv::engine::Fft fft (order);
        zo::plugins::zuv::engine::dsp::limitKernels (zo::plugins::zuv::engine::dsp::KernelSet::baseline);
        fft.forward (baseRe.data(), baseIm.data());
        zo::plugins::zuv::engine::dsp::limitKernels (zo::plugins::zuv::engine::dsp::allKernels);
        fft.forward (re.data(), im.data());
        EXPECT_EQ (re, baseRe) << "order " << order;
        EXPECT_EQ (im, baseIm) << "order " << order;
    }
}

// The out-of-place transform (reordering and first stages in one pass) must
// give the in-place one bit for bit, at every size, and leave its input alone.
TEST (Fft, TheOutOfPlaceTransformGivesTheInPlaceOneBitForBit)
{
    for (int order = 2; order <= 13; ++order)
    {
        const int n = 1 << order;
        auto [re, im] = randomSignal (n, order + 200);
        const auto inRe = re, inIm = im;
        std::vector<float> outRe ((size_t) n), outIm ((size_t) n);
        const zo::plugins::zuv::engine::Fft fft (order);
        fft.forward (inRe.data(), inIm.data(), outRe.data(), outIm.data());
        fft.forward (re.data(), im.data());
        EXPECT_EQ (outRe, re) << "order " << order;
        EXPECT_EQ (outIm, im) << "order " << order;
    }
}
