/*
 * Draws the spectrum display and handles the mouse on it. A timer drives tick(), which polls the
 * feed, moves the cut lines and shading along, rebuilds the curve paths and refreshes the read-out
 * and status; paint() then draws from these prepared paths, glyphs and values. Mouse events go to
 * the cut lines, whose changes come back through onChange. The pointer state is shared by all of
 * this: hoverX is negative when nothing is pointed at, and while a line is active it holds that
 * line's x.
 */
#include "plugins/zuv/ui/SpectrumView.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "plugins/zuv/Processor.h"
#include "plugins/zuv/ui/ZuvPalette.h"

namespace zo::plugins::zuv::ui
{
using spectrum::CutLine;
using spectrum::Status;

namespace
{
// About 30 ticks per second.
constexpr int timerMs = 33;
constexpr float designWidth = 800.0f, designHeight = 328.0f;
constexpr float plotTopUnits = 40.5f, plotBottomUnits = 299.5f;
constexpr float lowestLine = 20.02f, highestLine = 19980.0f; // lines at the range ends hide until grabbed

const juce::Colour cream { 0xffffe2bfu };

// The texts hold UTF-8 bytes such as the long dash, while JUCE's plain char constructor expects
// ASCII.
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

} // namespace

// The status texts must stay in the order of the Status values, because updateStatus() uses the
// value as the index.
SpectrumView::Texts::Texts()
    : lowCut ("low cut"),
      highCut ("high cut"), status { utf8 ("sc audition \xe2\x80\x94 you are hearing the sidechain, not this track"),
                                     utf8 ("frozen \xe2\x80\x94 the cut holds until you release it"),
                                     utf8 ("no sidechain signal \xe2\x80\x94 nothing to cut yet"),
                                     utf8 ("no sidechain bus \xe2\x80\x94 listening to this track itself"),
                                     juce::String ("listening to the sidechain bus") }
{
}

SpectrumView::SpectrumView (Processor& owner, const gui::Theme& kitTheme)
    : stateManager (owner.getStateManager()), theme (kitTheme), feed (owner), sidechainShadow ({ palette::orange, 7, 0, 0 }),
      cutShadow ({ palette::white, 7, 0, 0 })
{
    cutLines = std::make_unique<CutLines> (*this, stateManager);
    // Set before attach(), so that a change reported from there on reaches the view. An active
    // line takes the read-out along with it.
    cutLines->onChange = [this] {
        updateShading();
        if (activeLine != CutLine::none)
            hoverX = cutLines->xOf (activeLine);
        refreshReadout();
        cutLines->placeHandles();
        repaint();
    };
    cutLines->attach (feed.frame().lowCut, feed.frame().highCut);
    layoutLegend();
    updateStatus();
    // Started last, so the first tick finds the lines, legend and status in place.
    startTimer (timerMs);
}

SpectrumView::~SpectrumView()
{
    // The timer goes first because tick() uses the cut lines. They go next, while the members
    // their callback touches still exist.
    stopTimer();
    cutLines.reset();
}

void SpectrumView::showLineMenu (CutLine line, juce::Point<int> screenPosition)
{
    cutLines->showMenu (line, screenPosition);
}

//==============================================================================
void SpectrumView::setTexts (const Texts& newTexts)
{
    texts = newTexts;
    textsChanged();
}

void SpectrumView::setLegend (const juce::String& sidechain, const juce::String& cut, const juce::String& freeze)
{
    if (sidechain == sidechainLegend && cut == cutLegend && freeze == freezeLegend)
        return;
    sidechainLegend = sidechain;
    cutLegend = cut;
    freezeLegend = freeze;
    textsChanged();
}

void SpectrumView::textsChanged()
{
    layoutLegend();
    updateStatus();
    refreshReadout();
    // updateStatus() repaints only when the status changed, but the legend and read-out may have
    // new words as well.
    repaint();
}

void SpectrumView::setNonEnglish (bool nonEnglish)
{
    if (nonEnglish == decimalComma)
        return;
    decimalComma = nonEnglish;
    cutLines->decimalComma = nonEnglish;
    layoutLegend();
    refreshReadout();
    repaint();
}

void SpectrumView::setHelpText (const juce::String& text, bool helpModeOn)
{
    if (text == helpText && helpModeOn == helpMode)
        return;
    helpText = text;
    helpMode = helpModeOn;
    // A repaint is enough, since statusLineText() picks the text afresh on each paint.
    repaint();
}

spectrum::Status SpectrumView::status() const noexcept
{
    return feed.status();
}

// Picks one text by priority: the help text in help mode, nothing while the read-out shows, the
// help text otherwise, and last the status. An override text is shown whatever the status is.
juce::String SpectrumView::statusLineText() const
{
    if (helpMode && helpText.isNotEmpty())
        return helpText;
    if (hoverX >= 0.0f) // the read-out has the pointer's attention
        return {};
    if (helpText.isNotEmpty())
        return helpText;
    // Frozen, silent and listening show in the legend and the curves instead.
    const auto now = status();
    if (statusFromOverride || now == Status::audition || now == Status::noBus)
        return statusString;
    return {};
}

//==============================================================================
void SpectrumView::timerCallback()
{
    tick (juce::Time::getMillisecondCounterHiRes());
}

void SpectrumView::tick (double nowMs)
{
    const bool fresh = feed.poll (nowMs);
    if (fresh)
        takeFrame();
    // A releasing curve keeps moving without new frames, so it is rebuilt until it has settled.
    if (fresh || feed.curve().isReleasing())
    {
        rebuildCurves (nowMs);
        refreshReadout();
        repaint();
    }

    // Comes after the rebuild because it reads the curve's deepest value. It runs on every tick,
    // since the hold and the rise go on when no frame arrives.
    if (feed.updateMax (nowMs))
    {
        layoutLegend();
        // The legend lies above the plot, so repainting that strip is enough.
        repaint (0, 0, getWidth(), (int) std::ceil (plotTopUnits * sy));
    }

    // Also needed without a new frame: the no-signal delay can run out between two of them.
    updateStatus();
    if (onFrame)
        onFrame();
}

void SpectrumView::takeFrame()
{
    // A line without a parameter follows what the engine uses.
    cutLines->follow (feed.frame().lowCut, feed.frame().highCut);
    // The frame may bring another engine, which changes the reachable span even when both lines
    // stay put.
    updateShading();
}

void SpectrumView::rebuildCurves (double nowMs)
{
    feed.rebuildCurve (nowMs, plotWidth);
    buildPaths();
}

void SpectrumView::buildPaths()
{
    // Cleared before the size check, so too few points leave empty paths rather than old ones.
    for (auto* path : { &sidechainLine, &sidechainFill, &sidechainOutline, &cutLine, &cutFill, &cutOutline })
        path->clear();
    const auto& curve = feed.curve();
    const auto& shownLevels = feed.levels();
    const int n = curve.size();
    if (n < 2)
        return;

    const float bottom = plotTop + plotHeight, right = plotX + plotWidth;
    // Spread over n - 1 gaps, so the last point lands exactly on the right edge even when the
    // width is fractional or the point count is capped.
    const float step = plotWidth / (float) (n - 1);
    // The sidechain area closes along the plot's bottom, the cut area along its top, where 0 dB
    // lies and from which cuts hang down.
    sidechainFill.startNewSubPath (plotX, bottom);
    cutFill.startNewSubPath (plotX, plotTop);
    for (int p = 0; p < n; ++p)
    {
        const float x = plotX + (float) p * step;
        // Band coordinate of point p: its centre frequency's band position.
        const float u = (float) engine::numBands * (float) p / (float) (n - 1) - 0.5f;
        const float ySidechain = spectrum::levelY (spectrum::levelAtBand (shownLevels, u), plotTop, plotHeight);
        const float yCut = spectrum::cutY (curve.value (p), plotTop, plotHeight);
        if (p == 0)
        {
            sidechainLine.startNewSubPath (x, ySidechain);
            cutLine.startNewSubPath (x, yCut);
        }
        else
        {
            sidechainLine.lineTo (x, ySidechain);
            cutLine.lineTo (x, yCut);
        }
        sidechainFill.lineTo (x, ySidechain);
        cutFill.lineTo (x, yCut);
    }
    sidechainFill.lineTo (right, bottom);
    sidechainFill.closeSubPath();
    cutFill.lineTo (right, plotTop);
    cutFill.closeSubPath();

    // The strokes are turned into outlines once per rebuild. paint() fills the same shapes that
    // the shadows are rendered from.
    juce::PathStrokeType (2.6f * sx, juce::PathStrokeType::curved).createStrokedPath (sidechainOutline, sidechainLine);
    juce::PathStrokeType (2.8f * sx, juce::PathStrokeType::curved).createStrokedPath (cutOutline, cutLine);
}

void SpectrumView::updateShading()
{
    shading = spectrum::cutSpan (feed.engine(), cutLines->low(), cutLines->high(), plotX, plotWidth);
}

// The owner's override wins when it returns some text; an empty one falls back to the text of the
// feed's status.
void SpectrumView::updateStatus()
{
    juce::String text = statusOverride ? statusOverride() : juce::String();
    const bool fromOverride = text.isNotEmpty();
    const auto now = status();
    if (! fromOverride)
        text = texts.status[(size_t) now];
    // All three are compared, because equal words can come from another source or status, and
    // statusLineText() decides by those.
    if (text == statusString && fromOverride == statusFromOverride && now == shownStatus)
        return;
    statusString = text;
    statusFromOverride = fromOverride;
    shownStatus = now;
    repaint();
}

//==============================================================================
void SpectrumView::resized()
{
    const float width = (float) getWidth(), height = (float) getHeight();
    // Both scales come from the design size: a height of 656 gives sy = 2, so the plot starts at
    // 81 and is 518 high.
    sx = width / designWidth;
    sy = height / designHeight;
    plotX = 0.0f;
    plotWidth = width;
    plotTop = plotTopUnits * sy;
    plotHeight = (plotBottomUnits - plotTopUnits) * sy;

    glass.setSize (width, height, { plotX, plotWidth, plotTop, plotHeight, sx, sy }, fonts->font (10.5f * sy));
    layoutLegend();
    // The lines need the new plot before their handles are placed and before hoverX is read back
    // from them below.
    cutLines->setPlot (plotArea(), sx);
    cutLines->placeHandles();
    updateShading();
    // The last poll's time keeps this rebuild on the ticks' clock. A changed point count also
    // makes the curve skip its release.
    rebuildCurves (feed.lastPollMs());
    if (activeLine != CutLine::none)
        hoverX = cutLines->xOf (activeLine);
    refreshReadout();
}

void SpectrumView::layoutLegend()
{
    legendFont = fonts->spacedFont (11.5f * sy);
    // The read-out and status fonts keep their size, while the legend's grows with the display's
    // height.
    readoutFont = fonts->font (12.0f);
    statusFont = fonts->font (12.5f);
    // The status glyphs were laid out for the old size, so paintStatus() has to lay them out
    // again.
    statusLayoutValid = false;

    const float baseline = 24.3f * sy;
    // The cut entry moves along when a translation of the sidechain entry is wider.
    cutDotX = 138.0f * sx + legendFont.getStringWidthFloat (sidechainLegend) - legendFont.getStringWidthFloat ("SIDECHAIN");
    legendSidechain.clear();
    legendSidechain.addLineOfText (legendFont, sidechainLegend, 27.0f * sx, baseline);
    legendCut.clear();
    legendCut.addLineOfText (legendFont, cutLegend, cutDotX + 10.5f * sx, baseline);

    const auto maxString = feed.max().text();
    // The MAX text is right-aligned at 785 design units and the freeze text sits 16 units to its
    // left. Both therefore move when the depth gains a digit, and tick() lays the legend out
    // again.
    const float maxLeft = 785.0f * sx - legendFont.getStringWidthFloat (maxString);
    legendMax.clear();
    legendMax.addLineOfText (legendFont, maxString, maxLeft, baseline);
    legendFreeze.clear();
    legendFreeze.addLineOfText (legendFont, freezeLegend, maxLeft - 16.0f * sx - legendFont.getStringWidthFloat (freezeLegend),
                                baseline);
}

//==============================================================================
void SpectrumView::refreshReadout()
{
    readoutGlyphs.clear();
    if (hoverX < 0.0f)
    {
        readoutString = {};
        readoutWidth = 0.0f;
        return;
    }
    const float hz = spectrum::frequencyOfX (hoverX, plotX, plotWidth);
    // The level and cut are kept for the two dots that paintReadout() draws on the curves.
    hoverLevel = spectrum::levelAt (feed.levels(), hz);
    hoverCut = feed.curve().valueAt (plotWidth > 0.0f ? (hoverX - plotX) / plotWidth : 0.0f);
    const juce::String label =
        activeLine == CutLine::low ? texts.lowCut : (activeLine == CutLine::high ? texts.highCut : juce::String());
    // On a line the text takes the line's own value, not the frequency worked back from its x.
    readoutString =
        spectrum::readoutText (label, activeLine != CutLine::none ? cutLines->value (activeLine) : hz, hoverCut, decimalComma);
    readoutWidth = readoutFont.getStringWidthFloat (readoutString);
    // Laid out at the origin, so paintReadout() can move the glyphs with the pointer without a new
    // layout.
    readoutGlyphs.addLineOfText (readoutFont, readoutString, 0.0f, 0.0f);
}

void SpectrumView::updateHover (juce::Point<float> position)
{
    const auto previousLine = activeLine;
    // A line being dragged stays active even when the pointer is nearer to the other one.
    activeLine = cutLines->dragged() != CutLine::none ? cutLines->dragged() : cutLines->lineAt (position);
    setMouseCursor (activeLine != CutLine::none ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);

    const bool insidePlot =
        position.x >= plotX && position.x <= plotX + plotWidth && position.y >= plotTop && position.y <= plotTop + plotHeight;
    float x = insidePlot ? position.x : -1.0f;
    // An active line overrides the pointer's x, also when the pointer is just outside the plot.
    if (activeLine != CutLine::none)
        x = cutLines->xOf (activeLine);
    const bool changed = x != hoverX || position.y != hoverY || activeLine != previousLine;
    hoverX = x;
    hoverY = position.y;
    if (changed)
        refreshReadout();
    repaint();
}

void SpectrumView::mouseMove (const juce::MouseEvent& e)
{
    updateHover (e.position);
}

void SpectrumView::mouseExit (const juce::MouseEvent&)
{
    // Leaving the view ends a drag as well, so no line stays grabbed once its highlight and
    // read-out are cleared.
    cutLines->endDrag();
    activeLine = CutLine::none;
    hoverX = -1.0f;
    refreshReadout();
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

void SpectrumView::mouseDown (const juce::MouseEvent& e)
{
    // Tested before the left button, because on macOS a control-click is a left press that asks
    // for the menu.
    if (e.mods.isPopupMenu() && cutLines->dragged() == CutLine::none)
    {
        if (const auto line = cutLines->lineAt (e.position); line != CutLine::none)
            cutLines->showMenu (line, e.getScreenPosition());
        return;
    }
    if (! e.mods.isLeftButtonDown() || cutLines->dragged() != CutLine::none)
        return;
    const auto line = cutLines->lineAt (e.position);
    // The line may be none here. Without a drag the pointer state stays as the last hover left it.
    if (! cutLines->beginDrag (line, e.position.x))
        return;

    activeLine = line;
    hoverX = cutLines->dragX();
    hoverY = e.position.y;
    refreshReadout();
    repaint();
}

void SpectrumView::mouseDrag (const juce::MouseEvent& e)
{
    // hoverX follows through onChange. hoverY is not touched here, so the read-out keeps its
    // height until the button is released.
    cutLines->dragTo (e.position.x, e.mods.isShiftDown());
}

void SpectrumView::mouseUp (const juce::MouseEvent& e)
{
    // The drag must end first, or updateHover() would still take the dragged line instead of the
    // one under the pointer.
    cutLines->endDrag();
    updateHover (e.position);
}

void SpectrumView::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown() || cutLines->dragged() != CutLine::none)
        return;
    const auto line = cutLines->lineAt (e.position);
    if (line == CutLine::none)
        return;
    cutLines->resetToDefault (line);
    // The reset may have moved the line away from the pointer, so the active line is looked up
    // again.
    updateHover (e.position);
}

