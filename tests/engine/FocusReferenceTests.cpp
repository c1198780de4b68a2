// The focus engine's renders held to a reference made once it had settled:
// the settings of the shape engine's renders (ShapeRenders.h) that reach the
// focus cut's paths (block sizes from 1 up, mid/side with pan, freeze with a
// gliding range, a mode switch while cutting, the demo) must stay within
// -80 dBFS at the peak and -100 dBFS in RMS of it, far under anything audible.
// ZUV_WRITE_FOCUS_REFERENCE=1 writes the reference files anew instead.
#include "ReferenceFixtures.h"
#include "ShapeRenders.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <gtest/gtest.h>

namespace
{
using namespace zuvtest::reference;

constexpr std::string_view heldCases[] = { "lr-512", "ms-37-pan", "lr-1", "ms-37-freeze-range", "switch-64", "demo-512" };

bool held (const zuvtest::shape::Case& c)
{
    for (auto slug : heldCases)
        if (slug == c.slug)
            return true;
    return false;
}
} // namespace

TEST (FocusReference, EveryRenderStaysWithinAudibleNothingOfTheReference)
{
    const auto focus = zo::plugins::zuv::engine::Engine::focus;
    const bool write = std::getenv ("ZUV_WRITE_FOCUS_REFERENCE") != nullptr;
    for (const auto& c : zuvtest::shape::cases)
    {
        if (! held (c))
            continue;
        const auto file = fixtureFile ("focus-reference", c.slug);
        const auto audio = zuvtest::shape::render (c, focus).audio;
        if (write)
        {
            ASSERT_TRUE (writeFixture (file, audio)) << file;
            continue;
        }
        const auto reference = readFixture (file);
        ASSERT_EQ (audio.size(), reference.size()) << c.name << ": " << file;
        const auto d = differenceOf (audio, reference);
        std::printf ("focus reference %-40s peak %7.1f dBFS, rms %7.1f dBFS\n", c.name, d.peakDb, d.rmsDb);
        EXPECT_LE (d.peakDb, -80.0) << c.name;
        EXPECT_LE (d.rmsDb, -100.0) << c.name;
    }
    if (write)
        GTEST_SKIP() << "the reference renders were written anew";
}
