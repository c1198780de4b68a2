// The shape engine's renders held to a reference made once, from the engine
// as it was before its arithmetic was allowed to change (single precision,
// new kernels): on every kernel set the difference must stay at or below
// -80 dBFS at its peak and -100 dBFS in RMS, far under anything audible.
// ZUV_WRITE_SHAPE_REFERENCE=1 writes the reference files anew instead.
#include "ShapeRenders.h"
#include "support/KernelSets.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
// 24-bit little-endian integers at 2^22 per unit (so +-2 fits): a step of
// -132 dBFS, far below the limits held.
constexpr double fixtureScale = 4194304.0;

std::string fixtureFile (const zuvtest::shape::Case& c)
{
    return std::string (ZUV_ENGINE_FIXTURES) + "/shape-reference/" + c.slug + ".s24";
}

bool writeFixture (const std::string& path, const std::vector<float>& audio)
{
    std::string bytes;
    bytes.reserve (audio.size() * 3);
    for (float x : audio)
    {
        const auto v = (std::int32_t) std::lround (std::clamp ((double) x, -2.0, 2.0 - 1.0 / fixtureScale) * fixtureScale);
        for (int i = 0; i < 3; ++i)
            bytes.push_back ((char) ((std::uint32_t) v >> (8 * i)));
    }
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (bytes.data(), (std::streamsize) bytes.size());
    return (bool) out;
}

std::vector<float> readFixture (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    std::vector<float> audio (bytes.size() / 3);
    for (size_t i = 0; i < audio.size(); ++i)
    {
        // Sign-extended from the third byte.
        const std::uint32_t u = bytes[3 * i] | (bytes[3 * i + 1] << 8) | ((std::uint32_t) bytes[3 * i + 2] << 16);
        const auto v = (std::int32_t) (u << 8) >> 8;
        audio[i] = (float) (v / fixtureScale);
    }
    return audio;
}

double dbfs (double x)
{
    return 20.0 * std::log10 (std::max (x, 1.0e-20));
}
} // namespace

TEST (ShapeReference, EveryRenderStaysWithinAudibleNothingOfTheReference)
{
    using zo::plugins::zuv::engine::dsp::KernelSet;
    if (std::getenv ("ZUV_WRITE_SHAPE_REFERENCE") != nullptr)
    {
        for (const auto& c : zuvtest::shape::cases)
            ASSERT_TRUE (writeFixture (fixtureFile (c), zuvtest::shape::render (c).audio)) << fixtureFile (c);
        GTEST_SKIP() << "the reference renders were written anew";
    }

    struct Set
    {
        KernelSet set;
        const char* name;
        bool available;
    };
    namespace dsp = zo::plugins::zuv::engine::dsp;
    const Set sets[] = { { KernelSet::baseline, "baseline", true },
                         { KernelSet::wide, "avx", dsp::hasAvx() },
                         { KernelSet::fused, "fused", dsp::hasFma() },
                         { KernelSet::fused512, "avx512", dsp::hasAvx512() } };
    for (const auto& c : zuvtest::shape::cases)
    {
        const auto reference = readFixture (fixtureFile (c));
        for (const auto& s : sets)
        {
            if (! s.available)
                continue;
            const auto audio = zuvtest::renderWith (s.set, [&] { return zuvtest::shape::render (c).audio; });
            ASSERT_EQ (audio.size(), reference.size()) << c.name << ": " << fixtureFile (c);
            double peak = 0.0, energy = 0.0;
            for (size_t i = 0; i < audio.size(); ++i)
            {
                const double d = (double) audio[i] - (double) reference[i];
                peak = std::max (peak, std::abs (d));
                energy += d * d;
            }
            const double rms = std::sqrt (energy / (double) audio.size());
            std::printf ("shape reference %-40s %-8s peak %7.1f dBFS, rms %7.1f dBFS\n", c.name, s.name, dbfs (peak), dbfs (rms));
            EXPECT_LE (dbfs (peak), -80.0) << c.name << ", " << s.name;
            EXPECT_LE (dbfs (rms), -100.0) << c.name << ", " << s.name;
        }
    }
}
