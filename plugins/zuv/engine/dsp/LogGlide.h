#pragma once

#include <cmath>

namespace zo::plugins::zuv::engine::dsp
{
// Glides a non-negative value to its target at a fixed rate in log terms:
// value + floor grows or shrinks by at most the factor e^rate per sample and
// lands on the target exactly. Where a gain proportional to the value is
// clipped, the clipped gain then moves at most `rate` per sample wherever the
// clip sits, so the clip never turns a fade into a kink.
class LogGlide
{
public:
    static constexpr float floor = 0.01f;

    void setRate (float perSample) noexcept
    {
        up = std::exp (perSample);
        down = 1.0f / up;
    }

    void setTarget (float newTarget) noexcept { target = newTarget; }
    void jumpTo (float value) noexcept { current = target = value; }
    void reset() noexcept { current = target; }

    float next() noexcept
    {
        if (current == target)
            return current;
        const float moved = (current + floor) * (target > current ? up : down) - floor;
        current = (target > current) == (moved < target) ? moved : target;
        return current;
    }

    // Advances n samples (at once when the glide has landed).
    void skip (int n) noexcept
    {
        for (int t = 0; t < n && current != target; ++t)
            next();
    }

    float getCurrent() const noexcept { return current; }
    // While landed, next() gives getCurrent() at every sample.
    bool isGliding() const noexcept { return current != target; }

private:
    float current = 0.0f, target = 0.0f, up = 1.0f, down = 1.0f;
};
} // namespace zo::plugins::zuv::engine::dsp
