#include "plugins/zuv/engine/Fft.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>

#include "support/Signals.h"

TEST (Fft, MatchesADirectTransform)
{
    for (int order : { 1, 3, 11 })
    {
        const int n = 1 << order;
        zuvtest::TestRandom random (order);
        std::vector<float> re ((size_t) n), im ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            re[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
            im[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
        }
        const auto inRe = re, inIm = im;
        zo::plugins::zuv::Fft (order).forward (re.data(), im.data());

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