//==============================================================================
void SpectrumView::paint (juce::Graphics& g)
{
    if (getWidth() <= 7 || getHeight() <= 7)
        return;

    glass.paintBack (g);

    // Everything up to the status line stays clear of the panel's rounded
    // corners, so only the status band needs the panel as a clip.
    const bool haveCurves = feed.curve().size() >= 2;
    // The sidechain goes underneath, then the cut's fill, the 0 dB line and the cut's curve, so
    // the cut stays readable where they overlap.
    if (haveCurves)
    {
        g.setColour (palette::orangeAt (0x33));
        g.fillPath (sidechainFill);
        sidechainShadow.render (g, sidechainOutline);
        g.setColour (palette::orange);
        g.fillPath (sidechainOutline);
        g.setColour (palette::whiteAt (0x12));
        g.fillPath (cutFill);
    }
    const float zeroLine = 1.2f * sy;
    g.setColour (palette::whiteAt (0x66));
    g.fillRect (juce::Rectangle<float> (plotX, plotTop - 0.5f * zeroLine, plotWidth, zeroLine));
    if (haveCurves)
    {
        cutShadow.render (g, cutOutline);
        g.setColour (isFrozen() ? cream : palette::white);
        g.fillPath (cutOutline);
    }
    // Drawn before the highlight, so the light falls across the legend too.
    paintLegend (g);

    glass.paintHighlight (g);

    // Where the cut cannot reach.
    g.setColour (palette::blackAt (0x61));
    if (shading.left < shading.right)
    {
        g.fillRect (juce::Rectangle<float> (plotX, plotTop, shading.left - plotX, plotHeight));
        g.fillRect (juce::Rectangle<float> (shading.right, plotTop, plotX + plotWidth - shading.right, plotHeight));
    }
    else
    {
        g.fillRect (plotArea());
    }

    // The lines, read-out and status come after the shading, so they keep their full brightness in
    // the dark parts.
    paintCutLines (g);
    paintReadout (g);
    paintStatus (g);
}

