/*
 * Polls the processor for display frames and eases the levels once per new frame, while the cut
 * curve is rebuilt on a separate call so that its release can go on between frames.
 */
#include "plugins/zuv/ui/SpectrumFeed.h"

#include <algorithm>
#include <iterator>

#include <juce_core/juce_core.h>

#include "plugins/zuv/Processor.h"

namespace zo::plugins::zuv::ui
{
SpectrumFeed::SpectrumFeed (Processor& owner) : processor (owner)
{
    // Paired with the call in the destructor, which switches the watching off again.
    processor.watchSpectrum (true);
    lastTickMs = juce::Time::getMillisecondCounterHiRes();

    processor.readDisplayFrame (current);
    if (current.counter == 0) // nothing published yet: silence, no cut
        std::fill (std::begin (current.bandLevels), std::end (current.bandLevels), -100.0f);
    lastCounter = current.counter;
    if ((current.flags & engine::DisplayFrame::noSidechainSignal) != 0)
        noSignalSinceMs = std::max (lastTickMs, 1.0);
    spectrum::seedLevels (current.bandLevels, shownLevels);
}

SpectrumFeed::~SpectrumFeed()
{
    processor.watchSpectrum (false);
}

bool SpectrumFeed::poll (double nowMs)
{
    lastTickMs = nowMs;
    engine::DisplayFrame incoming;
    processor.readDisplayFrame (incoming);
    if (incoming.counter == lastCounter)
        return false;

    current = incoming;
    lastCounter = incoming.counter;
    // The start time is set once per silence and kept by later silent frames, so the status delay
    // can run out.
    if ((current.flags & engine::DisplayFrame::noSidechainSignal) == 0)
        noSignalSinceMs = 0.0;
    else if (noSignalSinceMs == 0.0)
        noSignalSinceMs = std::max (nowMs, 1.0);
    spectrum::smoothLevels (current.bandLevels, shownLevels);
    return true;
}

void SpectrumFeed::rebuildCurve (double nowMs, float plotWidth)
{
    const double dtSeconds = (nowMs - lastRebuildMs) / 1000.0;
    lastRebuildMs = nowMs;
    cutCurve.rebuild (current, plotWidth, dtSeconds);
}
} // namespace zo::plugins::zuv::ui
