#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include <juce_graphics/juce_graphics.h>

// Finds a round well, socket or seat in a picture: the centre near a guess
// around which some circle has the sharpest edge all the way round. A flat or
// brushed plate has no such edge, a caption or a window crosses only part of
// a circle, and a socket painted elsewhere peaks at its own centre.
namespace zuvtest
{
struct RoundSocketSearch
{
    int reach = 8; // how far from the guess to look, in whole pixels
    float smallestRadius = 8.0f, largestRadius = 70.0f;
};

class RoundSocket
{
public:
    explicit RoundSocket (const juce::Image& picture) : width (picture.getWidth()), height (picture.getHeight())
    {
        const juce::Image::BitmapData data (picture, juce::Image::BitmapData::readOnly);
        brightness.reserve ((size_t) (width * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                brightness.push_back (data.getPixelColour (x, y).getPerceivedBrightness());
        for (std::size_t i = 0; i < directions; ++i)
        {
            const float angle = juce::MathConstants<float>::twoPi * (float) i / (float) directions;
            unit.push_back ({ std::cos (angle), std::sin (angle) });
        }
    }

    struct Found
    {
        juce::Point<float> centre; // in the picture's coordinates: a pixel's centre lies half a pixel into it
        float edge = 0;            // the step of brightness across its circle, in three directions of four
    };

    Found find (juce::Point<float> guess, RoundSocketSearch search = {}) const
    {
        Found best { guess, -1.0f };
        for (int dy = -search.reach; dy <= search.reach; ++dy)
            for (int dx = -search.reach; dx <= search.reach; ++dx)
            {
                const auto centre = guess + juce::Point<float> ((float) dx, (float) dy);
                for (float r = search.smallestRadius; r <= search.largestRadius; r += 1.0f)
                    if (const float edge = edgeAround (centre, r); edge > best.edge)
                        best = { centre, edge };
            }
        return best;
    }

private:
    static constexpr std::size_t directions = 96;

    float edgeAround (juce::Point<float> centre, float radius) const
    {
        std::array<float, directions> steps {};
        for (std::size_t i = 0; i < steps.size(); ++i)
            steps[i] = std::abs (at (centre + unit[i] * (radius + 1.0f)) - at (centre + unit[i] * (radius - 1.0f)));
        const auto quarter = steps.begin() + directions / 4;
        std::nth_element (steps.begin(), quarter, steps.end());
        return *quarter;
    }

    // Bilinear, between the pixels' centres.
    float at (juce::Point<float> point) const
    {
        const float x = std::clamp (point.x - 0.5f, 0.0f, (float) width - 1.001f);
        const float y = std::clamp (point.y - 0.5f, 0.0f, (float) height - 1.001f);
        const int x0 = (int) x, y0 = (int) y;
        const float fx = x - (float) x0, fy = y - (float) y0;
        const float* row = brightness.data() + (size_t) (y0 * width + x0);
        return (row[0] * (1 - fx) + row[1] * fx) * (1 - fy) + (row[width] * (1 - fx) + row[width + 1] * fx) * fy;
    }

    int width, height;
    std::vector<float> brightness;
    std::vector<juce::Point<float>> unit;
};
} // namespace zuvtest