void SpectrumView::paintLegend (juce::Graphics& g)
{
    const float radius = 4.95f * sx, centreY = 18.75f * sy;
    auto dot = [&] (float centreX) { g.fillEllipse (centreX - radius, centreY - radius, 2.0f * radius, 2.0f * radius); };

    g.setColour (palette::orange);
    dot (16.5f * sx);
    g.setColour (isFrozen() ? cream : palette::white);
    dot (cutDotX);

    g.setColour (palette::orangeAt (0xbf));
    legendSidechain.draw (g);
    legendCut.draw (g);
    legendMax.draw (g);
    // The freeze text is laid out at all times but drawn only while the cut is frozen.
    if (isFrozen())
    {
        g.setColour (palette::orange);
        legendFreeze.draw (g);
    }
}

void SpectrumView::paintCutLines (juce::Graphics& g)
{
    // When the lines meet or cross, for example low at 2000 Hz and high at 500 Hz, both turn fully
    // white to show that nothing lies between them.
    const bool crossed = cutLines->low() >= cutLines->high();
    auto line = [&] (CutLine which, bool atRangeEnd) {
        const bool active = activeLine == which;
        // A line resting at the end of the range stays hidden unless it is hovered or dragged.
        if (atRangeEnd && ! active)
            return;
        const float width = active ? 2.0f : 1.0f;
        g.setColour (active || crossed ? palette::white : palette::whiteAt (0x73));
        g.fillRect (juce::Rectangle<float> (cutLines->xOf (which) - 0.5f * width, plotTop, width, plotHeight));
    };
    line (CutLine::low, cutLines->low() <= lowestLine);
    line (CutLine::high, cutLines->high() >= highestLine);
}

