#pragma once

#include <cmath>

namespace zo::plugins::zuv::engine::dsp
{
// Moves a value toward a target by at most maxStep, landing on the target exactly.
inline float stepToward (float current, float target, float maxStep) noexcept
{
    if (std::abs (target - current) <= maxStep)
        return target;
    return current + (target > current ? maxStep : -maxStep);
}

// A linear fade towards a target over a fixed number of samples.
class LinearRamp
{
public:
    void setLength (double seconds, double sampleRate) noexcept { length = (int) std::floor (seconds * sampleRate); }

    void setTarget (float newTarget) noexcept
    {
        if (std::abs (newTarget - target) <= 1.0e-6f)
            return;
        target = newTarget;
        startRamp();
    }

    // Moves the value to a new place and ramps from there to the unchanged target.
    void restartFrom (float value) noexcept
    {
        current = value;
        startRamp();
    }

    float next() noexcept
    {
        if (steps <= 0)
            return target;
        --steps;
        current = steps == 0 ? target : current + step;
        return current;
    }

    // Advances n samples at once.
    void skip (int n) noexcept
    {
        if (steps <= 0 || n <= 0)
            return;
        if (n >= steps)
        {
            steps = 0;
            current = target;
            return;
        }
        steps -= n;
        current += step * (float) n;
    }

    void reset() noexcept
    {
        current = target;
        steps = 0;
    }

    void jumpTo (float value) noexcept
    {
        current = target = value;
        steps = 0;
    }

    float getCurrent() const noexcept { return steps > 0 ? current : target; }
    float getTarget() const noexcept { return target; }
    bool isRamping() const noexcept { return steps > 0; }
    int getLength() const noexcept { return length; }

private:
    void startRamp() noexcept
    {
        if (length > 0)
        {
            steps = length;
            step = (target - current) / (float) steps;
        }
        else
        {
            current = target;
            steps = 0;
        }
    }

    float current = 0.0f, target = 0.0f, step = 0.0f;
    int steps = 0;
    int length = 0;
};
} // namespace zo::plugins::zuv::engine::dsp
