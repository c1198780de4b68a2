#pragma once

#include <cmath>
#include <juce_graphics/juce_graphics.h>

#include "gui/Theme.h"

namespace zo::gui
{
// Blurs a premultiplied ARGB image in place: three box passes each way, which
// come close to a gaussian whose visible spread is about the radius.
void blurImage (juce::Image& image, int radius);

// The device-pixel scale of a graphics context, clamped to [0.25, 8].
float devicePixelScale (const juce::Graphics& g) noexcept;

// The blurred image a path's shadow is drawn from, with the path and device
// scale it was made for and where it goes (in component pixels).
struct PathShadowCache
{
    juce::Path path;
    float scale = 0.0f;
    juce::Image image;
    juce::Rectangle<float> area;

    // True while the image still fits: the same path, and the scale within 0.01.
    bool fits (const juce::Path& wanted, float wantedScale) const
    {
        return image.isValid() && ! (std::abs (wantedScale - scale) > 0.01f) && wanted == path;
    }
    void madeFor (const juce::Path& madePath, float madeScale)
    {
        path = madePath;
        scale = madeScale;
    }
};

// A soft shadow of a path's silhouette, drawn before the shape is filled. The
// blurred image is cached and made again only when the path, its position or
// the device scale change.
class DropShadow
{
public:
    DropShadow() = default;
    explicit DropShadow (ShadowSpec shadow) : spec (shadow) { }

    void setSpec (ShadowSpec newSpec);
    const ShadowSpec& getSpec() const noexcept { return spec; }
    void render (juce::Graphics& g, const juce::Path& path);

private:
    ShadowSpec spec;
    PathShadowCache cache;
};

// A shadow cast inside a path by its own edge, as if the shape were recessed
// (or, with a light colour and a downward offset, lit along its top edge).
class InnerShadow
{
public:
    InnerShadow() = default;
    explicit InnerShadow (ShadowSpec shadow) : spec (shadow) { }

    void render (juce::Graphics& g, const juce::Path& path);

private:
    ShadowSpec spec;
    PathShadowCache cache;
};

// Paints an image stretched horizontally with its two ends kept in proportion
// (e = end width in source pixels).
void drawThreeSlice (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, int capWidth);

// A drop shadow shaped like an image drawn with drawThreeSlice.
class ImageShadow
{
public:
    ImageShadow() = default;
    explicit ImageShadow (ShadowSpec shadow) : spec (shadow) { }

    void drawImageShadow (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, int capWidth);

private:
    ShadowSpec spec;
    juce::Image cached;
    int cachedWidth = 0, cachedHeight = 0, cachedRadius = -1;
    juce::Image cachedSource;
};
} // namespace zo::gui
