// The shape engine's renders held to a reference made once, from the engine
// as it was before its arithmetic was allowed to change (single precision,
// new kernels): on every kernel set the difference must stay at or below
// -80 dBFS at its peak and -100 dBFS in RMS, far under anything audible.
// ZUV_WRITE_SHAPE_REFERENCE=1 writes the reference files anew instead.
#include "ReferenceFixtures.h"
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
using namespace zuvtest::reference;

std::string fixtureFile (const zuvtest::shape::Case& c)
{
    return zuvtest::reference::fixtureFile ("shape-reference", c.slug);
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
            const auto d = differenceOf (audio, reference);
            std::printf ("shape reference %-40s %-8s peak %7.1f dBFS, rms %7.1f dBFS\n", c.name, s.name, d.peakDb, d.rmsDb);
            EXPECT_LE (d.peakDb, -80.0) << c.name << ", " << s.name;
            EXPECT_LE (d.rmsDb, -100.0) << c.name << ", " << s.name;
        }
    }
}
