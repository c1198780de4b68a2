/*
 * Checks the counting guard itself first, then uses it to require that the processor's audio
 * callback makes none of the counted calls. Each test clears the shared counters, opens an
 * AudioScope around the calls under test and reads the totals after the scope has closed, which
 * keeps setup and the test framework's own work out of them. The processor test plays three
 * seconds of audio on a second thread while the test's own thread pumps messages.
 */
#include "support/ZuvRig.h"
#include "AudioThreadGuard.h"
#include "plugins/zuv/Processor.h"
#include "support/Signals.h"
#include "support/TestAppData.h"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using zo::plugins::zuv::Processor;

TEST (RealtimeSafety, TheGuardSeesAllocationsAndLocks)
{
    rtguard::resetCounts();
    {
        rtguard::AudioScope audio;
        int* volatile made = new int (4); // volatile: the pair must not be optimised away
        delete made;
        std::mutex m;
        std::lock_guard<std::mutex> lock (m);
    }
    const auto c = rtguard::counts();
    EXPECT_EQ (c.allocations, 2);
    EXPECT_EQ (c.locks, 1);
}

// A read whose size is only known at run time goes to __read_chk in the
// hardened build (_FORTIFY_SOURCE): the guard sees it as a read all the same.
TEST (RealtimeSafety, TheGuardSeesReadsAndWrites)
{
    int ends[2];
    ASSERT_EQ (pipe (ends), 0);
    char buffer[8] = "zuvzuv\n";
    volatile size_t half = 4; // volatile: a size the compiler cannot see
    rtguard::resetCounts();
    ssize_t written = 0, first = 0, second = 0;
    {
        rtguard::AudioScope audio;
        // The eight bytes written cover both reads of four, so neither read waits on an empty
        // pipe. One write and two reads make the three io calls expected.
        written = write (ends[1], buffer, sizeof (buffer));
        first = read (ends[0], buffer, 4);
        second = read (ends[0], buffer, half);
    }
    const auto c = rtguard::counts();
    close (ends[0]);
    close (ends[1]);
    EXPECT_EQ (written, 8);
    EXPECT_EQ (first, 4);
    EXPECT_EQ (second, 4);
    EXPECT_EQ (c.io, 3);
}

TEST (RealtimeSafety, ProcessBlockNeverAllocatesLocksWaitsOrDoesIo)
{
    Processor processor;
    ASSERT_TRUE (zuvtest::connectSidechain (processor));
    processor.prepareToPlay (48000.0, 512);

    auto& sm = processor.getStateManager();
    auto set = [&] (const char* id, float plain) { zuvtest::setPlainValue (sm, id, plain); };

    const int total = 3 * 48000;
    const auto track = zuvtest::noise (total, 0.4f, 1);
    auto side = zuvtest::noise (total, 0.6f, 2);
    for (int i = 0; i < total; i += 12000)
        for (int k = 0; k < 2000 && i + k < total; ++k)
            side[(size_t) (i + k)] += 0.8f * std::sin (0.01f * (float) k); // kicks

    std::atomic<bool> done { false };
    rtguard::resetCounts();

    // The host's audio thread: blocks of changing size, with the parameters
    // automated between blocks the way a host delivers them.
    std::thread audio ([&] {
        // Allocated here, outside any scope. Its 1024 samples match the largest block size below,
        // twice what prepareToPlay was told, so processBlock has to take such a block without
        // allocating.
        juce::AudioBuffer<float> buffer (4, 1024);
        juce::MidiBuffer midi;
        const int sizes[] = { 512, 64, 1, 333, 1024, 7, 256, 512 };
        int pos = 0, block = 0;
        while (pos < total)
        {
            // One round of the eight sizes is 2709 samples; 53 rounds leave 423 of the 144000, so
            // the last block shrinks from 512 to 423 and the copies stay inside the signals.
            const int n = std::min (sizes[block % 8], total - pos);
            const float t = (float) pos / (float) total;
            set ("amount", 100.0f * t);
            set ("lowCut", 20.0f + 2000.0f * t);
            set ("highCut", 20000.0f - 15000.0f * t);
            set ("attack", 5.0f + 100.0f * t);
            set ("release", 10.0f + 900.0f * t);
            set ("pan", -100.0f + 200.0f * t);
            set ("smooth", 100.0f * (1.0f - t));
            set ("levelAttack", 0.01f + 50.0f * t);
            set ("levelRelease", 1.0f + 600.0f * t);
            set ("focusAttack", 0.5f + 50.0f * t);
            set ("focusRelease", 5.0f + 600.0f * t);
            // The divisors differ, so the switches change at different blocks and meet in many
            // combinations. The engine value, for example, is 0 for blocks 0 to 6, 1 from block 7,
            // 2 from 14 and 0 again from 21.
            set ("engine", (float) ((block / 7) % 3));
            set ("mode", (float) ((block / 11) % 2));
            set ("scAudition", (float) ((block / 29) % 3 == 0));
            set ("bypass", (float) ((block / 37) % 3 == 0));
            set ("freeze", (float) ((block / 17) % 2));

            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 4, n);
            for (int c = 0; c < 2; ++c)
            {
                view.copyFrom (c, 0, track.data() + pos, n);
                view.copyFrom (c + 2, 0, side.data() + pos, n);
            }
            // The NaN arrives while bypass is off: 40 / 37 is 1, and 1 % 3 is not 0.
            if (block == 40)
                view.setSample (0, 0, std::numeric_limits<float>::quiet_NaN());
            {
                rtguard::AudioScope scope;
                processor.processBlock (view, midi);
            }
            pos += n;
            ++block;
        }
        done = true;
    });

    // Meanwhile the message thread runs its updates (frozen curve, audition reset).
    while (! done)
        zuvtest::pumpMessages (5);
    // The join makes every count from the audio thread visible before the totals are read.
    audio.join();

    const auto c = rtguard::counts();
    EXPECT_EQ (c.allocations, 0);
    EXPECT_EQ (c.locks, 0);
    EXPECT_EQ (c.io, 0);
}
