#pragma once

#include <array>
#include <vector>

#include "plugins/zuv/engine/BlockParams.h"
#include "plugins/zuv/engine/DisplayFrame.h"
#include "plugins/zuv/engine/focus/FocusBank.h"
#include "plugins/zuv/engine/level/LevelBank.h"
#include "plugins/zuv/engine/dsp/LinearRamp.h"
#include "plugins/zuv/engine/shape/ShapeBank.h"
#include "plugins/zuv/engine/SpectrumAnalyzer.h"
#include "plugins/zuv/engine/dsp/Svf.h"
#include "plugins/zuv/engine/dsp/TickClock.h"

namespace zo::plugins::zuv::engine
{
// The signal core: analyses the sidechain (or the track itself without a
// sidechain bus), computes the cut with the active engine and applies it in
// place, with click-free engine switching, sidechain audition, delta
// listening (what the cut removes) and recovery
// from non-finite audio. Zero latency; nothing here allocates after prepare.
class CutEngine
{
public:
    CutEngine();

    void prepare (double sampleRate, int maximumBlockSize);
    void setParameters (const BlockParams& params) noexcept;
    void process (float* const* main, int numMain, const float* const* sidechain, int numSidechain, int numSamples) noexcept;

    // Freeze hand-off: the active cut of an engine as a 32-value curve, and back.
    void captureFreezeCurve (Engine engine, float* destination) const noexcept;
    void applyFreezeCurve (const float* curve, Engine engineOfCurve) noexcept;

    // Reader side of the display hand-over (one reader thread).
    void readDisplayFrame (DisplayFrame& destination) noexcept { display.read (destination); }
    // Whether anyone shows the sidechain spectrum. While nobody does and no
    // running bank reads the analysis, its frames are not worked out.
    void setSpectrumWatched (bool watched) noexcept { spectrumWatched = watched; }

    const BlockParams& currentParams() const noexcept { return params; }
    const ShapeBank& shape() const noexcept { return shapeBank; }
    const LevelBank& level() const noexcept { return levelBank; }
    const FocusBank& focus() const noexcept { return focusBank; }
    bool isCrossfading() const noexcept { return crossfade.isRamping(); }
    float crossfadePosition() const noexcept { return crossfade.getCurrent(); }
    float auditionPosition() const noexcept { return audition.getCurrent(); }
    float deltaPosition() const noexcept { return delta.getCurrent(); }
    bool hasSidechain() const noexcept { return sidechainPresent; }
    double getSampleRate() const noexcept { return sampleRate; }

private:
    void filterDetector (const float* d0, const float* d1, int count) noexcept;
    void setDetectorFrequencies (float low, float high) noexcept;
    CutBank& bank (Engine engine) noexcept;
    const CutBank& bank (Engine engine) const noexcept;
    void mixAudition (float* const* main, int numMain, bool twoDetectorChannels, float shareStart, float shareEnd,
                      int numSamples) noexcept;
    void mixDelta (float* const* main, int numMain, int numSamples) noexcept;
    void recover (float* const* main, int numMain, int numSamples) noexcept;
    bool deltaInvolved() const noexcept { return delta.isRamping() || delta.getTarget() > 0.0f; }
    bool auditionInvolved() const noexcept { return audition.isRamping() || audition.getTarget() > 0.0f; }
    void resetPublishing() noexcept;
    void publish (bool frameCompleted) noexcept;

    double sampleRate = 48000.0;
    int blockSize = 512;
    BlockParams params;

    SpectrumAnalyzer spectrum;
    dsp::Svf highPass, lowPass;
    float highPassSet = -1.0f, lowPassSet = -1.0f;
    bool detectorReady = false;
    // The audition signals: the band-limited detector, and a bank's own.
    std::array<std::vector<float>, 2> detectorAudition, bankAudition;
    // The track as it came in, while delta listening needs it.
    std::array<std::vector<float>, 2> deltaDry;

    dsp::TickClock tickClock;
    bool sidechainPresent = false;

    ShapeBank shapeBank;
    LevelBank levelBank;
    FocusBank focusBank;
    dsp::LinearRamp audition, crossfade, delta;
    Engine previousEngine = Engine::shape;
    bool bankAuditionComputed = false, bankAuditionPreviousBlock = false;
    float crossfadeCopy[2][dsp::tickLength] {};

    bool settleOnNextParameters = true;
    // A freeze curve applied in this block, per engine, survives the reset of
    // an engine switched in during the same block.
    bool curveAppliedThisBlock[engineCount] {};
    std::array<float, numBands> appliedCurve[engineCount] {};

    bool spectrumWatched = false;
    DisplayFrame working;
    std::array<float, numBands> lastPublishedCut {};
    int lastFlags = 255;
    DisplayTripleBuffer display;
};
} // namespace zo::plugins::zuv::engine