void SpectrumView::paintReadout (juce::Graphics& g)
{
    if (hoverX < 0.0f)
        return;
    // An active line already marks this x, so the thin pointer line is left out.
    if (activeLine == CutLine::none)
    {
        g.setColour (palette::whiteAt (0x47));
        g.fillRect (juce::Rectangle<float> (std::floor (hoverX), plotTop, 1.0f, plotHeight));
    }

    const auto dotAt = [&] (float y) { g.fillEllipse (juce::Rectangle<float> (6.0f, 6.0f).withCentre ({ hoverX, y })); };
    g.setColour (palette::orange);
    dotAt (spectrum::levelY (hoverLevel, plotTop, plotHeight));
    g.setColour (isFrozen() ? cream : palette::white);
    dotAt (spectrum::cutY (hoverCut, plotTop, plotHeight));

    const float width = (float) getWidth();
    const float boxWidth = readoutWidth + 16.0f, boxHeight = 22.0f;
    // The box sits right of the pointer and flips to the left when it would not fit. In a view 800
    // wide, a 100 wide box at hoverX 750 would end at 860, so it starts at 640.
    float x = hoverX + 10.0f;
    if (x + boxWidth > width - 4.0f)
        x = hoverX - 10.0f - boxWidth;
    // The outer std::max wins in a view narrower than the box, which then keeps its left margin
    // and runs over on the right.
    x = std::max (4.0f, std::min (x, width - 4.0f - boxWidth));
    const float y = std::max (plotTop + 4.0f, std::min (hoverY - 32.0f, plotTop + plotHeight - 4.0f - boxHeight));
    const juce::Rectangle<float> box (x, y, boxWidth, boxHeight);

    g.setColour (palette::blackAt (0xc7));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (palette::whiteAt (0x24));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
    g.setColour (palette::whiteAt (0xe6));
    // Centres the text by its ascent and descent, so the baseline does not shift with the letters
    // shown.
    const float baseline = box.getCentreY() + 0.5f * (readoutFont.getAscent() - readoutFont.getDescent());
    readoutGlyphs.draw (g, juce::AffineTransform::translation (box.getCentreX() - 0.5f * readoutWidth, baseline));
}

