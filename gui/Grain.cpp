/*
 * Builds a seeded noise picture with soft streaks and paints it over an area. generate makes the
 * picture from a fixed sequence of random draws, so adding or reordering a draw changes the
 * texture of every seed. draw keeps the last picture and makes a new one only when device size,
 * amount or seed changes. A cache holds one picture, so sharing it between areas of different size
 * would rebuild it on each switch.
 */
#include "gui/Grain.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "gui/Shadows.h"

namespace zo::gui
{
namespace
{
// The 48-bit linear congruential generator the grain has always used, so the
// texture looks the same everywhere.
struct Lcg48
{
    static constexpr std::uint64_t multiplier = 0x5DEECE66DULL;
    static constexpr std::uint64_t mask = (1ULL << 48) - 1;
    std::uint64_t state;

    explicit Lcg48 (int seed) : state (((std::uint64_t) (std::int64_t) seed * multiplier + 11) & mask) { }

    float draw() noexcept
    {
        state = (state * multiplier + 11) & mask;
        const auto bits = (std::uint32_t) (state >> 16);
        // Rounding the largest values to float would give 1, so the cap keeps the result below 1.
        return std::min ((float) ((double) bits * (1.0 / 4294967296.0)), 0.9999999f);
    }
    float signedDraw() noexcept { return 2.0f * draw() - 1.0f; }
};
} // namespace

juce::Image GrainCache::generate (int width, int height, float amount, int seed)
{
    width = juce::jmax (1, width);
    height = juce::jmax (1, height);
    juce::Image result (juce::Image::ARGB, width, height, true);
    Lcg48 random (seed);

    std::vector<float> columns ((size_t) width);
    float g = random.signedDraw();
    int run = 20 + (int) (random.draw() * 40.0f);
    float v = 0.0f;
    for (int x = 0; x < width; ++x)
    {
        if (run-- <= 0)
        {
            g = random.signedDraw();
            // The column that draws a new run is also its first, hence the minus one: a draw of 0
            // gives 19, which is this column plus 19 more.
            run = 20 + (int) (random.draw() * 40.0f) - 1;
        }
        v += (g - v) * 0.06f;
        columns[(size_t) x] = v;
    }

    juce::Image::BitmapData data (result, juce::Image::BitmapData::writeOnly);
    float rowGain = 0.0f;
    for (int y = 0; y < height; ++y)
    {
        rowGain = random.signedDraw() * 0.65f + 0.35f * rowGain;
        auto* line = reinterpret_cast<juce::PixelARGB*> (data.getLinePointer (y));
        for (int x = 0; x < width; ++x)
        {
            // The column factor stays between 0.1 and 1, so the row's sign sets a streak's light
            // or dark side before the pixel noise is added. With t at 0.5 and amount at 0.04,
            // alpha becomes 5.
            const float t = (columns[(size_t) x] * 0.45f + 0.55f) * rowGain + random.signedDraw() * 0.3f;
            const auto alpha = (juce::uint8) juce::roundToInt (juce::jlimit (0.0f, 1.0f, std::abs (t) * amount) * 255.0f);
            const juce::uint8 level = t > 0.0f ? alpha : 0; // premultiplied white or black
            line[x].setARGB (alpha, level, level, level);
        }
    }
    return result;
}

void GrainCache::draw (juce::Graphics& g, juce::Rectangle<int> area, float amount, int seed)
{
    if (amount <= 0.0f || area.isEmpty())
        return;
    const float p = devicePixelScale (g);
    const int w = juce::jmax (1, juce::roundToInt ((float) area.getWidth() * p));
    const int h = juce::jmax (1, juce::roundToInt ((float) area.getHeight() * p));
    if (! image.isValid() || image.getWidth() != w || image.getHeight() != h || std::abs (amount - lastAmount) > 0.001f
        || seed != lastSeed)
    {
        image = generate (w, h, amount, seed);
        lastAmount = amount;
        lastSeed = seed;
    }
    if (g.getClipBounds().isEmpty())
        return;
    g.setOpacity (1.0f); // images take the current colour's opacity
    // The picture is in device pixels, so it is scaled back: at a pixel scale of 2 it is drawn at
    // half size.
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / p).translated ((float) area.getX(), (float) area.getY()));
}
} // namespace zo::gui
