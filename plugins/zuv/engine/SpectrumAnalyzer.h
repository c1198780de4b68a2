#pragma once

#include <array>
#include <memory>
#include <vector>

#include "plugins/zuv/engine/BandLayout.h"
#include "plugins/zuv/engine/Fft.h"

namespace zo::plugins::zuv::engine
{
// Sidechain spectrum on the 32 bands: a Hann-windowed FFT every quarter frame
// (2048 points at 44.1/48 kHz, more at higher rates), both detector channels
// in one complex transform. A frame is worked out when its levels are first
// asked for, so frames nobody reads cost nothing; the ring keeps the newest
// frame's samples until the next one is due. Everything is allocated at
// construction.
class SpectrumAnalyzer
{
public:
    static constexpr int maxOrder = 13;
    static constexpr int maxSize = 1 << maxOrder;

    SpectrumAnalyzer();

    // Chooses the FFT size for the rate, rebuilds the bin assignment and clears.
    void setSampleRate (double sampleRate);
    void clear() noexcept;

    // Feeds n samples of the detector (ch1 may be null). Returns true when an
    // analysis frame completed during these samples.
    bool feed (const float* ch0, const float* ch1, int n) noexcept;

    // True when the newest completed frame has been worked out already.
    bool hasLevels() const noexcept { return ! framePending; }
    // The band levels of the newest completed frame (-100 dB before the first).
    const float* levels() noexcept
    {
        if (framePending)
            runFrame();
        return bandLevel.data();
    }
    int fftSize() const noexcept { return size; }
    int hopSize() const noexcept { return hop; }
    int firstBin (int band) const noexcept { return bandFirst[(size_t) band]; }
    int binCount (int band) const noexcept { return bandCount[(size_t) band]; }

private:
    void frameCompleted() noexcept;
    template <bool two>
    int blockDc (const float* ch0, const float* ch1, int span) noexcept;
    void runFrame() noexcept;
    void fillEmptyBands() noexcept;

    std::array<std::unique_ptr<Fft>, 3> ffts;
    std::array<std::vector<float>, 3> windows;
    int order = 11, size = 2048, hop = 512;
    float dcCoefficient = 0.0f;

    // Twice the largest frame, so a frame's samples outlast the next hop.
    static constexpr int ringSize = 2 * maxSize;
    static constexpr int ringMask = ringSize - 1;

    std::array<std::vector<float>, 2> rings;
    int writeIndex = 0, hopCounter = 0;
    float dcPrevIn[2] {}, dcPrevOut[2] {};
    bool secondActive = false;
    int zeroRun = 0; // consecutive samples written as exact zeros on every ring

    // The newest completed frame, not yet worked out: where it ends in the
    // rings, its silent run and its channels at that moment.
    bool framePending = false;
    int frameEnd = 0, frameZeroRun = 0, frameChannels = 1;

    // The windowed frame, and its transform.
    std::vector<float> workRe, workIm, binRe, binIm;

    std::array<int, numBands> bandFirst {}, bandCount {};
    std::array<float, numBands> bandEnergy {}, bandLevel {};
};
} // namespace zo::plugins::zuv::engine
