#pragma once

#include <array>
#include <functional>
#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "core/StateManager.h"
#include "gui/ParameterBinding.h"
#include "gui/Shadows.h"
#include "gui/Theme.h"
#include "plugins/zuv/engine/DisplayFrame.h"
#include "plugins/zuv/ui/CutLineHandle.h"
#include "plugins/zuv/ui/SpectrumCurve.h"
#include "plugins/zuv/ui/ZuvFonts.h"

namespace zo::plugins::zuv
{
class Processor;
}

namespace zo::plugins::zuv::ui
{
// The editor's large display: the sidechain spectrum (orange), the cut hanging
// from the 0 dB line (white), the low and high cut lines to drag, a read-out
// under the pointer, the deepest cut and a status line. It polls the engine's
// display frames on a 33 ms timer and changes the cut parameters only through
// attachments, each drag or reset one undo step.
class SpectrumView : public juce::Component, private juce::Timer
{
public:
    // The texts the editor hands over in the current language.
    struct Texts
    {
        Texts(); // English
        juce::String lowCut, highCut;
        // Indexed by spectrum::Status.
        std::array<juce::String, spectrum::statusCount> status;
    };

    SpectrumView (Processor& processor, const gui::Theme& theme);
    ~SpectrumView() override;

    void setTexts (const Texts& newTexts);
    void setLegend (const juce::String& sidechain, const juce::String& cut, const juce::String& freeze);
    void setNonEnglish (bool nonEnglish);
    void setHelpText (const juce::String& text, bool helpModeOn);

    spectrum::Status status() const noexcept;

    // Called after every timer tick (the editor's periodic work runs here).
    std::function<void()> onFrame;
    // A text that takes the place of the status text; empty for none.
    std::function<juce::String()> statusOverride;

    // One timer step at nowMs on the millisecond counter (the timer passes
    // the current time): new frame, curves, MAX read-out, status, onFrame.
    void tick (double nowMs);

    // What the view shows now.
    const juce::String& readout() const noexcept { return readoutString; }
    juce::String maxText() const { return maxReadout.text(); }
    const juce::String& statusText() const noexcept { return statusString; }
    juce::String statusLineText() const;
    spectrum::CutLine highlightedLine() const noexcept { return activeLine; }

    // The keyboard's stops for the cut lines; null without the parameter.
    CutLineHandle* handleOf (spectrum::CutLine line) const noexcept
    {
        return line == spectrum::CutLine::low ? lowHandle.get() : (line == spectrum::CutLine::high ? highHandle.get() : nullptr);
    }
    // Return on a line, or its menu's "type a value" (the editor opens the matching knob's field).
    std::function<void (spectrum::CutLine line)> onTypeCut;
    // The line's menu (the host's, then ours) at a point on the screen.
    void showLineMenu (spectrum::CutLine line, juce::Point<int> screenPosition);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

private:
    void timerCallback() override;

    void attachCut (gui::ParameterBinding& binding, const juce::String& parameterId, float& value);
    gui::ParameterBinding& bindingOf (spectrum::CutLine line) noexcept { return line == spectrum::CutLine::low ? lowCutBinding : highCutBinding; }
    void textsChanged();
    void takeFrame (const DisplayFrame& incoming, double nowMs);
    void rebuildCurves (double nowMs);
    void buildPaths();
    void layoutLegend();
    void layoutAxis();
    void updateShading();
    void updateStatus();
    void refreshReadout();
    void updateHover (juce::Point<float> position);
    void endDrag();
    void placeHandles();
    bool lineKey (spectrum::CutLine line, const juce::KeyPress& key);

    spectrum::CutLine lineAt (juce::Point<float> position) const noexcept;
    float lineX (spectrum::CutLine line) const noexcept;
    float lineValue (spectrum::CutLine line) const noexcept { return line == spectrum::CutLine::low ? lowCut : highCut; }
    juce::ParameterAttachment* attachmentOf (spectrum::CutLine line) const noexcept;
    juce::Rectangle<float> plotArea() const noexcept { return { plotX, plotTop, plotWidth, plotHeight }; }
    float xOf (float hz) const noexcept { return spectrum::xOfFrequency (hz, plotX, plotWidth); }
    bool isFrozen() const noexcept { return (frame.flags & DisplayFrame::frozen) != 0; }

    void paintStaticLayer (juce::Graphics& g);
    void paintGridAndAxis (juce::Graphics& g);
    void paintLegend (juce::Graphics& g);
    void paintCutLines (juce::Graphics& g);
    void paintReadout (juce::Graphics& g);
    void paintStatus (juce::Graphics& g);

    Processor& processor;
    core::StateManager& stateManager;
    gui::Theme theme;
    juce::SharedResourcePointer<ZuvFonts> fonts;

    // Engine data.
    DisplayFrame frame;
    int lastCounter = 0;
    spectrum::Levels shownLevels {};
    spectrum::CutCurve curve;
    double lastTickMs = 0.0, lastRebuildMs = 0.0;

    // Geometry (design units of an 800 x 328 view, scaled).
    float sx = 1.0f, sy = 1.0f;
    float plotX = 0.0f, plotWidth = 0.0f, plotTop = 0.0f, plotHeight = 0.0f;
    juce::Path panel, border;
    juce::ColourGradient background, highlight;
    juce::Path highlightArea; // where the highlight has not yet faded out

    // Curves, built on new frames, resizes and while the cut releases.
    juce::Path sidechainLine, sidechainFill, sidechainOutline;
    juce::Path cutLine, cutFill, cutOutline;

    // The cut parameters.
    float lowCut = 20.0f, highCut = 20000.0f;
    gui::ParameterBinding lowCutBinding, highCutBinding;
    std::unique_ptr<CutLineHandle> lowHandle, highHandle;
    spectrum::Span shading;

    // Interaction: the active line (highlighted or dragged) and the dragged one.
    spectrum::CutLine activeLine = spectrum::CutLine::none, draggedLine = spectrum::CutLine::none;
    float dragStartValue = 0.0f, dragLineX = 0.0f, lastMouseX = 0.0f;
    float hoverX = -1.0f, hoverY = 0.0f, hoverLevel = spectrum::lowestLevel, hoverCut = 0.0f;
    juce::String readoutString;
    float readoutWidth = 0.0f;
    juce::GlyphArrangement readoutGlyphs;

    spectrum::MaxReadout maxReadout;

    // Status.
    double noSignalSinceMs = 0.0;
    juce::String statusString;
    bool statusFromOverride = false;
    spectrum::Status shownStatus = spectrum::Status::listening;

    // Texts.
    juce::String sidechainLegend { "SIDECHAIN" }, cutLegend { "CUT" }, freezeLegend { "FREEZE" };
    Texts texts;
    juce::String helpText;
    bool helpMode = false, decimalComma = false;

    gui::InnerShadow panelShadow;
    juce::Image staticLayer;
    float staticLayerScale = 0.0f;
    gui::DropShadow sidechainShadow, cutShadow;

    // Text layouts, made when the texts or the size change.
    juce::Font legendFont, axisFont, readoutFont, statusFont;
    juce::GlyphArrangement legendSidechain, legendCut, legendMax, legendFreeze, axisLabels;
    float cutDotX = 0.0f;
    juce::GlyphArrangement statusGlyphs;
    juce::String statusGlyphsText;
    bool statusLayoutValid = false;
    float statusBand = 27.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumView)
};
} // namespace zo::plugins::zuv::ui
