#include "plugins/zuv/engine/shape/BellCascade.h"

#include "plugins/zuv/engine/dsp/CpuFeatures.h"
#include "plugins/zuv/engine/dsp/Lanes.h"
#include "plugins/zuv/engine/dsp/SvfStep.h"

#include <algorithm>
#include <limits>

namespace zo::plugins::zuv::engine
{
using bellLanes::Handover;
using bellLanes::laneOf;
using bellLanes::rowOf;
using bellLanes::rows;
using bellLanes::width;

// The eight-lane helpers below run only inside this file's AVX function, so
// how a baseline build would pass their vectors between files never matters.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace
{
using dsp::lanes::absolute;
using dsp::lanes::any;
using dsp::lanes::F4;
using dsp::lanes::F8;
using dsp::lanes::load;
using dsp::lanes::MaskOf;
using dsp::lanes::select;
using dsp::lanes::splat;
using dsp::lanes::store;

// The gains as retarget takes them (set * 32 + band), in the lanes' layout.
void toLanes (const float* gains, float (*lanes)[width]) noexcept
{
    for (int set = 0; set < 2; ++set)
        for (int b = 0; b < numBands; ++b)
            lanes[rowOf (b)][laneOf (set, b)] = gains[set * numBands + b];
}

// What retarget works on, lane by lane (rows * width of each).
struct RetargetLanes
{
    const float *wanted, *before, *g;
    float *gain, *gainBefore, *m1, *a1, *a2, *c0, *dm1, *da1;
    std::int32_t* ramps;
};

// A bell's coefficients for a linear gain A, with one division: QA = Q A,
// D = QA (1 + g^2) + g and 1/(QA D) give k = 1/QA, m1 = (A^2 - 1) k and
// a1 = 1 / (1 + g (g + k)) = QA / D; a2 = g a1, c0 = 1 + m1 a2; an open
// bell's m1 is 0.
template <typename F>
struct Coefficients
{
    F m1, a1, a2, c0;
};

template <typename F>
[[gnu::always_inline]] inline Coefficients<F> coefficientsFor (F A, F g) noexcept
{
    const F one = splat<F> (1.0f);
    const F qa = BellCascade::bellQ * A;
    const F d = qa * (one + g * g) + g;
    const F inverse = one / (qa * d);
    const F m1 = select (A != one, (A * A - one) * d * inverse, splat<F> (0.0f));
    const F a1 = qa * qa * inverse;
    const F a2 = g * a1;
    return { m1, a1, a2, one + m1 * a2 };
}

// Every bell handed its new gain: the ramp's slopes, the targets, and the
// bookkeeping of what ramps (flags as bit masks: no branch, no lane taken apart).
template <typename F, bool wasRamping>
[[gnu::always_inline]] inline Handover retargetLanes (const RetargetLanes& l, float back) noexcept
{
    using M = typename MaskOf<F>::type;
    constexpr int step = (int) (sizeof (F) / sizeof (float));
    const F one = splat<F> (1.0f), none = splat<F> (0.0f), tiny = splat<F> (0.0001f), backs = splat<F> (back);
    const F perSample = splat<F> (1.0f / (float) dsp::tickLength);
    M anyRamp {}, anyClosed {};
    for (int at = 0; at < rows * width; at += step)
    {
        const F A = load<F> (l.wanted + at), handedBefore = load<F> (l.before + at);
        const F going = load<F> (l.gain + at), from = load<F> (l.gainBefore + at);
        const M wasRamp = wasRamping ? load<M> (l.ramps + at) : M {};
        const M changed = A != handedBefore;
        // The gain the bell has now; a tiny change, or one back to where the
        // bell already is, lands at once. A ramp cut short goes on to its target.
        const F current = select (wasRamp, from, going);
        const M rampsAnew = (absolute (A - handedBefore) >= tiny) & ((current != A) | wasRamp);
        const M ramps = select (changed, rampsAnew, wasRamp);
        store (l.gainBefore + at, select (changed, select (rampsAnew, current, A), from));
        store (l.gain + at, select (changed, A, going));
        store (l.ramps + at, ramps);
        anyRamp |= ramps;
        anyClosed |= A != one;

        const auto c = coefficientsFor (A, load<F> (l.g + at));
        F m1 = load<F> (l.m1 + at), a1 = load<F> (l.a1 + at);
        const F newM1 = select (changed, c.m1, m1), newA1 = select (changed, c.a1, a1);
        if constexpr (wasRamping)
        {
            // Where the running ramp stands: at tick position - 1, its last sample.
            m1 = m1 + backs * load<F> (l.dm1 + at);
            a1 = a1 + backs * load<F> (l.da1 + at);
        }
        store (l.a2 + at, select (changed, c.a2, load<F> (l.a2 + at)));
        store (l.c0 + at, select (changed, c.c0, load<F> (l.c0 + at)));
        // Linear across the tick, landing exactly at its end.
        store (l.dm1 + at, select (ramps, (newM1 - m1) * perSample, none));
        store (l.da1 + at, select (ramps, (newA1 - a1) * perSample, none));
        store (l.m1 + at, newM1);
        store (l.a1 + at, newA1);
    }
    return { any (anyRamp), any (anyClosed) };
}

Handover retargetBaseline (const RetargetLanes& l, bool wasRamping, float back) noexcept
{
    return wasRamping ? retargetLanes<F4, true> (l, back) : retargetLanes<F4, false> (l, back);
}

#if ZUV_WIDE_KERNELS
// Eight lanes on AVX, no fused operations: the same bits as four.
ZUV_WIDE_TARGET Handover retargetAvx (const RetargetLanes& l, bool wasRamping, float back) noexcept
{
    return wasRamping ? retargetLanes<F8, true> (l, back) : retargetLanes<F8, false> (l, back);
}
#endif
} // namespace

bellLanes::Handover BellCascade::handOver (const float* wanted, const float* before, bool wasRamping, float back) noexcept
{
    const RetargetLanes l { wanted,           before,          &bells.g[0][0],  &gain[0][0],     &gainBefore[0][0],
                            &bells.m1[0][0],  &bells.a1[0][0], &bells.a2[0][0], &bells.c0[0][0], &bells.dm1[0][0],
                            &bells.da1[0][0], &rampLanes[0][0] };
#if ZUV_WIDE_KERNELS
    if (dsp::hasAvx())
        return retargetAvx (l, wasRamping, back);
#endif
    return retargetBaseline (l, wasRamping, back);
}

void BellCascade::prepare (double sampleRate) noexcept
{
    const double nyquistLimit = highestTunedFrequency (sampleRate);
    for (int set = 0; set < 2; ++set)
        for (int b = 0; b < numBands; ++b)
            bells.g[rowOf (b)][laneOf (set, b)] =
                (float) dsp::svfWarp (std::clamp (bandCentre (b), 5.0, nyquistLimit), sampleRate);
    landAll();
}

void BellCascade::reset() noexcept
{
    std::fill_n (&gain[0][0], rows * width, 1.0f);
    handed.fill (1.0f);
    std::fill_n (&handedLanes[0][0], rows * width, 1.0f);
    handedAllOpen = true;
    clearFilterStates();
    landAll();
}

void BellCascade::clearStates() noexcept
{
    landAll();
    clearFilterStates();
}

void BellCascade::clearFilterStates() noexcept
{
    std::fill_n (&bells.s1[0][0], rows * width, 0.0f);
    std::fill_n (&bells.s2[0][0], rows * width, 0.0f);
}

void BellCascade::landAll() noexcept
{
    // A hand-over from gains that differ everywhere (NaN never equals) to the
    // gains the bells have: each lands at once, no ramp.
    alignas (32) float unlike[rows][width];
    std::fill_n (&unlike[0][0], rows * width, std::numeric_limits<float>::quiet_NaN());
    const auto result = handOver (&gain[0][0], &unlike[0][0], false, 0.0f);
    ramping = false;
    position = tickLength;
    open = ! result.anyClosed;
}

bool BellCascade::retarget (const float* targets) noexcept
{
    // The same gains as last time with no ramp running: nothing to do (the
    // common case with a steady or silent sidechain).
    if (! rampRunning() && dsp::lanes::allEqual (targets, handed.data(), 2 * numBands))
    {
        ramping = false;
        open = handedAllOpen;
        return open;
    }

    alignas (32) float wanted[rows][width];
    toLanes (targets, wanted);
    const bool wasRamping = rampRunning();
    const auto result =
        handOver (&wanted[0][0], &handedLanes[0][0], wasRamping, wasRamping ? (float) (position - tickLength) : 0.0f);

    ramping = result.anyRamp;
    position = 0;
    open = ! result.anyClosed && ! ramping;
    std::copy (targets, targets + 2 * numBands, handed.begin());
    std::copy (&wanted[0][0], &wanted[0][0] + rows * width, &handedLanes[0][0]);
    handedAllOpen = ! result.anyClosed;
    return open;
}

void BellCascade::process (float* const* channels, int numChannels, int offset, int n, bool midSide, bool write) noexcept
{
    float* left = channels[0] + offset;
    float* right = numChannels > 1 ? channels[1] + offset : nullptr;
    for (int start = 0; start < n; start += tickLength)
        processChunk (left + start, right != nullptr ? right + start : nullptr, std::min (tickLength, n - start), midSide, write);
}

void BellCascade::processChunk (float* left, float* right, int n, bool midSide, bool write) noexcept
{
    // A mono track runs set 0; set 1 hears silence.
    alignas (32) float io[tickLength][2];
    for (int t = 0; t < n; ++t)
    {
        const float l = left[t], r = right != nullptr ? right[t] : 0.0f;
        io[t][0] = right != nullptr && midSide ? 0.5f * (l + r) : l;
        io[t][1] = right != nullptr && midSide ? 0.5f * (l - r) : r;
    }

    const bool shortcut = open && openShortcut;
    if (shortcut)
        bellLanes::runOpen (bells, io, n);
    else
        bellLanes::runCascade (bells, io, io, n, position, rampRunning());
    position = std::min (position + n, tickLength);

    // Open bells leave the channels as they came, but for mid/side's round
    // trip, which the cascade would leave too.
    if (! write || (shortcut && ! (right != nullptr && midSide)))
        return;
    for (int t = 0; t < n; ++t)
    {
        if (right == nullptr)
        {
            left[t] = io[t][0];
            continue;
        }
        left[t] = midSide ? io[t][0] + io[t][1] : io[t][0];
        right[t] = midSide ? io[t][0] - io[t][1] : io[t][1];
    }
}
} // namespace zo::plugins::zuv::engine
