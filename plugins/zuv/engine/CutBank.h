#pragma once

#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/engine/BlockParams.h"

namespace zo::plugins::zuv::engine
{
// What CutEngine asks of a cut engine (the shape bank and the level bank).
// The calls come once per block or per chunk of at most one tick, never per
// sample, so they may be virtual.
class CutBank
{
public:
    virtual ~CutBank() = default;

    // Clears every state: the bank starts as if it had heard nothing.
    virtual void reset() noexcept = 0;
    // Starts afresh after non-finite audio; a frozen cut is kept.
    virtual void recover() noexcept = 0;
    // Ends every parameter glide at its target (a fresh start has nothing to glide from).
    virtual void settle() noexcept = 0;

    // Parameter intake, once per block. Only the active bank takes the
    // attack and release times, which each engine reads in its own way.
    virtual void setParameters (const BlockParams& params, bool active) noexcept = 0;
    // Freeze as the active bank sees it, and the release of a freeze when the
    // bank is no longer active.
    virtual void setFreeze (bool freeze) noexcept = 0;
    virtual void releaseFreeze() noexcept = 0;

    // Band levels of a completed analysis frame, for a bank that uses them
    // (one with its own detectors does not).
    virtual bool usesFrames() const noexcept { return false; }
    virtual void newFrame (const float* levels) noexcept { (void) levels; }

    // One chunk of at most one tick, in place on up to two channels; the
    // detector (d1 may be null) drives the cut. When apply is false the bank
    // still runs but the channels are left as they are.
    virtual void process (const float* d0, const float* d1, float* const* channels, int numChannels, int numSamples,
                          bool apply) noexcept = 0;

    // Sidechain audition through the bank's own filters, where it has them.
    virtual bool hasOwnAudition() const noexcept { return false; }
    virtual void clearAuditionStates() noexcept { }
    virtual void renderAudition (const float* d0, const float* d1, float* out0, float* out1, int numSamples) noexcept
    {
        (void) d0, (void) d1, (void) out0, (void) out1, (void) numSamples;
    }

    // Freeze hand-off: the bank's cut as a 32-value curve, and back.
    virtual void captureCurve (float* destination) const noexcept = 0;
    virtual void applyCurve (const float* curve) noexcept = 0;

    // What the display shows: the cut per band in dB, the freeze, and whether
    // the bank hears no signal and cuts nothing.
    virtual const float* displayCut() const noexcept = 0;
    virtual bool isFrozen() const noexcept = 0;
    virtual bool isIdle() const noexcept = 0;

protected:
    // A fresh start that keeps a frozen cut, for a bank whose reset clears it.
    void resetKeepingFrozenCut() noexcept
    {
        if (! isFrozen())
        {
            reset();
            return;
        }
        float kept[numBands];
        captureCurve (kept);
        reset();
        applyCurve (kept);
    }
};
} // namespace zo::plugins::zuv::engine
