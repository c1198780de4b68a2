#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zo::gui
{
// Draws an image at a size, rescaled once (high quality) per device scale and
// size rather than on every paint.
class ScaledImage
{
public:
    void draw (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area);

private:
    juce::Image source, scaled;
    float scale = 0.0f;
    juce::Point<int> size;
};

// The width an image takes at a height, keeping its aspect ratio.
float widthAtHeight (const juce::Image& image, float height) noexcept;
} // namespace zo::gui
