// The display hand-over between the audio thread and the editor: one writer,
// one reader, no locks. Built without JUCE so it can also run under
// ThreadSanitizer cheaply.
#include "plugins/zuv/engine/DisplayFrame.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using zo::plugins::zuv::engine::DisplayFrame;
using zo::plugins::zuv::engine::DisplayTripleBuffer;
using zo::plugins::zuv::engine::numBands;

namespace
{
// Every field but the sample rate follows from i, so a frame mixed from two publishes gives itself
// away. For i = 1003, bandLevels[2] is 3 + 2 = 5, cut[2] is -5 and flags is 1003 & 31 = 11. The
// levels are small whole numbers, exact in a float, which lets consistent compare them without a
// tolerance.
DisplayFrame frameNumber (int i)
{
    DisplayFrame f;
    for (int j = 0; j < numBands; ++j)
    {
        f.bandLevels[j] = (float) (i % 1000 + j);
        f.cut[j] = -(float) (i % 1000 + j);
    }
    f.lowCut = (float) (i % 1000);
    f.highCut = (float) (i % 1000) + 1.0f;
    f.sampleRate = 48000.0f;
    f.counter = i;
    f.flags = (std::uint8_t) (i & 31);
    return f;
}

// Takes the counter as the truth and works the other fields out again from it. The sample rate is
// left out because it is the same in every frame.
bool consistent (const DisplayFrame& f)
{
    const int i = f.counter;
    if (f.lowCut != (float) (i % 1000) || f.highCut != (float) (i % 1000) + 1.0f || f.flags != (std::uint8_t) (i & 31))
        return false;
    for (int j = 0; j < numBands; ++j)
        if (f.bandLevels[j] != (float) (i % 1000 + j) || f.cut[j] != -(float) (i % 1000 + j))
            return false;
    return true;
}
} // namespace

TEST (DisplayTripleBuffer, AReaderNeverSeesATornOrOlderFrame)
{
    DisplayTripleBuffer buffer;
    // Published before the writer starts, so that even the first read has a numbered frame to
    // check.
    buffer.publish (frameNumber (1));
    constexpr int frames = 200000;
    std::atomic<bool> done { false };

    std::thread writer ([&] {
        for (int i = 2; i <= frames; ++i)
            buffer.publish (frameNumber (i));
        done = true;
    });

    int last = 0, reads = 0, torn = 0, backwards = 0;
    DisplayFrame f;
    // Reading goes on after the writer is done until its last frame has come through, since done
    // may be seen before that frame was read.
    while (! done.load() || last < frames)
    {
        buffer.read (f);
        ++reads;
        torn += consistent (f) ? 0 : 1;
        // An equal counter is allowed: a fast reader gets the same frame several times.
        backwards += f.counter < last ? 1 : 0;
        last = std::max (last, f.counter);
    }
    writer.join();
    EXPECT_EQ (torn, 0);
    EXPECT_EQ (backwards, 0);
    EXPECT_EQ (last, frames) << "the newest frame always arrives";
    EXPECT_GT (reads, 1);
}

TEST (DisplayTripleBuffer, ReadingWithoutANewFrameGivesTheSameFrameAgain)
{
    DisplayTripleBuffer buffer;
    buffer.publish (frameNumber (7));
    DisplayFrame a, b;
    buffer.read (a);
    buffer.read (b);
    EXPECT_EQ (a.counter, 7);
    EXPECT_EQ (b.counter, 7);
    buffer.publish (frameNumber (8));
    buffer.publish (frameNumber (9)); // a slow reader skips frame 8
    buffer.read (a);
    EXPECT_EQ (a.counter, 9);
}

TEST (DisplayTripleBuffer, TakeHandsEachNewValueOverOnce)
{
    DisplayTripleBuffer buffer;
    DisplayFrame f;
    EXPECT_FALSE (buffer.take (f)) << "nothing published yet";
    buffer.publish (frameNumber (3));
    ASSERT_TRUE (buffer.take (f));
    EXPECT_EQ (f.counter, 3);
    // A marker that no published frame carries, so a failed take that still wrote to f would show.
    f.counter = -1;
    EXPECT_FALSE (buffer.take (f)) << "the same value is not handed over twice";
    EXPECT_EQ (f.counter, -1) << "a failed take leaves the destination alone";
    buffer.publish (frameNumber (4));
    buffer.read (f);
    EXPECT_EQ (f.counter, 4);
    EXPECT_FALSE (buffer.take (f)) << "a read counts as taking";
}
