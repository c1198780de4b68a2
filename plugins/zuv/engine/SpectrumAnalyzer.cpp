#include "plugins/zuv/engine/SpectrumAnalyzer.h"

#include "plugins/zuv/engine/dsp/Units.h"

#include <algorithm>
#include <cmath>

namespace zo::plugins::zuv
{
using dsp::twoPi;

SpectrumAnalyzer::SpectrumAnalyzer()
{
    for (int i = 0; i < 3; ++i)
    {
        const int n = 1 << (11 + i);
        ffts[(size_t) i] = std::make_unique<Fft> (11 + i);
        auto& w = windows[(size_t) i];
        w.resize ((size_t) n);
        for (int k = 0; k < n; ++k)
            w[(size_t) k] = (float) (0.5 - 0.5 * std::cos (twoPi * k / (n - 1)));
    }
    for (auto& ring : rings)
        ring.assign ((size_t) ringSize, 0.0f);
    for (auto* buffer : { &workRe, &workIm, &binRe, &binIm })
        buffer->assign ((size_t) maxSize, 0.0f);
    bandLevel.fill (-100.0f);
    setSampleRate (48000.0);
}

void SpectrumAnalyzer::setSampleRate (double sampleRate)
{
    const int steps = (int) std::lround (std::log2 (sampleRate / 48000.0));
    order = 11 + std::clamp (steps, 0, 2);
    size = 1 << order;
    hop = size / 4;
    dcCoefficient = (float) (1.0 - twoPi * 5.0 / sampleRate);

    bandFirst.fill (0);
    bandCount.fill (0);
    for (int b = 1; b <= size / 2 - 1; ++b)
    {
        const float hz = (float) b * (float) sampleRate / (float) size;
        const int band = bandOfFrequency (hz);
        if (band < 0)
            continue;
        if (bandCount[(size_t) band] == 0)
            bandFirst[(size_t) band] = b;
        ++bandCount[(size_t) band];
    }
    clear();
}

void SpectrumAnalyzer::clear() noexcept
{
    for (auto& ring : rings)
        std::fill (ring.begin(), ring.end(), 0.0f);
    bandLevel.fill (-100.0f);
    writeIndex = hopCounter = 0;
    zeroRun = maxSize;
    dcPrevIn[0] = dcPrevIn[1] = dcPrevOut[0] = dcPrevOut[1] = 0.0f;
    secondActive = false;
    framePending = false;
}

void SpectrumAnalyzer::frameCompleted() noexcept
{
    hopCounter = 0;
    framePending = true;
    frameEnd = writeIndex;
    frameZeroRun = zeroRun;
    frameChannels = secondActive ? 2 : 1;
}

bool SpectrumAnalyzer::feed (const float* ch0, const float* ch1, int n) noexcept
{
    if (ch1 != nullptr && ! secondActive)
    {
        // Channel 1 appears: give it channel 0's history so both rings agree.
        std::copy (rings[0].begin(), rings[0].end(), rings[1].begin());
        dcPrevIn[1] = dcPrevIn[0];
        dcPrevOut[1] = dcPrevOut[0];
    }
    secondActive = ch1 != nullptr;

    const float R = dcCoefficient;
    bool frameDone = false;
    for (int i = 0; i < n; ++i)
    {
        // Digital silence into a settled DC blocker writes zeros: whole runs
        // up to the next frame or the end of the ring at once.
        if (dcPrevIn[0] == 0.0f && dcPrevOut[0] == 0.0f && dcPrevIn[1] == 0.0f && dcPrevOut[1] == 0.0f)
        {
            const int span = std::min ({ n - i, hop - hopCounter, ringSize - writeIndex });
            if (dsp::isSilent (ch0 + i, span) && (ch1 == nullptr || dsp::isSilent (ch1 + i, span)))
            {
                for (int c = 0; c < (ch1 != nullptr ? 2 : 1); ++c)
                    std::fill_n (rings[(size_t) c].begin() + writeIndex, span, 0.0f);
                zeroRun = std::min (zeroRun + span, maxSize);
                writeIndex = (writeIndex + span) & ringMask;
                hopCounter += span;
                i += span - 1;
                if (hopCounter >= hop)
                {
                    frameCompleted();
                    frameDone = true;
                }
                continue;
            }
        }

        bool allZero = true;
        for (int c = 0; c < (ch1 != nullptr ? 2 : 1); ++c)
        {
            const float x = c == 0 ? ch0[i] : ch1[i];
            float y = x - dcPrevIn[c] + R * dcPrevOut[c];
            if (dsp::isUnusable (y))
            {
                y = 0.0f;
                dcPrevIn[c] = 0.0f;
            }
            else
            {
                dcPrevIn[c] = x;
            }
            dcPrevOut[c] = y;
            rings[(size_t) c][(size_t) writeIndex] = y;
            allZero = allZero && y == 0.0f;
        }
        zeroRun = allZero ? std::min (zeroRun + 1, maxSize) : 0;
        writeIndex = (writeIndex + 1) & ringMask;
        if (++hopCounter >= hop)
        {
            frameCompleted();
            frameDone = true;
        }
    }
    return frameDone;
}

void SpectrumAnalyzer::runFrame() noexcept
{
    framePending = false;
    const int n = size;
    if (frameZeroRun >= n)
    {
        // The whole frame is digital silence: every band reads the floor,
        // exactly what the transform would give.
        bandLevel.fill (-100.0f);
        return;
    }
    const auto& window = windows[(size_t) (order - 11)];
    auto& fft = *ffts[(size_t) (order - 11)];
    const int channels = frameChannels;

    // Channel 0 as the real part, channel 1 (or silence) as the imaginary
    // part: the frame's samples in the rings, in at most two runs (it may
    // wrap around the end), so the loops run as vector code.
    const float* r0 = rings[0].data();
    const float* r1 = rings[1].data();
    const int first = (frameEnd - n + ringSize) & ringMask;
    const int firstRun = std::min (n, ringSize - first);
    for (int run = 0; run < 2; ++run)
    {
        const int from = run == 0 ? 0 : firstRun, to = run == 0 ? firstRun : n;
        const int at = run == 0 ? first : 0;
        for (int i = from; i < to; ++i)
            workRe[(size_t) i] = r0[at + i - from] * window[(size_t) i];
        for (int i = from; i < to; ++i)
            workIm[(size_t) i] = channels == 2 ? r1[at + i - from] * window[(size_t) i] : 0.0f;
    }
    fft.forward (workRe.data(), workIm.data(), binRe.data(), binIm.data());

    // For two real signals packed as x0 + j x1, |X0[b]|^2 + |X1[b]|^2 is
    // (|Z[b]|^2 + |Z[N-b]|^2) / 2; for one it is |Z[b]|^2.
    for (int band = 0; band < numBands; ++band)
    {
        float e = 0.0f;
        for (int b = bandFirst[(size_t) band], end = b + bandCount[(size_t) band]; b < end; ++b)
        {
            const float lower = binRe[(size_t) b] * binRe[(size_t) b] + binIm[(size_t) b] * binIm[(size_t) b];
            if (channels == 2)
            {
                const size_t m = (size_t) (n - b);
                e += 0.5f * (lower + binRe[m] * binRe[m] + binIm[m] * binIm[m]);
            }
            else
            {
                e += lower;
            }
        }
        bandEnergy[(size_t) band] = e;
    }

    // A full-scale sine centred in a bin reads 0 dB.
    const float d = 16.0f / (1.5f * (float) n * (float) n) / (float) channels;
    for (int band = 0; band < numBands; ++band)
        if (bandCount[(size_t) band] > 0)
            bandLevel[(size_t) band] =
                std::clamp (dsp::powerToDecibels (d * bandEnergy[(size_t) band] + 1.0e-10f), -100.0f, 40.0f);
    fillEmptyBands();
}

void SpectrumAnalyzer::fillEmptyBands() noexcept
{
    int first = -1, last = -1;
    for (int band = 0; band < numBands; ++band)
        if (bandCount[(size_t) band] > 0)
        {
            if (first < 0)
                first = band;
            last = band;
        }

    if (first < 0)
    {
        bandLevel.fill (-100.0f);
        return;
    }
    for (int band = 0; band < first; ++band)
        bandLevel[(size_t) band] = bandLevel[(size_t) first];
    for (int band = last + 1; band < numBands; ++band)
        bandLevel[(size_t) band] = bandLevel[(size_t) last];

    int previous = first;
    for (int band = first + 1; band <= last; ++band)
    {
        if (bandCount[(size_t) band] == 0)
            continue;
        const int gap = band - previous;
        for (int k = 1; k < gap; ++k)
            bandLevel[(size_t) (previous + k)] = bandLevel[(size_t) previous]
                + (bandLevel[(size_t) band] - bandLevel[(size_t) previous]) * (float) k / (float) gap;
        previous = band;
    }
}
} // namespace zo::plugins::zuv
