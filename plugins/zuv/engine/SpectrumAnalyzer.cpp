/*
 * Turns the detector signal into band levels in decibels. Samples pass through a DC blocker into
 * two rings, and every hop, a quarter of the FFT size, a frame is marked by noting where it ends,
 * its run of zeros and its channel count. The transform waits for runFrame(), which windows the
 * marked samples, sums bin energies per band and fills bands that own no bin. Changing the sample
 * rate clears everything, so a pending frame never meets a different size.
 */
#include "plugins/zuv/engine/SpectrumAnalyzer.h"

#include "plugins/zuv/engine/dsp/Units.h"

#include <algorithm>
#include <cmath>

namespace zo::plugins::zuv::engine
{
using dsp::twoPi;

// Builds transforms and windows for all three sizes and work buffers for the largest, so a later
// rate change selects among them without allocating.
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
    // Rounds to the nearest doubling of 48 kHz: 44.1 kHz gives 0 (2048 points), 96 kHz gives 1
    // (4096), and 192 kHz or more stays at 2 (8192).
    const int steps = (int) std::lround (std::log2 (sampleRate / 48000.0));
    order = 11 + std::clamp (steps, 0, 2);
    size = 1 << order;
    hop = size / 4;
    dcCoefficient = (float) (1.0 - twoPi * 5.0 / sampleRate);

    bandFirst.fill (0);
    bandCount.fill (0);
    // Skips DC and the Nyquist bin, so every bin b used here has a distinct mirror bin at size -
    // b, which runFrame() needs for two channels.
    for (int b = 1; b <= size / 2 - 1; ++b)
    {
        const float hz = (float) b * (float) sampleRate / (float) size;
        const int band = bandOfFrequency (hz);
        if (band < 0)
            continue;
        // A band is stored as first bin plus count, which relies on its bins being consecutive.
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
    // The rings now hold nothing but zeros, so the run starts at its cap and a frame of any size
    // counts as silent until something plays.
    zeroRun = maxSize;
    dcPrevIn[0] = dcPrevIn[1] = dcPrevOut[0] = dcPrevOut[1] = 0.0f;
    secondActive = false;
    framePending = false;
}

// Must run after writeIndex and zeroRun have moved past the hop. The channel count is captured
// here because a second channel may come or go before the frame is worked out. An unread earlier
// frame is simply replaced.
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

    bool frameDone = false;
    const bool two = ch1 != nullptr;
    // Runs up to the next frame or the end of the ring, whichever comes first.
    for (int i = 0; i < n;)
    {
        // Capping the span at the hop and at the ring's end lets each pass write one contiguous
        // stretch and stop exactly on a frame boundary.
        const int span = std::min ({ n - i, hop - hopCounter, ringSize - writeIndex });
        // Digital silence into a settled DC blocker writes zeros.
        const bool settled = dcPrevIn[0] == 0.0f && dcPrevOut[0] == 0.0f && dcPrevIn[1] == 0.0f && dcPrevOut[1] == 0.0f;
        if (settled && dsp::isSilent (ch0 + i, span) && (! two || dsp::isSilent (ch1 + i, span)))
        {
            for (int c = 0; c < (two ? 2 : 1); ++c)
                std::fill_n (rings[(size_t) c].begin() + writeIndex, span, 0.0f);
            zeroRun = std::min (zeroRun + span, maxSize);
        }
        else
        {
            const int lastPlaying = two ? blockDc<true> (ch0 + i, ch1 + i, span) : blockDc<false> (ch0 + i, nullptr, span);
            // With a span of 512 whose last nonzero sample is at 500, the run restarts at 11. The
            // cap keeps the count from overflowing during long silence and still covers the
            // largest frame.
            zeroRun = lastPlaying < 0 ? std::min (zeroRun + span, maxSize) : std::min (span - 1 - lastPlaying, maxSize);
        }
        writeIndex = (writeIndex + span) & ringMask;
        hopCounter += span;
        i += span;
        if (hopCounter >= hop)
        {
            frameCompleted();
            frameDone = true;
        }
    }
    return frameDone;
}

// The DC blocker on span samples into the rings at writeIndex, both channels
// side by side; returns the last sample that came out other than zero on
// either ring (-1 if none did).
template <bool two>
int SpectrumAnalyzer::blockDc (const float* ch0, const float* ch1, int span) noexcept
{
    const float R = dcCoefficient;
    float in0 = dcPrevIn[0], out0 = dcPrevOut[0], in1 = dcPrevIn[1], out1 = dcPrevOut[1];
    float* ring0 = rings[0].data() + writeIndex;
    float* ring1 = rings[1].data() + writeIndex;
    auto step = [R] (float x, float& in, float& out) {
        float y = x - in + R * out;
        // A rejected result clears both memories; otherwise it would return through R * out, or
        // through the stored input, on every later sample.
        if (dsp::isUnusable (y))
        {
            y = 0.0f;
            in = 0.0f;
        }
        else
        {
            in = x;
        }
        out = y;
        return y;
    };
    int lastPlaying = -1;
    for (int t = 0; t < span; ++t)
    {
        const float y0 = step (ch0[t], in0, out0);
        ring0[t] = y0;
        bool playing = y0 != 0.0f;
        if constexpr (two)
        {
            const float y1 = step (ch1[t], in1, out1);
            ring1[t] = y1;
            playing = playing || y1 != 0.0f;
        }
        lastPlaying = playing ? t : lastPlaying;
    }
    dcPrevIn[0] = in0;
    dcPrevOut[0] = out0;
    if constexpr (two)
    {
        dcPrevIn[1] = in1;
        dcPrevOut[1] = out1;
    }
    return lastPlaying;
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
    // Adding ringSize keeps the sum positive before masking. With n = 2048 and frameEnd = 512,
    // first is 14848, so the first run takes 1536 samples up to the ring's end and the second
    // takes 512 from index 0.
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
    // A unit sine gives its centre bin a power of n * n / 16, and the Hann window adds a quarter
    // of that in each neighbour, hence the 1.5. Dividing by the channel count averages the
    // channels. The added 1.0e-10 puts zero energy at -100 dB, matching the silent path.
    for (int band = 0; band < numBands; ++band)
        if (bandCount[(size_t) band] > 0)
            bandLevel[(size_t) band] =
                std::clamp (dsp::powerToDecibels (d * bandEnergy[(size_t) band] + 1.0e-10f), -100.0f, 40.0f);
    fillEmptyBands();
}

// Gives bands without a bin a level from their neighbours. It needs the levels of the populated
// bands to be written first.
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
    // Outside the populated range there is nothing to interpolate towards, so the nearest
    // populated level is held.
    for (int band = 0; band < first; ++band)
        bandLevel[(size_t) band] = bandLevel[(size_t) first];
    for (int band = last + 1; band < numBands; ++band)
        bandLevel[(size_t) band] = bandLevel[(size_t) last];

    int previous = first;
    for (int band = first + 1; band <= last; ++band)
    {
        if (bandCount[(size_t) band] == 0)
            continue;
        // Interpolates linearly in decibels: with band 3 at -40 and band 6 at -10, the gap is 3
        // and bands 4 and 5 become -30 and -20. Adjacent populated bands have a gap of 1, so the
        // loop does nothing.
        const int gap = band - previous;
        for (int k = 1; k < gap; ++k)
            bandLevel[(size_t) (previous + k)] = bandLevel[(size_t) previous]
                + (bandLevel[(size_t) band] - bandLevel[(size_t) previous]) * (float) k / (float) gap;
        previous = band;
    }
}
} // namespace zo::plugins::zuv::engine
