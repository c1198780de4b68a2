/*
 * Prepares and paints the parts of the display that do not move with the sound. setSize computes
 * the paths, gradients and label glyphs and discards the cached image; the next paintBack draws
 * them into a new image and later calls only copy it. paintHighlight is drawn live, because it has
 * to go over curves that are painted between the two calls. setSize must therefore have run before
 * either paint call has anything to show.
 */
#include "plugins/zuv/ui/SpectrumPanel.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "plugins/zuv/ui/SpectrumCurve.h"
#include "plugins/zuv/ui/ZuvPalette.h"

namespace zo::plugins::zuv::ui
{
namespace
{
const juce::Colour gridColour { 0x1cffffffu };

// A linear gradient across an area at a CSS-style angle (0 degrees pointing
// up, 90 to the right), its line just long enough to reach every corner.
juce::ColourGradient angledGradient (float degrees, juce::Rectangle<float> area,
                                     std::initializer_list<std::pair<double, juce::Colour>> stops)
{
    // The angle becomes a unit vector with y growing downwards, so 0 degrees gives (0, -1). The
    // half length is the area's extent along that vector: at 90 degrees it is half the width.
    const double radians = degrees * juce::MathConstants<double>::pi / 180.0;
    const float dx = (float) std::sin (radians), dy = (float) -std::cos (radians);
    const float half = 0.5f * (std::abs (area.getWidth() * dx) + std::abs (area.getHeight() * dy));
    const auto centre = area.getCentre();
    const juce::Point<float> reach (dx * half, dy * half);
    // The first and last stops become the ends of the line, so the list must not be empty and must
    // be in ascending order; the loop adds just those in between.
    juce::ColourGradient gradient (stops.begin()->second, centre - reach, (stops.end() - 1)->second, centre + reach, false);
    for (const auto& stop : stops)
        if (stop.first > 0.0 && stop.first < 1.0)
            gradient.addColour (stop.first, stop.second);
    return gradient;
}
// The part of an area whose position along a gradient's line (from -> to) is
// at most this proportion: beyond it a gradient that has faded out adds nothing.
juce::Path areaBefore (juce::Rectangle<float> area, juce::Point<float> from, juce::Point<float> to, float proportion)
{
    const auto line = to - from;
    const float lengthSquared = line.getDotProduct (line);
    // Negative before the limit, positive beyond it. A line without length gives 0 for each
    // corner, which keeps the whole area.
    auto along = [&] (juce::Point<float> p) {
        return lengthSquared > 0.0f ? (p - from).getDotProduct (line) / lengthSquared - proportion : 0.0f;
    };
    const juce::Point<float> corners[] = { area.getTopLeft(), area.getTopRight(), area.getBottomRight(), area.getBottomLeft() };
    juce::Path part;
    auto add = [&part] (juce::Point<float> p) {
        if (part.isEmpty())
            part.startNewSubPath (p);
        else
            part.lineTo (p);
    };
    // Walks round the rectangle, keeping the corners before the limit and adding a point where an
    // edge crosses it. With da = -0.2 and db = 0.3 the crossing lies 0.2 / 0.5, or 40 %, of the
    // way from a to b. If no corner is kept, the path stays empty.
    for (int i = 0; i < 4; ++i)
    {
        const auto a = corners[i], b = corners[(i + 1) % 4];
        const float da = along (a), db = along (b);
        if (da <= 0.0f)
            add (a);
        if ((da < 0.0f) != (db < 0.0f) && da != db)
            add (a + (b - a) * (da / (da - db)));
    }
    if (! part.isEmpty())
        part.closeSubPath();
    return part;
}
} // namespace

SpectrumPanel::SpectrumPanel() : shadow ({ palette::black, 30, 0, 10 }) { }

void SpectrumPanel::setSize (float newWidth, float newHeight, const Plot& newPlot, const juce::Font& axisFont)
{
    width = newWidth;
    height = newHeight;
    plot = newPlot;

    panel.clear();
    border.clear();
    // At a size of one pixel or less both paths stay empty, since the border's inset would leave
    // it no area.
    if (width > 1.0f && height > 1.0f)
    {
        const float rx = 0.016f * width, ry = 0.036f * height;
        panel.addRoundedRectangle (0.0f, 0.0f, width, height, rx, ry);
        // Inset by half a pixel so that the 1 px stroke lies inside the panel's edge.
        border.addRoundedRectangle (0.5f, 0.5f, width - 1.0f, height - 1.0f, rx, ry);
    }
    const juce::Rectangle<float> area (width, height);
    background = angledGradient (
        165.0f, area,
        { { 0.0, juce::Colour (0xff111820u) }, { 0.55, juce::Colour (0xff07090cu) }, { 1.0, juce::Colour (0xff030405u) } });
    highlight = angledGradient (115.0f, area,
                                { { 0.0, palette::whiteAt (0x1c) },
                                  { 0.22, palette::whiteAt (0x08) },
                                  { 0.42, palette::whiteAt (0x00) },
                                  { 1.0, palette::whiteAt (0x00) } });
    // 0.42 is the stop at which the highlight becomes fully transparent; the two numbers must
    // change together.
    highlightArea = areaBefore (area, highlight.point1, highlight.point2, 0.42f);
    // An invalid image makes the next paintBack draw everything again.
    layer = {};

    const float sx = plot.sx, sy = plot.sy;
    axisLabels.clear();
    const std::pair<float, const char*> marks[] = { { 100.0f, "100" }, { 1000.0f, "1k" }, { 10000.0f, "10k" } };
    for (const auto& mark : marks)
        axisLabels.addLineOfText (axisFont, mark.second, spectrum::xOfFrequency (mark.first, plot.x, plot.width) + 6.0f * sx,
                                  319.75f * sy);
    const auto minus = juce::String::charToString ((juce::juce_wchar) 0x2212);
    // Labels -6 to -24 dB at the quarters of the plot's height, which matches cutY only while the
    // deepest drawn cut is -24 dB. paintGridAndAxis draws its lines at the same quarters.
    for (int k = 1; k <= 4; ++k)
        axisLabels.addLineOfText (axisFont, minus + juce::String (6 * k), 10.0f * sx,
                                  plot.top + plot.height * (float) k / 4.0f - 6.0f * sy);
}

void SpectrumPanel::paintBack (juce::Graphics& g)
{
    const float scale = gui::devicePixelScale (g);
    // Drawn again after setSize, or when the pixel scale differs, as it can when the window moves
    // to another screen.
    if (! layer.isValid() || scale != layerScale)
    {
        layerScale = scale;
        // Rounded up so that a fractional size loses no edge, and at least one pixel each way. A
        // width of 800 at a scale of 1.5 gives 1200 pixels.
        layer = juce::Image (juce::Image::ARGB, std::max (1, (int) std::ceil (width * scale)),
                             std::max (1, (int) std::ceil (height * scale)), true);
        juce::Graphics painter (layer);
        painter.addTransform (juce::AffineTransform::scale (scale));
        painter.setGradientFill (background);
        painter.fillPath (panel);
        shadow.render (painter, panel);
        painter.setColour (palette::whiteAt (0x12));
        painter.strokePath (border, juce::PathStrokeType (1.0f));
        paintGridAndAxis (painter);
    }
    g.setOpacity (1.0f); // images take the current colour's opacity
    // Undoes the scale the image was drawn with, so its pixels meet the screen's without
    // resampling.
    g.drawImageTransformed (layer, juce::AffineTransform::scale (1.0f / scale));
}

void SpectrumPanel::paintGridAndAxis (juce::Graphics& g) const
{
    // Grid lines get thinner with the display, but not below 0.6, where they would all but vanish.
    const float lineWidth = std::max (plot.sx, 0.6f);
    g.setColour (gridColour);
    for (const float hz : { 100.0f, 1000.0f, 10000.0f })
        g.fillRect (juce::Rectangle<float> (spectrum::xOfFrequency (hz, plot.x, plot.width) - 0.5f * lineWidth, plot.top,
                                            lineWidth, plot.height));
    for (int k = 1; k <= 4; ++k)
        g.fillRect (
            juce::Rectangle<float> (plot.x, plot.top + plot.height * (float) k / 4.0f - 0.5f * lineWidth, plot.width, lineWidth));
    g.setColour (palette::orangeAt (0xbf));
    axisLabels.draw (g);
}

void SpectrumPanel::paintHighlight (juce::Graphics& g) const
{
    const juce::Graphics::ScopedSaveState save (g);
    // Limits the gradient fill to where it is visible; the saved state restores the caller's clip
    // afterwards.
    g.reduceClipRegion (highlightArea);
    g.setGradientFill (highlight);
    g.fillPath (panel);
}
} // namespace zo::plugins::zuv::ui
