/*
 * Keeps one copy of an image resampled to the device pixels it covers, rebuilds it when the image,
 * scale or size changes, and draws it back into logical coordinates.
 */
#include "gui/ScaledImage.h"

#include <cmath>

#include "gui/Shadows.h"

namespace zo::gui
{
float widthAtHeight (const juce::Image& image, float height) noexcept
{
    if (! image.isValid() || image.getHeight() <= 0)
        return 0.0f;
    return height * (float) image.getWidth() / (float) image.getHeight();
}

void ScaledImage::draw (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area)
{
    if (! image.isValid() || area.isEmpty())
        return;
    const float s = devicePixelScale (g);
    const juce::Point<int> target { juce::jmax (1, juce::roundToInt (area.getWidth() * s)),
                                    juce::jmax (1, juce::roundToInt (area.getHeight() * s)) };
    // Images compare by shared pixel data, not content, so pixels edited in place do not trigger a
    // rebuild.
    if (! scaled.isValid() || ! (image == source) || std::abs (s - scale) > 0.01f || target != size)
    {
        // Halve first so the final step never skips source pixels.
        auto reduced = image;
        // A width of 1000 for a target of 120 goes 500, 250, 125, provided the height also allows
        // each halving.
        while (reduced.getWidth() >= 2 * target.x && reduced.getHeight() >= 2 * target.y)
            reduced = reduced.rescaled (reduced.getWidth() / 2, reduced.getHeight() / 2, juce::Graphics::highResamplingQuality);
        scaled = reduced.rescaled (target.x, target.y, juce::Graphics::highResamplingQuality);
        source = image;
        scale = s;
        size = target;
    }
    g.setOpacity (1.0f); // images take the current colour's opacity
    // At scale 2 an area 50 wide has a 100-pixel copy, drawn at 0.5.
    g.drawImageTransformed (scaled,
                            juce::AffineTransform::scale (area.getWidth() / (float) size.x, area.getHeight() / (float) size.y)
                                .translated (area.getX(), area.getY()));
}
} // namespace zo::gui
