#pragma once

#include "plugins/zuv/engine/DisplayFrame.h"
#include "plugins/zuv/ui/SpectrumCurve.h"

namespace zo::plugins::zuv
{
class Processor;
}

namespace zo::plugins::zuv::ui
{
// What the spectrum view shows of the engine, read on the view's timer: the
// newest display frame, the sidechain levels smoothed for the eye, the cut
// curve with its slow release, the deepest cut's read-out and how long the
// sidechain has been silent. It asks the engine to publish while it lives.
// No painting and no geometry beyond the plot's width, which the curve is
// sampled for.
class SpectrumFeed
{
public:
    explicit SpectrumFeed (Processor& processor);
    ~SpectrumFeed();

    // Reads the engine's newest frame at nowMs; true when it is a new one.
    bool poll (double nowMs);
    // Samples the cut curve afresh for a plot this wide (it releases with
    // the time since the last rebuild).
    void rebuildCurve (double nowMs, float plotWidth);
    // True when the deepest cut's read-out changed its text.
    bool updateMax (double nowMs) { return maxReadout.update (cutCurve.deepest(), nowMs); }

    const engine::DisplayFrame& frame() const noexcept { return current; }
    const spectrum::Levels& levels() const noexcept { return shownLevels; }
    const spectrum::CutCurve& curve() const noexcept { return cutCurve; }
    const spectrum::MaxReadout& max() const noexcept { return maxReadout; }
    bool isFrozen() const noexcept { return (current.flags & engine::DisplayFrame::frozen) != 0; }
    engine::Engine engine() const noexcept { return current.engine(); }
    // The time of the last poll (or of the first frame).
    double lastPollMs() const noexcept { return lastTickMs; }
    spectrum::Status status() const noexcept { return spectrum::statusOf (current.flags, noSignalSinceMs, lastTickMs); }

private:
    Processor& processor;
    engine::DisplayFrame current;
    int lastCounter = 0;
    spectrum::Levels shownLevels {};
    spectrum::CutCurve cutCurve;
    spectrum::MaxReadout maxReadout;
    double lastTickMs = 0.0, lastRebuildMs = 0.0, noSignalSinceMs = 0.0;
};
} // namespace zo::plugins::zuv::ui
