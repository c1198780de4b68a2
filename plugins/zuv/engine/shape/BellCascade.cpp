#include "plugins/zuv/engine/shape/BellCascade.h"

#include "plugins/zuv/engine/dsp/SvfStep.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zo::plugins::zuv
{
using bellLanes::laneOf;
using bellLanes::rowOf;
using bellLanes::rows;
using bellLanes::width;

namespace
{
// Four lanes: the baseline's own width, which every comparison and select
// maps onto (eight would be taken apart lane by lane there).
constexpr int quad = 4;
typedef float V __attribute__ ((vector_size (quad * sizeof (float))));
typedef int Mask __attribute__ ((vector_size (quad * sizeof (int))));

template <typename T>
[[gnu::always_inline]] inline T load (const void* p) noexcept
{
    T v;
    std::memcpy (&v, p, sizeof v);
    return v;
}

template <typename T>
[[gnu::always_inline]] inline void store (void* p, T v) noexcept
{
    std::memcpy (p, &v, sizeof v);
}

[[gnu::always_inline]] inline V splat (float x) noexcept
{
    return V {} + x;
}

// m ? a : b lane by lane, as bit operations (a vector ?: is taken apart lane
// by lane where the target has no blend).
[[gnu::always_inline]] inline V select (Mask m, V a, V b) noexcept
{
    return (V) (((Mask) a & m) | ((Mask) b & ~m));
}

[[gnu::always_inline]] inline Mask select (Mask m, Mask a, Mask b) noexcept
{
    return (a & m) | (b & ~m);
}

[[gnu::always_inline]] inline V absolute (V x) noexcept
{
    return (V) ((Mask) x & (Mask {} + 0x7fffffff));
}

int anyLane (Mask m) noexcept
{
    int any = 0;
    for (int lane = 0; lane < quad; ++lane)
        any |= m[lane];
    return any != 0;
}

// The gains as retarget takes them (set * 32 + band), in the lanes' layout.
void toLanes (const float* gains, float (*lanes)[width]) noexcept
{
    for (int set = 0; set < 2; ++set)
        for (int b = 0; b < numBands; ++b)
            lanes[rowOf (b)][laneOf (set, b)] = gains[set * numBands + b];
}

// A bell's coefficients for a linear gain A: k = 1/(Q A), m1 = (A^2 - 1) k,
// a1 = 1 / (1 + g (g + k)), a2 = g a1, c0 = 1 + m1 a2; an open bell's m1 is 0.
struct Coefficients
{
    float m1, a1, a2, c0;
};

[[gnu::always_inline]] inline Coefficients coefficientsFor (float A, float g) noexcept
{
    const float k = 1.0f / (BellCascade::bellQ * A);
    const float m1 = A == 1.0f ? 0.0f : (A * A - 1.0f) * k;
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    return { m1, a1, a2, 1.0f + m1 * a2 };
}
} // namespace

void BellCascade::prepare (double sampleRate) noexcept
{
    const double nyquistLimit = highestTunedFrequency (sampleRate);
    for (int set = 0; set < 2; ++set)
        for (int b = 0; b < numBands; ++b)
            bells.g[rowOf (b)][laneOf (set, b)] = (float) dsp::svfWarp (std::clamp (bandCentre (b), 5.0, nyquistLimit), sampleRate);
    landAll();
}

void BellCascade::reset() noexcept
{
    std::fill_n (&gain[0][0], rows * width, 1.0f);
    handed.fill (1.0f);
    handedAllOpen = true;
    for (int r = 0; r < rows; ++r)
        std::fill_n (bells.s1[r], width, 0.0f), std::fill_n (bells.s2[r], width, 0.0f);
    landAll();
}

void BellCascade::clearStates() noexcept
{
    landAll();
    for (int r = 0; r < rows; ++r)
        std::fill_n (bells.s1[r], width, 0.0f), std::fill_n (bells.s2[r], width, 0.0f);
}

void BellCascade::landAll() noexcept
{
    constexpr int count = rows * width;
    const float* A = &gain[0][0];
    const float* g = &bells.g[0][0];
    float *m1 = &bells.m1[0][0], *a1 = &bells.a1[0][0], *a2 = &bells.a2[0][0], *c0 = &bells.c0[0][0];
    int anyClosed = 0;
    for (int i = 0; i < count; ++i)
    {
        const auto c = coefficientsFor (A[i], g[i]);
        m1[i] = c.m1;
        a1[i] = c.a1;
        a2[i] = c.a2;
        c0[i] = c.c0;
        anyClosed |= A[i] != 1.0f ? 1 : 0;
    }
    std::fill_n (&bells.dm1[0][0], count, 0.0f);
    std::fill_n (&bells.da1[0][0], count, 0.0f);
    std::copy (A, A + count, &gainBefore[0][0]);
    std::fill_n (&rampLanes[0][0], count, 0);
    ramping = false;
    position = tickLength;
    open = anyClosed == 0;
}

bool BellCascade::retarget (const float* targets) noexcept
{
    // The same gains as last time with no ramp running: nothing to do (the
    // common case with a steady or silent sidechain).
    if (! rampRunning() && std::equal (targets, targets + 2 * numBands, handed.begin()))
    {
        ramping = false;
        open = handedAllOpen;
        return open;
    }

    alignas (32) float wanted[rows][width], before[rows][width];
    toLanes (targets, wanted);
    toLanes (handed.data(), before);
    // Where a running ramp stands: at tick position - 1, its last sample.
    const bool wasRamping = rampRunning();
    const float back = wasRamping ? (float) (position - tickLength) : 0.0f;

    // Four bells at a time, flags as bit masks: no branch, no lane taken apart.
    const V one = splat (1.0f), none = splat (0.0f), tiny = splat (0.0001f), backs = splat (back);
    const V perSample = splat (1.0f / (float) tickLength);
    const Mask keep = wasRamping ? ~Mask {} : Mask {};
    Mask anyRampLane {}, anyClosedLane {};
    for (int at = 0; at < rows * width; at += quad)
    {
        const V A = load<V> (&wanted[0][0] + at), handedBefore = load<V> (&before[0][0] + at), g = load<V> (&bells.g[0][0] + at);
        const V going = load<V> (&gain[0][0] + at), from = load<V> (&gainBefore[0][0] + at);
        const Mask wasRamp = keep & load<Mask> (&rampLanes[0][0] + at);
        const Mask changed = A != handedBefore;
        // The gain the bell has now; a tiny change, or one back to where the
        // bell already is, lands at once. A ramp cut short goes on to its target.
        const V current = select (wasRamp, from, going);
        const Mask rampsAnew = (absolute (A - handedBefore) >= tiny) & ((current != A) | wasRamp);
        const Mask ramps = select (changed, rampsAnew, wasRamp);
        store (&gainBefore[0][0] + at, select (changed, select (rampsAnew, current, A), from));
        store (&gain[0][0] + at, select (changed, A, going));
        store (&rampLanes[0][0] + at, ramps);
        anyRampLane |= ramps;
        anyClosedLane |= A != one;

        // coefficientsFor on the whole row.
        const V k = one / (splat (bellQ) * A);
        const V wantedM1 = select (A != one, (A * A - one) * k, none);
        const V wantedA1 = one / (one + g * (g + k));
        const V wantedA2 = g * wantedA1;
        const V m1 = load<V> (&bells.m1[0][0] + at), a1 = load<V> (&bells.a1[0][0] + at);
        const V m1Now = m1 + backs * load<V> (&bells.dm1[0][0] + at), a1Now = a1 + backs * load<V> (&bells.da1[0][0] + at);
        const V newM1 = select (changed, wantedM1, m1), newA1 = select (changed, wantedA1, a1);
        store (&bells.a2[0][0] + at, select (changed, wantedA2, load<V> (&bells.a2[0][0] + at)));
        store (&bells.c0[0][0] + at, select (changed, one + wantedM1 * wantedA2, load<V> (&bells.c0[0][0] + at)));
        // Linear across the tick, landing exactly at its end.
        store (&bells.dm1[0][0] + at, select (ramps, (newM1 - m1Now) * perSample, none));
        store (&bells.da1[0][0] + at, select (ramps, (newA1 - a1Now) * perSample, none));
        store (&bells.m1[0][0] + at, newM1);
        store (&bells.a1[0][0] + at, newA1);
    }
    const int anyRamp = anyLane (anyRampLane), anyClosed = anyLane (anyClosedLane);

    ramping = anyRamp != 0;
    position = 0;
    open = anyClosed == 0 && ! ramping;
    std::copy (targets, targets + 2 * numBands, handed.begin());
    handedAllOpen = anyClosed == 0;
    return open;
}

void BellCascade::process (float* const* channels, int numChannels, int offset, int n, bool midSide, bool write) noexcept
{
    float* left = channels[0] + offset;
    float* right = numChannels > 1 ? channels[1] + offset : nullptr;
    for (int start = 0; start < n; start += tickLength)
        processChunk (left + start, right != nullptr ? right + start : nullptr, std::min (tickLength, n - start), midSide,
                      write);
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
} // namespace zo::plugins::zuv
