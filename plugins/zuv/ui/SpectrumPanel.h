#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/Shadows.h"

namespace zo::plugins::zuv::ui
{
// The spectrum display's glass, which changes only with its size: the rounded
// panel with its background gradient, inner shadow and border, the grid and
// the axis labels (drawn once into an image at the display's pixel scale and
// then copied, one pixel onto one pixel), and the highlight that lies over
// the curves.
class SpectrumPanel
{
public:
    // Where the plot sits in the display, and the display's scale from its
    // design size in each direction.
    struct Plot
    {
        float x = 0.0f, width = 0.0f, top = 0.0f, height = 0.0f;
        float sx = 1.0f, sy = 1.0f;
    };

    SpectrumPanel();

    // A new size: the panel's shapes and gradients, and the axis labels in axisFont.
    void setSize (float width, float height, const Plot& plot, const juce::Font& axisFont);
    // The panel, its shadow and border, the grid and the axis labels.
    void paintBack (juce::Graphics& g);
    // The light falling across the glass, over everything drawn inside it.
    void paintHighlight (juce::Graphics& g) const;
    // The panel's rounded outline (status band clip).
    const juce::Path& outline() const noexcept { return panel; }

private:
    void paintGridAndAxis (juce::Graphics& g) const;

    float width = 0.0f, height = 0.0f;
    Plot plot;
    juce::Path panel, border;
    juce::ColourGradient background, highlight;
    juce::Path highlightArea; // where the highlight has not yet faded out
    juce::GlyphArrangement axisLabels;
    gui::InnerShadow shadow;
    juce::Image layer;
    float layerScale = 0.0f;
};
} // namespace zo::plugins::zuv::ui