void SpectrumView::paintStatus (juce::Graphics& g)
{
    const auto text = statusLineText();
    if (text.isEmpty())
        return;
    const float width = (float) getWidth(), height = (float) getHeight();
    // The layout is kept between paints and redone for a new text or after layoutLegend() marked
    // it invalid.
    if (! statusLayoutValid || text != statusGlyphsText)
    {
        // A text wider than the view less its margins gets the taller band, which leaves room for
        // two lines.
        statusBand = statusFont.getStringWidthFloat (text) > width - 32.0f ? 42.0f : 27.0f;
        statusGlyphs.clear();
        statusGlyphs.addFittedText (statusFont, text, 16.0f, height - statusBand, std::max (width - 32.0f, 1.0f),
                                    statusBand - 4.0f, juce::Justification::centredLeft, 2, 0.85f);
        statusGlyphsText = text;
        statusLayoutValid = true;
    }

    const juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (glass.outline());
    // The shade starts 10 above the band and fades in over 12. At height 328 with a 27 band it
    // runs from 291 to 303, so the text lies on the dark part.
    const float top = height - statusBand - 10.0f;
    g.setGradientFill (
        juce::ColourGradient (palette::blackAt (0x00), 0.0f, top, palette::blackAt (0xed), 0.0f, top + 12.0f, false));
    g.fillRect (juce::Rectangle<float> (0.0f, top, width, statusBand + 10.0f));
    g.setColour (palette::whiteAt (0xdb));
    statusGlyphs.draw (g);
}
} // namespace zo::plugins::zuv::ui
