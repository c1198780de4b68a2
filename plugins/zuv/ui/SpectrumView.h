#pragma once

#include <array>
#include <functional>
#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "core/StateManager.h"
#include "gui/Shadows.h"
#include "gui/Theme.h"
#include "plugins/zuv/engine/DisplayFrame.h"
#include "plugins/zuv/ui/CutLines.h"
#include "plugins/zuv/ui/SpectrumCurve.h"
#include "plugins/zuv/ui/SpectrumFeed.h"
#include "plugins/zuv/ui/SpectrumPanel.h"
#include "plugins/zuv/ui/ZuvFonts.h"

namespace zo::plugins::zuv
{
class Processor;
}

namespace zo::plugins::zuv::ui
{
// The editor's large display: the sidechain spectrum (orange), the cut hanging
// from the 0 dB line (white), the low and high cut lines to drag, a read-out
// under the pointer, the deepest cut and a status line. On a 33 ms timer it
// polls the engine through ui::SpectrumFeed; the cut lines (ui::CutLines)
// change their parameters, each drag or reset one undo step.
class SpectrumView : public juce::Component, public juce::SettableTooltipClient, private juce::Timer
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
    juce::String maxText() const { return feed.max().text(); }
    const juce::String& statusText() const noexcept { return statusString; }
    juce::String statusLineText() const;
    spectrum::CutLine highlightedLine() const noexcept { return activeLine; }

    // The cut lines: their values, keyboard stops, dragging and menus. Its
    // onTypeCut answers Return on a line or its menu's "type a value".
    CutLines& getCutLines() noexcept { return *cutLines; }
    // The keyboard's stops for the cut lines; null without the parameter.
    CutLineHandle* handleOf (spectrum::CutLine line) const noexcept { return cutLines->handleOf (line); }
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

    void textsChanged();
    void takeFrame();
    void rebuildCurves (double nowMs);
    void buildPaths();
    void layoutLegend();
    void updateShading();
    void updateStatus();
    void refreshReadout();
    void updateHover (juce::Point<float> position);
    juce::Rectangle<float> plotArea() const noexcept { return { plotX, plotTop, plotWidth, plotHeight }; }
    float xOf (float hz) const noexcept { return spectrum::xOfFrequency (hz, plotX, plotWidth); }
    bool isFrozen() const noexcept { return feed.isFrozen(); }

    void paintLegend (juce::Graphics& g);
    void paintCutLines (juce::Graphics& g);
    void paintReadout (juce::Graphics& g);
    void paintStatus (juce::Graphics& g);

    core::StateManager& stateManager;
    gui::Theme theme;
    juce::SharedResourcePointer<ZuvFonts> fonts;

    SpectrumFeed feed;

    // Geometry (design units of an 800 x 328 view, scaled).
    float sx = 1.0f, sy = 1.0f;
    float plotX = 0.0f, plotWidth = 0.0f, plotTop = 0.0f, plotHeight = 0.0f;
    SpectrumPanel glass;

    // Curves, built on new frames, resizes and while the cut releases.
    juce::Path sidechainLine, sidechainFill, sidechainOutline;
    juce::Path cutLine, cutFill, cutOutline;

    std::unique_ptr<CutLines> cutLines;
    spectrum::Span shading;

    // The line under the pointer or being dragged (highlighted, named in the read-out).
    spectrum::CutLine activeLine = spectrum::CutLine::none;
    float hoverX = -1.0f, hoverY = 0.0f, hoverLevel = spectrum::lowestLevel, hoverCut = 0.0f;
    juce::String readoutString;
    float readoutWidth = 0.0f;
    juce::GlyphArrangement readoutGlyphs;

    // Status.
    juce::String statusString;
    bool statusFromOverride = false;
    spectrum::Status shownStatus = spectrum::Status::listening;

    // Texts.
    juce::String sidechainLegend { "SIDECHAIN" }, cutLegend { "CUT" }, freezeLegend { "FREEZE" };
    Texts texts;
    juce::String helpText;
    bool helpMode = false, decimalComma = false;

    gui::DropShadow sidechainShadow, cutShadow;

    // Text layouts, made when the texts or the size change.
    juce::Font legendFont, readoutFont, statusFont;
    juce::GlyphArrangement legendSidechain, legendCut, legendMax, legendFreeze;
    float cutDotX = 0.0f;
    juce::GlyphArrangement statusGlyphs;
    juce::String statusGlyphsText;
    bool statusLayoutValid = false;
    float statusBand = 27.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumView)
};
} // namespace zo::plugins::zuv::ui
