#pragma once

#include <array>
#include <cmath>

#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/engine/CutBank.h"
#include "plugins/zuv/engine/dsp/LinearRamp.h"
#include "plugins/zuv/engine/dsp/LogGlide.h"
#include "plugins/zuv/engine/dsp/TickClock.h"
#include "plugins/zuv/engine/level/LevelCascade.h"

namespace zo::plugins::zuv::engine
{
// The level engine: 32 band-pass detectors spread between the low and high
// cut follow the sidechain per sample; the louder a band plays, the more of
// it is subtracted from the track by a cascade of band-passes.
class LevelBank final : public CutBank
{
public:
    // The cut's depth at 100 % amount (it grows with the amount squared).
    static constexpr float depthFactor = 75.0f;
    // The followers' time constants are the set attack and release times
    // times 5/π; the envelopes are then smoothed once more over 2/π ms. Both
    // are written to seven places, as the engine has always run them.
    static constexpr double timeScale = 1.5915494;           // 5/π
    static constexpr double envelopeSmoothingMs = 0.6366197; // 2/π
    // The bands narrow as the cut lines close in: Q is √2 when the lines are
    // 19980 Hz or more apart (20 Hz to 20 kHz) and grows linearly to 4 + √2
    // as they meet.
    static constexpr double qFullRange = 1.4142136; // √2
    static constexpr double qZeroRange = 5.4142136; // 4 + √2
    static constexpr double qRange = 19980.0;       // Hz
    // The audition is normalised so that the summed bands peak at +12 dB
    // (10^(12/20) to five figures), and never gains more than 0.25.
    static constexpr float auditionGainCap = 0.25f;
    static constexpr float auditionPeak = 3.9811f;

    // The bands between two cut lines: the edges as the bands use them (at
    // least 1 Hz, and 1 Hz apart), the Q they share, and the band
    // frequencies, evenly spread in log frequency from the low edge to the
    // high one. The engine and its display both lay the bands out here.
    struct Layout
    {
        float low = 20.0f, high = 20000.0f;
        double q = qFullRange;

        double frequency (int band) const noexcept { return low * std::pow ((double) high / low, band / (numBands - 1.0)); }
    };
    static Layout layoutFor (double lowCut, double highCut) noexcept;
    // Glides that keep parameter changes from clicking: the depth (at most
    // this log step per sample, about 45 ms from 0 to 100 %), the move between
    // held and live envelopes, the pan weights (a full unit of weight per this
    // time) and the band edges (time constant in log frequency).
    static constexpr float depthGlidePerSample = 0.004f;
    static constexpr double freezeGlideSeconds = 0.02;
    static constexpr double weightGlideSeconds = 0.02;
    static constexpr double edgeGlideSeconds = 0.015;

    void prepare (double sampleRate);
    void reset() noexcept override;
    // Held envelopes survive a reset, so a frozen cut is kept.
    void recover() noexcept override { reset(); }

    void setParameters (const BlockParams& params, bool active) noexcept override;
    void setFreeze (bool freeze) noexcept override { updateFreeze (freeze); }
    void releaseFreeze() noexcept override { clearFreeze(); }

    void setAmount (float amount) noexcept;
    void setEdgeTargets (float lowCut, float highCut) noexcept;
    void setTimes (float attackMs, float releaseMs) noexcept;
    void updateFreeze (bool freeze) noexcept;
    void clearFreeze() noexcept;
    void settle() noexcept override;

    // One chunk: the detector (ch1 may be null) drives the cut of the main
    // channels, with the pan and mode of the last parameters.
    void process (const float* detector0, const float* detector1, float* const* main, int numMain, int numSamples,
                  bool apply) noexcept override;

    // The sidechain heard through the 32 bands, normalised; writes numSamples
    // samples per detector channel into out0/out1.
    bool hasOwnAudition() const noexcept override { return true; }
    void renderAudition (const float* detector0, const float* detector1, float* out0, float* out1,
                         int numSamples) noexcept override;
    void clearAuditionStates() noexcept override;

    // Freeze hand-off, in the curve encoding (0 silent, -120 full scale).
    void captureCurve (float* destination) const noexcept override;
    void applyCurve (const float* curve) noexcept override;

