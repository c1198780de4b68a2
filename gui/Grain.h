#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zo::gui
{
// A fine noise with faint horizontal streaks painted over backgrounds. The
// image is made once per device-pixel size, amount and seed and then blitted.
class GrainCache
{
public:
    static constexpr int shellSeed = 0x5EEDA110;
    static constexpr int headerSeed = 0x5EEDA111;
    static constexpr int footerSeed = 0x5EEDA112;

    void draw (juce::Graphics& g, juce::Rectangle<int> area, float amount, int seed);

    // The noise itself (premultiplied ARGB), the same for the same inputs.
    static juce::Image generate (int width, int height, float amount, int seed);

    const juce::Image& cachedImage() const noexcept { return image; }

private:
    juce::Image image;
    float lastAmount = -1.0f;
    int lastSeed = 0;
};
} // namespace zo::gui
