/*
 * Runs the chosen cut bank over the track in place, driven by the sidechain or, without one, by
 * the track itself. After prepare, each block calls setParameters, which switches banks and sets
 * the ramp targets, and then process, which runs the banks in chunks that end on ticks. Around
 * them, process renders the detector for the audition, keeps a dry copy for delta listening, mixes
 * both in, mutes and restarts after non-finite audio and publishes a display frame. A frozen curve
 * applied before setParameters is remembered until process ends, as an engine switch resets the
 * incoming bank.
 */
#include "plugins/zuv/engine/CutEngine.h"

#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/engine/dsp/Units.h"

#include <algorithm>
#include <cmath>

namespace zo::plugins::zuv::engine
{

CutEngine::CutEngine()
{
    // BlockParams starts both cuts at 0 Hz; prepare tunes the detector filters from them, so they
    // are opened to the full range first.
    params.lowCut = 20.0f;
    params.highCut = 20000.0f;
    prepare (48000.0, 512);
}

void CutEngine::prepare (double rate, int maximumBlockSize)
{
    // Written so that NaN, like a rate of 1 or below, falls back to 48 kHz.
    sampleRate = rate > 1.0 ? rate : 48000.0;
    blockSize = std::max (1, maximumBlockSize);

    spectrum.setSampleRate (sampleRate);
    shapeBank.prepare (sampleRate, spectrum.fftSize());
    levelBank.prepare (sampleRate);
    focusBank.prepare (sampleRate);

    highPass.setSampleRate (sampleRate);
    lowPass.setSampleRate (sampleRate);
    highPass.setup (1000.0, 0.7071, 0.0, dsp::Svf::highPass);
    lowPass.setup (1000.0, 0.7071, 0.0, dsp::Svf::lowPass);
    // No cut equals -1, so the next call tunes both filters away from the 1000 Hz they were set up
    // with.
    highPassSet = lowPassSet = -1.0f;
    setDetectorFrequencies (params.lowCut, params.highCut);

    for (auto* buffers : { &detectorAudition, &bankAudition, &deltaDry })
        for (auto& b : *buffers)
        {
            if ((int) b.size() != blockSize)
                b.assign ((size_t) blockSize, 0.0f);
            std::fill (b.begin(), b.end(), 0.0f);
        }

    audition.setLength (0.01, sampleRate);
    crossfade.setLength (0.01, sampleRate);
    delta.setLength (0.01, sampleRate);
    audition.jumpTo (params.audition ? 1.0f : 0.0f);
    delta.jumpTo (params.delta ? 1.0f : 0.0f);
    crossfade.jumpTo (1.0f);

    resetPublishing();
    settleOnNextParameters = true;
    detectorReady = false;
    bankAuditionComputed = bankAuditionPreviousBlock = false;
    tickClock.reset();
}

CutBank& CutEngine::bank (Engine engine) noexcept
{
    switch (engine)
    {
        case Engine::level: return levelBank;
        case Engine::focus: return focusBank;
        case Engine::shape: break;
    }
    return shapeBank;
}

const CutBank& CutEngine::bank (Engine engine) const noexcept
{
    return const_cast<CutEngine*> (this)->bank (engine);
}

void CutEngine::setParameters (const BlockParams& p) noexcept
{
    const Engine oldEngine = params.engine;
    params = p;
    const Engine current = p.engine;

    for (Engine engine : allEngines)
        bank (engine).setParameters (p, engine == current);

    // Taken before the switch below, so a fade that starts in this call still counts as none: the
    // freeze of the outgoing bank is released at once, and then left alone until the fade is over.
    const bool fading = crossfade.isRamping();
    // The engine switch comes before the freeze update, so an engine switched
    // in while frozen holds its own fresh state, not what it last heard.
    if (current != oldEngine)
    {
        if (! fading)
        {
            bank (current).reset();
            // The reset has just wiped a curve applied earlier in this block, so it goes in again.
            if (curveAppliedThisBlock[storedIndex (current)])
                bank (current).applyCurve (appliedCurve[storedIndex (current)].data());
            previousEngine = oldEngine;
            crossfade.jumpTo (0.0f);
            crossfade.setTarget (1.0f);
        }
        else
        {
            // Switched back while fading: reverse from where the fade stands.
            previousEngine = oldEngine;
            // With A fading to B at 0.3, a switch back to A restarts at 0.7. The fade curve gives
            // A 0.784 there, the share it already had (1 - 0.216), so nothing jumps.
            crossfade.restartFrom (1.0f - crossfade.getCurrent());
        }
    }

    bank (current).setFreeze (p.freeze);
    if (! fading)
        for (Engine engine : allEngines)
            if (engine != current)
                bank (engine).releaseFreeze();

    if (settleOnNextParameters)
    {
        settleOnNextParameters = false;
        for (Engine engine : allEngines)
            bank (engine).settle();
    }

    audition.setTarget (p.audition ? 1.0f : 0.0f);
    delta.setTarget (p.delta ? 1.0f : 0.0f);
}

void CutEngine::setDetectorFrequencies (float low, float high) noexcept
{
    if (low != highPassSet)
    {
        highPass.setFrequency (low);
        highPassSet = low;
    }
    if (high != lowPassSet)
    {
        lowPass.setFrequency (high);
        lowPassSet = high;
    }
}

void CutEngine::filterDetector (const float* d0, const float* d1, int count) noexcept
{
    // At 48 kHz the limit is 23520 Hz, so a 20 kHz cut passes unchanged; at 32 kHz it is 15680 Hz
    // and the cut is held there.
    const float limit = (float) highestTunedFrequency (sampleRate);
    const float newLow = std::clamp (params.lowCut, 5.0f, limit);
    const float newHigh = std::clamp (params.highCut, 5.0f, limit);
    const float oldLow = highPassSet, oldHigh = lowPassSet;
    // The first block after prepare has no earlier tuning to glide from and jumps to the new
    // frequencies.
    const bool glide = detectorReady && (newLow != oldLow || newHigh != oldHigh);
    // A glide moves the frequencies once per tick across the block.
    const int subBlocks = glide ? (count + dsp::tickLength - 1) / dsp::tickLength : 1;

    // Digital silence through settled filters stays silence: only the
    // frequencies move, straight to where the glide would end.
    const bool silentIn = dsp::isSilent (d0, count) && (d1 == nullptr || dsp::isSilent (d1, count));
    if (silentIn && highPass.restIfSettled() && lowPass.restIfSettled())
    {
        setDetectorFrequencies (newLow, newHigh);
        for (auto& out : detectorAudition)
            std::fill (out.begin(), out.begin() + count, 0.0f);
        detectorReady = true;
        return;
    }

    for (int m = 0; m < subBlocks; ++m)
    {
        const int start = glide ? m * dsp::tickLength : 0;
        const int end = glide ? std::min (count, start + dsp::tickLength) : count;
        if (glide)
        {
            // Glide both frequencies across the block in log steps.
            auto step = [&] (float from, float to) {
                // Between 100 and 400 Hz in two steps this gives 100 * 4^(1/2) = 200, then 400.
                // The last step returns the target itself, so rounding in pow cannot leave the
                // filters just off it and start another glide in the next block.
                if (from == to || from <= 0.0f || to <= 0.0f || m == subBlocks - 1)
                    return to;
                return from * std::pow (to / from, (float) (m + 1) / (float) subBlocks);
            };
            setDetectorFrequencies (step (oldLow, newLow), step (oldHigh, newHigh));
        }
        else
        {
            setDetectorFrequencies (newLow, newHigh);
        }

        float* out[2] = { detectorAudition[0].data(), detectorAudition[1].data() };
        for (int c = 0; c < 2; ++c)
        {
            const float* in = (c == 1 && d1 != nullptr) ? d1 : d0;
            for (int t = start; t < end; ++t)
                out[c][t] = dsp::sanitise (in[t]);
        }
        dsp::Svf::processBothInSeries (highPass, lowPass, out[0], out[1], start, end);
    }
    detectorReady = true;
}

void CutEngine::process (float* const* main, int numMain, const float* const* sidechain, int numSidechain,
                         int numSamples) noexcept
{
    if (numSamples <= 0 || numMain <= 0 || main == nullptr)
        return;

    const int mainCh = std::min (numMain, 2);
    const int sideCh = sidechain != nullptr ? std::min (numSidechain, 2) : 0;
    sidechainPresent = sideCh > 0;
    // Without a sidechain bus ZUV listens to the track itself.
    const float* d0 = sidechainPresent ? sidechain[0] : main[0];
    const float* d1 = sidechainPresent ? (sideCh > 1 ? sidechain[1] : nullptr) : (mainCh > 1 ? main[1] : nullptr);

    // Every sample looked at, without stopping at the first bad one: the
    // loop runs as vector code.
    int unusable = 0;
    for (int c = 0; c < mainCh; ++c)
        for (int t = 0; t < numSamples; ++t)
            unusable |= dsp::isUnusable (main[c][t]) ? 1 : 0;
    const bool badInput = unusable != 0;

    const int count = std::min (blockSize, numSamples);
    // Has to run before the banks: without a sidechain d0 and d1 point into main, which they
    // rewrite.
    filterDetector (d0, d1, count);

    const Engine current = params.engine;
    // The bank with its own audition, if the current one or the one fading out has it.
    const Engine auditionEngine = bank (current).hasOwnAudition() ? current : previousEngine;
    bankAuditionComputed = false;
    // previousEngine keeps its value after a fade, so the outgoing bank counts only while the
    // crossfade still runs.
    if (auditionInvolved() && bank (auditionEngine).hasOwnAudition() && (auditionEngine == current || crossfade.isRamping()))
    {
        // The audition filters sat out the last block, so their states belong to older audio.
        if (! bankAuditionPreviousBlock)
            bank (auditionEngine).clearAuditionStates();
        bank (auditionEngine).renderAudition (d0, d1, bankAudition[0].data(), bankAudition[1].data(), count);
        bankAuditionComputed = true;
    }

    // Delta listening needs the track as it came in.
    const bool withDelta = deltaInvolved();
    if (withDelta)
        for (int c = 0; c < mainCh; ++c)
            std::copy (main[c], main[c] + count, deltaDry[(size_t) c].begin());

    // The chunks below move the crossfade on, and the audition mix needs to know where it stood.
    const float fadeAtStart = crossfade.getCurrent();
    // With the audition fully in, the cut signal would be replaced anyway. While it fades, the cut
    // is still heard and must be applied.
    const bool apply = ! (params.audition && ! audition.isRamping());
    bool frameCompleted = false;
    // Chunks end on tick boundaries, where the banks update their control state.
    tickClock.run (numSamples, [&] (int pos, int len) {
        const float* c0 = d0 + pos;
        const float* c1 = d1 != nullptr ? d1 + pos : nullptr;
        const bool frame = spectrum.feed (c0, c1, len);

        float* chunk[2] = { main[0] + pos, mainCh > 1 ? main[1] + pos : nullptr };
        const bool fading = crossfade.isRamping();
        // The outgoing bank needs the uncut chunk, which the current bank is about to overwrite.
        if (fading)
            for (int c = 0; c < mainCh; ++c)
                std::copy (chunk[c], chunk[c] + len, crossfadeCopy[c]);

        bank (current).process (c0, c1, chunk, mainCh, len, apply);

        if (fading)
        {
            float* copy[2] = { crossfadeCopy[0], crossfadeCopy[1] };
            // Without a sidechain c0 and c1 now hold audio the current bank has cut, so the
            // outgoing one listens to the copy.
            const float* p0 = sidechainPresent ? c0 : crossfadeCopy[0];
            const float* p1 = sidechainPresent ? c1 : (mainCh > 1 ? crossfadeCopy[1] : nullptr);
            bank (previousEngine).process (p0, p1, copy, mainCh, len, apply);
            for (int t = 0; t < len; ++t)
            {
                const float xl = crossfade.next();
                // Smoothstep: flat at both ends, so the fade starts and stops softly. A ramp value
                // of 0.25 gives 0.0625 * 2.5 = 0.156.
                const float x = xl * xl * (3.0f - 2.0f * xl);
                for (int c = 0; c < mainCh; ++c)
                    chunk[c][t] = copy[c][t] + (chunk[c][t] - copy[c][t]) * x;
            }
        }

        if (frame)
        {
            // Only a bank that ran in this chunk takes the frame: one that
            // sits out is reset before it runs again.
            for (Engine engine : allEngines)
                if (bank (engine).usesFrames() && (engine == current || (fading && engine == previousEngine)))
                    bank (engine).newFrame (spectrum.levels());
            frameCompleted = true;
        }
        return len;
    });

    // Before the audition: hearing the key wins over hearing the cut.
    if (withDelta)
        mixDelta (main, mainCh, numSamples);

    if (auditionInvolved())
    {
        // The share of the bank's own audition follows the crossfade.
        auto share = [&] (float x) { return ! bankAuditionComputed ? 0.0f : (auditionEngine == current ? x : 1.0f - x); };
        mixAudition (main, mainCh, d1 != nullptr, share (fadeAtStart), share (crossfade.getCurrent()), numSamples);
    }

    bool badOutput = false;
    // A non-finite value in a recursive filter's state persists, so the last sample is enough to
    // show it.
    for (int c = 0; c < mainCh; ++c)
        badOutput = badOutput || ! std::isfinite (main[c][numSamples - 1]);
    if (badInput || badOutput)
        recover (main, mainCh, numSamples);

    // Read after recover, which clears the mark, so the next audition starts from cleared states.
    bankAuditionPreviousBlock = bankAuditionComputed;
    publish (frameCompleted);
    // A curve is remembered only for the block it was applied in; a later switch no longer brings
    // it back.
    std::fill (std::begin (curveAppliedThisBlock), std::end (curveAppliedThisBlock), false);
}

void CutEngine::mixAudition (float* const* main, int numMain, bool twoDetectorChannels, float shareStart, float shareEnd,
                             int numSamples) noexcept
{
    const int count = std::min (blockSize, numSamples);
    for (int t = 0; t < count; ++t)
    {
        // Reaches shareEnd on the last sample: over four samples from 0 to 1 it runs 0.25, 0.5,
        // 0.75, 1.
        const float share = shareStart + (shareEnd - shareStart) * (float) (t + 1) / (float) count;
        float a[2];
        for (int c = 0; c < 2; ++c)
        {
            const float s = detectorAudition[(size_t) c][(size_t) t];
            a[c] = s + (bankAudition[(size_t) c][(size_t) t] - s) * share;
        }
        // A mono track has one output for both detector channels, so it gets their average.
        if (numMain == 1 && twoDetectorChannels)
            a[0] = 0.5f * (a[0] + a[1]);
        const float u = audition.next();
        for (int c = 0; c < numMain; ++c)
            main[c][t] = (1.0f - u) * main[c][t] + u * a[c];
    }
    audition.skip (numSamples - count);
}

void CutEngine::mixDelta (float* const* main, int numMain, int numSamples) noexcept
{
    // out = wet + (removed - wet) * d, where removed = dry - wet: at d = 1 the
    // output is exactly what the cut takes away, and output + delta = input.
    const int count = std::min (blockSize, numSamples);
    for (int t = 0; t < count; ++t)
    {
        const float d = delta.next();
        for (int c = 0; c < numMain; ++c)
        {
            const float wet = main[c][t];
            // With dry 1.0 and wet 0.4, removed is 0.6; halfway through the ramp the output is
            // 0.5.
            const float removed = deltaDry[(size_t) c][(size_t) t] - wet;
            main[c][t] = wet + (removed - wet) * d;
        }
    }
    delta.skip (numSamples - count);
}

void CutEngine::recover (float* const* main, int numMain, int numSamples) noexcept
{
    for (Engine engine : allEngines)
        bank (engine).recover();
    highPass.reset();
    lowPass.reset();
    // Ends a running fade at the current bank, so the outgoing one drops out.
    crossfade.jumpTo (1.0f);
    bankAuditionComputed = false;
    tickClock.reset();
    // The whole block is muted, as bad samples may be anywhere in it.
    for (int c = 0; c < numMain; ++c)
        std::fill (main[c], main[c] + numSamples, 0.0f);
}

void CutEngine::captureFreezeCurve (Engine engine, float* destination) const noexcept
{
    bank (engine).captureCurve (destination);
}

void CutEngine::applyFreezeCurve (const float* curve, Engine engine) noexcept
{
    bank (engine).applyCurve (curve);
    // Kept as well as applied, since setParameters may reset this bank later in the block. The
    // curve must hold numBands values.
    std::copy (curve, curve + numBands, appliedCurve[storedIndex (engine)].begin());
    curveAppliedThisBlock[storedIndex (engine)] = true;
}

void CutEngine::resetPublishing() noexcept
{
    std::fill (std::begin (working.bandLevels), std::end (working.bandLevels), -100.0f);
    std::fill (std::begin (working.cut), std::end (working.cut), 0.0f);
    working.flags = 0;
    working.lowCut = params.lowCut;
    working.highCut = params.highCut;
    working.sampleRate = (float) sampleRate;
    lastPublishedCut.fill (0.0f);
    // With one bit each, the six flags cannot make 255, so the first publish finds a difference
    // and sends a frame.
    lastFlags = 255;
}

void CutEngine::publish (bool frameCompleted) noexcept
{
    bool changed = false;
    if (frameCompleted)
    {
        // A frame a running bank has read costs nothing more to show; one
        // nobody has read is worked out only while a view shows it. Unshown,
        // the display reads the floor, so a view that opens later starts
        // from silence rather than from an old spectrum.
        static constexpr std::array<float, numBands> silentLevels = [] {
            std::array<float, numBands> f {};
            for (auto& level : f)
                level = -100.0f;
            return f;
        }();
        const float* levels = spectrumWatched || spectrum.hasLevels() ? spectrum.levels() : silentLevels.data();
        if (! std::equal (levels, levels + numBands, working.bandLevels))
        {
            std::copy (levels, levels + numBands, working.bandLevels);
            changed = true;
        }
    }

    const auto& active = bank (params.engine);
    const float* cut = active.displayCut();
    // Compared with the last published cut, not the last block's: a drift of 0.02 dB per block
    // adds up and goes out on the third block, at 0.06 dB.
    for (int j = 0; j < numBands && ! changed; ++j)
        changed = std::abs (cut[j] - lastPublishedCut[(size_t) j]) > 0.05f;

    int flags = 0;
    if (active.isFrozen())
        flags |= DisplayFrame::frozen;
    if (! sidechainPresent)
        flags |= DisplayFrame::noSidechainBus;
    if (audition.getTarget() > 0.5f)
        flags |= DisplayFrame::auditionOn;
    if (active.isIdle())
        flags |= DisplayFrame::noSidechainSignal;
    if (params.engine == Engine::level)
        flags |= DisplayFrame::levelEngine;
    if (params.engine == Engine::focus)
        flags |= DisplayFrame::focusEngine;

    // Frames go out only when something shown has moved, and counter rises only with them. working
    // keeps the band levels between analysis frames.
    if (flags == lastFlags && params.lowCut == working.lowCut && params.highCut == working.highCut && ! changed)
        return;

    std::copy (cut, cut + numBands, working.cut);
    std::copy (cut, cut + numBands, lastPublishedCut.begin());
    ++working.counter;
    working.lowCut = params.lowCut;
    working.highCut = params.highCut;
    working.sampleRate = (float) sampleRate;
    working.flags = (std::uint8_t) flags;
    lastFlags = flags;
    display.publish (working);
}
} // namespace zo::plugins::zuv::engine