    bool isFrozen() const noexcept override { return frozen; }
    bool isIdle() const noexcept override { return silent; }
    bool isHeldValid() const noexcept { return heldValid; }
    bool isSilent() const noexcept { return silent; }
    bool isActive() const noexcept { return active; }
    const float* displayCut() const noexcept override;
    const float* smoothedEnvelopes() const noexcept { return smoothedEnv.data(); }
    double bandFrequency (int band) const noexcept { return frequency[(size_t) band]; }
    bool isBandEnabled (int band) const noexcept { return enabled[(size_t) band] != 0.0f; }
    double lowEdge() const noexcept { return edgeLow; }
    double highEdge() const noexcept { return edgeHigh; }
    float auditionNorm() const noexcept { return norm; }
    float currentDepth() const noexcept { return depth.getCurrent(); }

private:
    void computeLayout() noexcept;
    bool glideEdges() noexcept;
    void tune (const double* bandG, double bandK) noexcept;
    void tuneBetweenTicks (int position) noexcept;
    void computeNorm() noexcept;
    void startTick() noexcept;
    void runSubChunk (const float* d0, const float* d1, float* const* main, int numMain, int offset, int n, bool midSide,
                      bool apply) noexcept;
    bool detectorsAtRest (const float* d0, const float* d1, int offset, int n) noexcept;
    // What every band of the detectors takes per sample t < n of a sub-chunk:
    // the input, the depth, the share of the held envelopes and of the live ones.
    struct DetectorSamples
    {
        float x[dsp::tickLength], depth[dsp::tickLength], held[dsp::tickLength], live[dsp::tickLength];
    };
    void runDetectors (const float* d0, const float* d1, int offset, int n, float* peak) noexcept;
    void runDetectorsWide (const DetectorSamples& in, int n, float* peak) noexcept;
    void runDetectors512 (const DetectorSamples& in, int n, float* peak) noexcept;
    void runDetectorBands (const DetectorSamples& in, int n, float* peak) noexcept;
    void runCut (float* const* main, int channels, int offset, int n, bool useMidSide, bool apply, const float* peak,
                 bool any) noexcept;
    void updateDisplay (int n, bool any) noexcept;

    double sampleRate = 48000.0;
    float pan = 0.0f;
    bool midSide = false;
    double edgeLow = 20.0, edgeHigh = 20000.0, targetLow = 20.0, targetHigh = 20000.0;
    double approachLow = 20.0, approachHigh = 20000.0; // the first of the two glides
    bool snap = true;
    double glideCoeff = 0.0;
    double Q = qFullRange, k = 1.0 / qFullRange;
    float kf = (float) (1.0 / qFullRange);

    std::array<float, numBands> enabled {};
    // The layout's targets: band frequencies, g = tan(pi f / rate) and k = 1/Q.
    std::array<double, numBands> frequency {}, g {};
    // What the filters run with now (differs from the targets while retuning).
    std::array<double, numBands> tunedG {}, retuneFromG {};
    double kNow = 1.0 / qFullRange, retuneFromK = 1.0 / qFullRange;
    bool retuning = false;
    std::array<float, numBands> a1f {}, a2f {}, a3f {};

    std::array<float, numBands> s1 {}, s2 {}, env {}, smoothedEnv {}, heldEnv {};
    float attackCoeff = 0, releaseCoeff = 0, envSmoothCoeff = 0;
    float lastAttack = -1.0f, lastRelease = -1.0f;
    dsp::LogGlide depth;       // 75 amount^2, per sample
    dsp::LinearRamp heldShare; // 1 = the cut follows the held envelopes, 0 = the live ones
    float weightStep = 0.0f;   // the most a pan weight moves in one tick
    // The cut gain of every band per sample of the current sub-chunk.
    float gains[dsp::tickLength][numBands] {};
    bool gainsCleared = true; // every entry of gains is zero
    bool frozen = false, heldValid = false, silent = true;

    LevelCascade cascade;
    // Pan weights per channel: at the start and end of the tick, and wanted.
    float wPrev[2] { 1, 1 }, wCur[2] { 1, 1 }, wTarget[2] { 1, 1 };
    bool active = false;
    // What the spectrum view shows, the cut at the end of the last sub-chunk:
    // kept as the weight and gains it comes from, and put in decibels only when
    // read (once a host block, not at every tick). Read on the audio thread.
    float displayWeight = 0.0f;
    std::array<float, numBands> displayGains {};
    mutable std::array<float, numBands> display {};
    mutable bool displayStale = false;
    dsp::TickClock clock;

    float audS1[2][numBands] {}, audS2[2][numBands] {};
    float norm = auditionGainCap;
    bool normDirty = true;
};
} // namespace zo::plugins::zuv::engine
