#include "plugins/zuv/engine/shape/OpenBells.h"

#include "plugins/zuv/engine/dsp/CpuFeatures.h"

namespace zo::plugins::zuv
{
namespace
{
// W doubles per vector; the compiler maps the vector type to two SSE2
// registers or one AVX register, depending on the function it lands in.
template <int W>
struct Lanes
{
    typedef double type __attribute__ ((vector_size (W * sizeof (double))));
};

// Every band keeps its own state in the loop; the bands are independent, so
// the step of one overlaps the steps of the others. Same formula and order as
// dsp::svfStepShared. In a function built for FMA the compiler fuses the
// products into the adds, as the cascade's fused kernel does; elsewhere
// nothing is fused, so the results match the baseline cascade bit for bit.
template <int W>
[[gnu::always_inline]] inline void runLanes (OpenBellSet& set, const double* x, int n) noexcept
{
    using V = typename Lanes<W>::type;
    constexpr int groups = numBands / W;
    V a1[groups], a2[groups], g[groups], s1[groups], s2[groups];
    for (int k = 0; k < groups; ++k)
        for (int i = 0; i < W; ++i)
        {
            a1[k][i] = set.a1[k * W + i];
            a2[k][i] = set.a2[k * W + i];
            g[k][i] = set.g[k * W + i];
            s1[k][i] = set.s1[k * W + i];
            s2[k][i] = set.s2[k * W + i];
        }

    for (int t = 0; t < n; ++t)
    {
        V input;
        for (int i = 0; i < W; ++i)
            input[i] = x[t];
        for (int k = 0; k < groups; ++k)
        {
            const V w = a1[k] * s1[k] - a2[k] * s2[k];
            const V bp = a2[k] * input + w;
            const V lp = s2[k] + g[k] * bp;
            s1[k] = bp + bp - s1[k];
            s2[k] = lp + lp - s2[k];
        }
    }

    for (int k = 0; k < groups; ++k)
        for (int i = 0; i < W; ++i)
        {
            set.s1[k * W + i] = s1[k][i];
            set.s2[k * W + i] = s2[k][i];
        }
}

void runBaseline (OpenBellSet& set, const double* x, int n) noexcept
{
    runLanes<2> (set, x, n);
}

#if ZUV_WIDE_KERNELS
ZUV_WIDE_TARGET void runAvx (OpenBellSet& set, const double* x, int n) noexcept
{
    runLanes<4> (set, x, n);
}

ZUV_FUSED_TARGET void runFused (OpenBellSet& set, const double* x, int n) noexcept
{
    runLanes<4> (set, x, n);
}
#endif
} // namespace

void runOpenBells (OpenBellSet& set, const double* x, int n) noexcept
{
#if ZUV_WIDE_KERNELS
    if (dsp::hasFma())
        return runFused (set, x, n);
    if (dsp::hasAvx())
        return runAvx (set, x, n);
#endif
    runBaseline (set, x, n);
}
} // namespace zo::plugins::zuv
