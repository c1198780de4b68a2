#include "plugins/zuv/engine/level/LevelBank.h"

#include "plugins/zuv/engine/dsp/CpuFeatures.h"
#include "plugins/zuv/engine/dsp/Largest.h"
#include "plugins/zuv/engine/dsp/SvfStep.h"
#include "plugins/zuv/engine/dsp/Units.h"
#include "plugins/zuv/engine/EngineDefaults.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace zo::plugins::zuv::engine
{
namespace
{
float followerCoefficient (float timeMs, double scale, double sampleRate) noexcept
{
    return (float) dsp::onePoleCoefficient (1.0, std::max ((double) timeMs, 0.001) * scale * 0.001 * sampleRate);
}
} // namespace

void LevelBank::prepare (double rate)
{
    sampleRate = rate;
    glideCoeff = dsp::onePoleCoefficient (dsp::tickLength, edgeGlideSeconds * rate);
    envSmoothCoeff = followerCoefficient ((float) envelopeSmoothingMs, 1.0, rate);
    depth.setRate ((float) (depthGlidePerSample * 48000.0 / rate));
    heldShare.setLength (freezeGlideSeconds, rate);
    weightStep = (float) (dsp::tickLength / (weightGlideSeconds * rate));
    // Before the first block the times are the engine's defaults.
    const float attack = lastAttack < 0.0f ? defaults::levelAttackMs : lastAttack;
    const float release = lastRelease < 0.0f ? defaults::levelReleaseMs : lastRelease;
    lastAttack = lastRelease = -1.0f;
    setTimes (attack, release);
    reset();
}

void LevelBank::reset() noexcept
{
    s1.fill (0.0f);
    s2.fill (0.0f);
    env.fill (0.0f);
    smoothedEnv.fill (0.0f);
    display.fill (0.0f);
    displayStale = false;
    edgeLow = approachLow = targetLow;
    edgeHigh = approachHigh = targetHigh;
    computeLayout();
    snap = true;
    retuning = false;
    silent = true;
    cascade.clear();
    active = false;
    clock.reset();
    clearAuditionStates();
    heldShare.jumpTo (frozen ? 1.0f : 0.0f);
}

void LevelBank::settle() noexcept
{
    depth.reset();
    heldShare.reset();
}

void LevelBank::setParameters (const BlockParams& p, bool isActiveBank) noexcept
{
    setAmount (p.amount);
    setEdgeTargets (p.lowCut, p.highCut);
    if (isActiveBank)
        setTimes (p.attack, p.release);
    pan = p.pan;
    midSide = p.midSide;
}

void LevelBank::setAmount (float newAmount) noexcept
{
    const float amount = std::clamp (newAmount, 0.0f, 1.0f);
    depth.setTarget (depthFactor * amount * amount);
}

void LevelBank::setEdgeTargets (float lowCut, float highCut) noexcept
{
    targetLow = std::max ((double) lowCut, 1.0);
    targetHigh = std::max ((double) highCut, 1.0);
}

void LevelBank::setTimes (float attackMs, float releaseMs) noexcept
{
    if (attackMs != lastAttack)
    {
        lastAttack = attackMs;
        attackCoeff = followerCoefficient (attackMs, timeScale, sampleRate);
    }
    if (releaseMs != lastRelease)
    {
        lastRelease = releaseMs;
        releaseCoeff = followerCoefficient (releaseMs, timeScale, sampleRate);
    }
}

void LevelBank::updateFreeze (bool freeze) noexcept
{
    if (! freeze || frozen)
    {
        frozen = heldValid = freeze;
        // Letting go glides from the held envelopes to the live ones.
        heldShare.setTarget (freeze ? 1.0f : 0.0f);
        return;
    }
    frozen = true;
    if (heldValid)
    {
        // A curve loaded from a saved state is kept; the cut glides to it.
        heldShare.setTarget (1.0f);
    }
    else
    {
        // Holding what plays right now: held and live are the same, nothing to glide.
        heldEnv = smoothedEnv;
        heldShare.jumpTo (1.0f);
    }
    heldValid = true;
}

void LevelBank::clearFreeze() noexcept
{
    frozen = heldValid = false;
    heldShare.setTarget (0.0f);
}

LevelBank::Layout LevelBank::layoutFor (double lowCut, double highCut) noexcept
{
    Layout layout;
    layout.low = std::max ((float) lowCut, 1.0f);
    layout.high = std::max ((float) highCut, layout.low + 1.0f);
    layout.q = qZeroRange + (qFullRange - qZeroRange) * std::min (qRange, (double) (layout.high - layout.low)) / qRange;
    return layout;
}

void LevelBank::computeLayout() noexcept
{
    const auto layout = layoutFor (edgeLow, edgeHigh);
    Q = layout.q;
    k = 1.0 / Q;
    const double limit = highestTunedFrequency (sampleRate);
    for (int i = 0; i < numBands; ++i)
    {
        const double f = layout.frequency (i);
        frequency[(size_t) i] = f;
        enabled[(size_t) i] = f <= limit ? 1.0f : 0.0f;
        g[(size_t) i] = dsp::svfWarp (std::min (f, limit), sampleRate);
    }
    tune (g.data(), k);
    normDirty = true;
}

void LevelBank::tune (const double* bandG, double bandK) noexcept
{
    kNow = bandK;
    kf = (float) bandK;
    cascade.setDamping (bandK);
    for (int i = 0; i < numBands; ++i)
    {
        const double gi = bandG[i];
        const auto c = dsp::SvfCoefficients::make (gi, bandK);
        tunedG[(size_t) i] = gi;
        cascade.tune (i, c.a1, c.a2, gi, bandK);
        a1f[(size_t) i] = (float) c.a1;
        a2f[(size_t) i] = (float) c.a2;
        a3f[(size_t) i] = (float) c.a3;
    }
}

void LevelBank::tuneBetweenTicks (int position) noexcept
{
    if (position >= dsp::tickLength)
    {
        tune (g.data(), k);
        return;
    }
    const double x = position / (double) dsp::tickLength;
    double bandG[numBands];
    for (int i = 0; i < numBands; ++i)
        bandG[i] = retuneFromG[(size_t) i] + (g[(size_t) i] - retuneFromG[(size_t) i]) * x;
    tune (bandG, retuneFromK + (k - retuneFromK) * x);
}

bool LevelBank::glideEdges() noexcept
{
    // Done only when both stages rest on the targets: an edge can pass its
    // target while the first stage is still on its way back.
    if (edgeLow == targetLow && edgeHigh == targetHigh && approachLow == targetLow && approachHigh == targetHigh)
        return false;
    if (snap)
    {
        edgeLow = approachLow = targetLow;
        edgeHigh = approachHigh = targetHigh;
    }
    else
    {
        // Two glides in log frequency, one after the other, one step per tick:
        // the edges start moving gently instead of at full speed, and the
        // filters retune sample by sample in between.
        auto glide = [this] (double& edge, double goal) {
            const double ratio = goal / edge;
            if (edge <= 0.0 || (ratio >= 0.998 && ratio <= 1.002))
                edge = goal;
            else
                edge *= std::pow (ratio, glideCoeff);
        };
        glide (approachLow, targetLow);
        glide (approachHigh, targetHigh);
        glide (edgeLow, approachLow);
        glide (edgeHigh, approachHigh);
    }
    computeLayout();
    return true;
}

void LevelBank::process (const float* detector0, const float* detector1, float* const* main, int numMain, int numSamples,
                         bool apply) noexcept
{
    const float p = std::clamp (pan, -1.0f, 1.0f);
    wTarget[0] = numMain > 1 ? 1.0f - p : 1.0f;
    wTarget[1] = numMain > 1 ? 1.0f + p : 1.0f;

    clock.run (
        numSamples, [this] { startTick(); },
        [&] (int offset, int available) {
            const int phase = clock.position();
            if (retuning && phase > 0)
                tuneBetweenTicks (phase + 1);
            // While retuning every sample has its own tuning.
            const int n = retuning ? 1 : available;
            runSubChunk (detector0, detector1, main, numMain, offset, n, midSide, apply);
            retuning = retuning && ((phase + n) & (dsp::tickLength - 1)) != 0;
            return n;
        });
}

void LevelBank::startTick() noexcept
{
    // Moving edges retune the bands sample by sample across the tick, from
    // where the filters stand to the new layout: a retune in one step would click.
    retuneFromG = tunedG;
    retuneFromK = kNow;
    retuning = glideEdges() && ! snap;
    if (retuning)
        tuneBetweenTicks (1);
    // The weights move at most weightStep per tick, linearly within it.
    for (int c = 0; c < 2; ++c)
    {
        wPrev[c] = snap ? wTarget[c] : wCur[c];
        wCur[c] = snap ? wTarget[c] : dsp::stepToward (wCur[c], wTarget[c], weightStep);
    }
    snap = false;
}

void LevelBank::runSubChunk (const float* d0, const float* d1, float* const* main, int numMain, int offset, int n,
                             bool midSideMode, bool apply) noexcept
{
    float peak[numBands];
    runDetectors (d0, d1, offset, n, peak);
    const float maxGain = dsp::largestFrom0 (peak, numBands);

    const float maxWeight = std::max (std::max (wPrev[0], wPrev[1]), std::max (wCur[0], wCur[1]));
    const bool any = maxWeight * maxGain > 1.0e-6f;
    const int channels = std::min (numMain, 2);

    if (any || active)
        runCut (main, channels, offset, n, midSideMode && channels == 2, apply, peak, any);

    updateDisplay (n, any);
}

// Detectors: per band a band-pass, an attack/release follower and a smoother;
// the cut gain of every band and sample goes to gains[t], its largest value
// in this sub-chunk (from 0) to peak. What every band takes per sample is
// worked out once here; the kernels (level/LevelDetectors.cpp for AVX and
// AVX-512) only run the bands.
void LevelBank::runDetectors (const float* d0, const float* d1, int offset, int n, float* peak) noexcept
{
    if (detectorsAtRest (d0, d1, offset, n))
    {
        // Nothing to detect and nothing held: every gain is zero.
        std::fill (peak, peak + numBands, 0.0f);
        depth.skip (n);
        if (! gainsCleared)
            for (auto& gainsAtT : gains)
                std::fill (gainsAtT, gainsAtT + numBands, 0.0f);
        gainsCleared = true;
        return;
    }
    DetectorSamples in;
    if (d1 != nullptr)
        for (int t = 0; t < n; ++t)
            in.x[t] = dsp::sanitise (0.5f * (d0[offset + t] + d1[offset + t]));
    else
        for (int t = 0; t < n; ++t)
            in.x[t] = dsp::sanitise (d0[offset + t]);
    // The cut follows the held envelopes (frozen), the live ones, or, while
    // freeze engages or lets go, a glide between them.
    if (! depth.isGliding() && ! heldShare.isRamping())
    {
        // Both at rest: next() would give the same values at every sample.
        const float d = depth.getCurrent(), h = heldShare.getCurrent();
        std::fill (in.depth, in.depth + n, d);
        std::fill (in.held, in.held + n, h);
        std::fill (in.live, in.live + n, 1.0f - h);
    }
    else
        for (int t = 0; t < n; ++t)
        {
            in.depth[t] = depth.next();
            in.held[t] = heldShare.next();
            in.live[t] = 1.0f - in.held[t];
        }
    gainsCleared = false;
    if (dsp::hasAvx512())
        runDetectors512 (in, n, peak);
    else if (dsp::hasAvx())
        runDetectorsWide (in, n, peak);
    else
        runDetectorBands (in, n, peak);
}

// The baseline kernel. Working on local copies keeps the band loop free of
// aliasing, so it runs several bands per instruction.
void LevelBank::runDetectorBands (const DetectorSamples& in, int n, float* peak) noexcept
{
    alignas (16) float z1[numBands], z2[numBands], en[numBands], sm[numBands], held[numBands];
    alignas (16) float c1[numBands], c2[numBands], c3[numBands], on[numBands];
    std::copy (s1.begin(), s1.end(), z1);
    std::copy (s2.begin(), s2.end(), z2);
    std::copy (env.begin(), env.end(), en);
    std::copy (smoothedEnv.begin(), smoothedEnv.end(), sm);
    std::copy (heldEnv.begin(), heldEnv.end(), held);
    std::copy (a1f.begin(), a1f.end(), c1);
    std::copy (a2f.begin(), a2f.end(), c2);
    std::copy (a3f.begin(), a3f.end(), c3);
    std::copy (enabled.begin(), enabled.end(), on);
    const float att = attackCoeff, rel = releaseCoeff, smoothing = envSmoothCoeff, kDetector = kf;
    std::fill (peak, peak + numBands, 0.0f);

    for (int t = 0; t < n; ++t)
    {
        const float x = in.x[t], d = in.depth[t], h = in.held[t], live = in.live[t];
        float* gainsNow = gains[t];
        for (int j = 0; j < numBands; ++j)
        {
            const float bp = dsp::svfStep (x, c1[j], c2[j], c3[j], z1[j], z2[j]).bandPass;
            const float e = std::abs (kDetector * bp);
            en[j] += (e - en[j]) * (e > en[j] ? att : rel);
            sm[j] += (en[j] - sm[j]) * smoothing;
            const float gain = d * on[j] * (live * sm[j] + h * held[j]);
            gainsNow[j] = gain;
            peak[j] = peak[j] < gain ? gain : peak[j];
        }
    }
    std::copy (z1, z1 + numBands, s1.begin());
    std::copy (z2, z2 + numBands, s2.begin());
    std::copy (en, en + numBands, env.begin());
    std::copy (sm, sm + numBands, smoothedEnv.begin());
}

// True when the detector input is digital silence, no held cut is in play
// and every detector has settled below dsp::restFloor (then set to rest), so
// running them would give zero gains and leave them where they are.
bool LevelBank::detectorsAtRest (const float* d0, const float* d1, int offset, int n) noexcept
{
    if (heldShare.isRamping() || heldShare.getCurrent() != 0.0f || ! dsp::isSilent (d0 + offset, n)
        || (d1 != nullptr && ! dsp::isSilent (d1 + offset, n)))
        return false;
    for (int j = 0; j < numBands; ++j)
        if (! (std::abs (s1[(size_t) j]) < dsp::restFloor && std::abs (s2[(size_t) j]) < dsp::restFloor
               && env[(size_t) j] < dsp::restFloor && smoothedEnv[(size_t) j] < dsp::restFloor))
            return false;
    for (auto* states : { &s1, &s2, &env, &smoothedEnv })
        states->fill (0.0f);
    return true;
}

// The cut of a sub-chunk; once no gain arrives any more and the filters have
// rung out by the end of a tick, they are cleared and the cascade rests.
void LevelBank::runCut (float* const* main, int channels, int offset, int n, bool useMidSide, bool apply, const float* peak,
                        bool any) noexcept
{
    cascade.switchMode (useMidSide);
    int bands[numBands];
    const int numActive = cascade.listActiveBands (peak, channels, bands);
    cascade.setGains (gains, wPrev, wCur, clock.position(), n, channels);
    cascade.run (main, channels, offset, n, apply, bands, numActive);
    active = true;
    if (! any && clock.position() + n == dsp::tickLength && cascade.hasRungOut())
    {
        cascade.clear();
        active = false;
    }
}

// What the spectrum view shows: the cut at the end of this sub-chunk.
void LevelBank::updateDisplay (int n, bool any) noexcept
{
    const float p = (float) (clock.position() + n);
    displayWeight = std::max (wPrev[0] + p * (wCur[0] - wPrev[0]) / (float) dsp::tickLength,
                              wPrev[1] + p * (wCur[1] - wPrev[1]) / (float) dsp::tickLength);
    std::copy (gains[n - 1], gains[n - 1] + numBands, displayGains.begin());
    displayStale = true;
    silent = ! any && ! active && dsp::largestFrom0 (env.data(), numBands) < 0.001f;
}

const float* LevelBank::displayCut() const noexcept
{
    if (displayStale)
    {
        for (int j = 0; j < numBands; ++j)
        {
            const float mg = displayWeight * displayGains[(size_t) j];
            display[(size_t) j] =
                mg <= 1.0e-6f ? 0.0f : (mg >= 0.999999f ? -120.0f : dsp::gainToDecibels (1.0f - std::min (1.0f, mg)));
        }
        displayStale = false;
    }
    return display.data();
}

void LevelBank::clearAuditionStates() noexcept
{
    for (int c = 0; c < 2; ++c)
        for (int j = 0; j < numBands; ++j)
            audS1[c][j] = audS2[c][j] = 0.0f;
}

void LevelBank::computeNorm() noexcept
{
    double M = 0.0;
    for (int i = 0; i < numBands; ++i)
    {
        if (enabled[(size_t) i] == 0.0f)
            continue;
        std::complex<double> sum;
        for (int j = 0; j < numBands; ++j)
        {
            if (enabled[(size_t) j] == 0.0f)
                continue;
            const double r = g[(size_t) i] / g[(size_t) j];
            sum += 1.0 / std::complex<double> (1.0, Q * (r - 1.0 / r));
        }
        M = std::max (M, std::abs (sum));
    }
    norm = M > 0.0 ? (float) std::min ((double) auditionPeak / M, (double) auditionGainCap) : auditionGainCap;
    normDirty = false;
}

void LevelBank::renderAudition (const float* detector0, const float* detector1, float* out0, float* out1, int numSamples) noexcept
{
    if (normDirty)
        computeNorm();
    const float scale = kf * norm;
    const int channels = detector1 != nullptr ? 2 : 1;
    for (int c = 0; c < channels; ++c)
    {
        const float* in = c == 0 ? detector0 : detector1;
        float* out = c == 0 ? out0 : out1;
        float* z1 = audS1[c];
        float* z2 = audS2[c];
        for (int t = 0; t < numSamples; ++t)
        {
            const float x = dsp::sanitise (in[t]);
            float sum = 0.0f;
            for (int j = 0; j < numBands; ++j)
                sum += enabled[(size_t) j]
                    * dsp::svfStep (x, a1f[(size_t) j], a2f[(size_t) j], a3f[(size_t) j], z1[j], z2[j]).bandPass;
            out[t] = scale * sum;
        }
    }
    if (channels == 1)
        std::copy (out0, out0 + numSamples, out1);
}

void LevelBank::captureCurve (float* destination) const noexcept
{
    const auto& source = frozen ? heldEnv : smoothedEnv;
    for (int j = 0; j < numBands; ++j)
    {
        const float e = source[(size_t) j];
        destination[j] = e <= 1.0e-6f ? 0.0f : -std::min (132.0f, dsp::gainToDecibels (e) + 120.0f);
    }
}

void LevelBank::applyCurve (const float* curve) noexcept
{
    for (int j = 0; j < numBands; ++j)
    {
        const float v = curve[j];
        float e = v < -0.004f ? dsp::decibelsToGain (std::min (-v, 132.0f) - 120.0f) : 0.0f;
        if (! (e >= 0.0f && e <= 1.0e6f))
            e = 0.0f;
        heldEnv[(size_t) j] = e;
    }
    heldValid = true;
}
} // namespace zo::plugins::zuv::engine
