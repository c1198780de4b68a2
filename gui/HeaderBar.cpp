/*
 * Lays out, paints and runs an editor's top bar: title or logo, preset row, two state slots, undo
 * and redo, help and settings. Clicks go to the processor's preset and state managers or to
 * callbacks the editor sets, and refresh reads the managers back into the controls. Style and
 * layout decide between two arrangements, both working inwards from the right edge and leaving the
 * presets what remains beside the title. The settings menu is first collected as plain data and
 * then built, and its actions lead back to the same methods the buttons use.
 */
#include "gui/HeaderBar.h"

#include <cmath>

#include "gui/Resources.h"
#include "gui/SettingsMenu.h"
#include "gui/Typography.h"

namespace zo::gui
{
namespace
{
// Item ids of the settings menu (undo, redo and the slots run actions of their own).
constexpr int menuLanguage = 10, menuSize = 20, menuWebSite = 30, menuSupport = 31, menuNoteItem = 40, menuLatency = 41;
} // namespace

// The preset row's drawing while a product skin is installed.
class HeaderBar::PresetLookAndFeel : public LookAndFeel
{
public:
    // Keeps a reference to the header and asks it for the skin at each draw, so swapping skins
    // needs no new look and feel; without a skin the base class draws.
    PresetLookAndFeel (const Theme& headerTheme, HeaderBar& owner) : LookAndFeel (headerTheme), header (owner) { }

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour, bool highlighted,
                               bool down) override
    {
        auto* skin = header.getPresetSkin();
        if (skin == nullptr)
            return LookAndFeel::drawButtonBackground (g, button, colour, highlighted, down);
        const auto bounds = button.getLocalBounds().toFloat();
        if (&button == &header.previousButton)
            skin->drawArrow (g, bounds, -1, highlighted, down);
        else if (&button == &header.nextButton)
            skin->drawArrow (g, bounds, 1, highlighted, down);
        else
            skin->drawBox (g, bounds, down, highlighted);
    }

    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override
    {
        auto* skin = header.getPresetSkin();
        if (skin == nullptr)
            return LookAndFeel::drawButtonText (g, button, highlighted, down);
        const bool arrow = &button == &header.previousButton || &button == &header.nextButton;
        if (arrow && skin->hidesArrowText())
            return;
        // The name box has three stages: drawName may draw it and return true; otherwise a text
        // colour that isn't fully transparent gives centred text, at half the alpha when disabled;
        // failing both, the stock drawing below takes over.
        if (! arrow)
        {
            const auto bounds = button.getLocalBounds().toFloat();
            if (skin->drawName (g, bounds, button.getButtonText(), button.isEnabled()))
                return;
            const auto colour = skin->textColour();
            if (colour.getAlpha() != 0)
            {
                g.setColour (button.isEnabled() ? colour : colour.withAlpha ((juce::uint8) (colour.getAlpha() / 2)));
                g.setFont (skin->textHeight() > 0.0f ? labelFont (skin->textHeight())
                                                     : getTextButtonFont (button, button.getHeight()));
                g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, false);
                return;
            }
        }
        LookAndFeel::drawButtonText (g, button, highlighted, down);
    }

private:
    HeaderBar& header;
};

HeaderBar::IconButton::IconButton (int k, const juce::String& name, const Theme& t)
    : juce::Button (name), kind (k), theme (&t) { }

// With a skin inset, clicks count within the circle that paintButton draws: a 28 by 28 button with
// an inset of 3 has a radius of (28 - 2 - 6) / 2 = 10. The floor of 2 leaves something to click
// when the inset eats up the button.
bool HeaderBar::IconButton::hitTest (int x, int y)
{
    if ((kind == help || kind == settings) && skin != nullptr && skin->hitInset() > 0)
    {
        const float radius =
            juce::jmax (2.0f, ((float) juce::jmin (getWidth(), getHeight()) - 2.0f - 2.0f * (float) skin->hitInset()) / 2.0f);
        return getLocalBounds().toFloat().getCentre().getDistanceFrom ({ (float) x, (float) y }) <= radius;
    }
    return juce::Button::hitTest (x, y);
}

// A disc of 10 in the header's colour lies under the accent disc of 8, leaving a rim of 1 that
// sets the dot off from the glyph.
void HeaderBar::IconButton::paintBadge (juce::Graphics& g, juce::Rectangle<float> square) const
{
    g.setColour (theme->headerFill);
    g.fillEllipse (square.getRight() - 10.0f, square.getY(), 10.0f, 10.0f);
    g.setColour (theme->accent);
    g.fillEllipse (square.getRight() - 9.0f, square.getY() + 1.0f, 8.0f, 8.0f);
}

void HeaderBar::IconButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const bool framed = kind == help || kind == settings;
    const int inset = framed && skin != nullptr ? skin->hitInset() : 0;
    // P is the side of the square the icon is drawn in, and the glyphs scale with it: a 22 by 28
    // undo button gives 22 - 2 = 20, so its arc has a radius of 5.2. Nothing is drawn once the
    // inset leaves no room.
    const float P = (float) juce::jmin (getWidth(), getHeight()) - 2.0f - 2.0f * (float) inset;
    if (P <= 0.0f)
        return;
    const auto centre = getLocalBounds().toFloat().getCentre();
    const auto square = juce::Rectangle<float> (P, P).withCentre (centre);

    if (framed)
    {
        if (skin != nullptr)
        {
            skin->drawBackground (g, square, down, highlighted);
            if (skin->replacesGlyph())
            {
                // The skin draws the glyph; the update dot still belongs on top,
                // beside the glyph and clear of a caption above the button.
                if (kind == settings && badge)
                    paintBadge (g, square.withTrimmedTop (0.25f * P));
                return;
            }
        }
        else
        {
            g.setColour (down ? theme->accentSoft : theme->controlFill);
            g.fillEllipse (square);
            g.setColour (highlighted ? theme->textSoft : theme->controlOutline);
            g.drawEllipse (square.reduced (0.5f), 1.0f);
        }
    }

    const auto colour = ! isEnabled() ? theme->textDim : highlighted ? theme->text : theme->textSoft;
    g.setColour (colour);
    switch (kind)
    {
        case undo:
        case redo:
        {
            // Redo is undo mirrored: sign flips both angles, which JUCE counts clockwise from
            // twelve o'clock. Redo's pair, -0.6 and about -4.87, is sorted by jmin and jmax so the
            // arc runs from the lower angle up, while the arrow head sits at from in both cases.
            const float sign = kind == undo ? 1.0f : -1.0f;
            const float r = 0.26f * P;
            const float from = sign * 0.6f, to = sign * 4.8694687f;
            juce::Path arc;
            arc.addCentredArc (centre.x, centre.y, r, r, 0.0f, juce::jmin (from, to), juce::jmax (from, to), true);
            g.strokePath (arc, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            const float x = centre.x + r * std::sin (from), y = centre.y - r * std::cos (from);
            juce::Path head;
            head.addTriangle (x - 2.6f, y - 1.2f, x + 2.6f, y - 1.2f, x, y + 3.0f);
            g.fillPath (head);
            break;
        }
        case help:
            g.setFont (labelFont (juce::jmax (0.55f * P, 11.0f)));
            g.drawText ("?", square, juce::Justification::centred, false);
            break;
        case settings:
        {
            // The lower limits keep the bars and handles visible on small buttons: at P = 26 a bar
            // is 1.69 wide, but at P = 20 it would be 1.3 and is raised to 1.6.
            const float barHeight = 0.46f * P, barWidth = juce::jmax (0.065f * P, 1.6f);
            const float handleWidth = 0.19f * P, handleHeight = juce::jmax (0.09f * P, 2.2f);
            const float stops[] = { 0.28f, 0.72f, 0.5f };
            for (int i = 0; i < 3; ++i)
            {
                const float x = centre.x + (float) (i - 1) * 0.17f * P;
                const float top = centre.y - barHeight / 2.0f;
                g.fillRoundedRectangle (x - barWidth / 2.0f, top, barWidth, barHeight, barWidth / 2.0f);
                const float hy = top + stops[i] * barHeight;
                g.fillRoundedRectangle (x - handleWidth / 2.0f, hy - handleHeight / 2.0f, handleWidth, handleHeight,
                                        handleHeight / 2.0f);
            }
            if (badge)
                paintBadge (g, square);
            break;
        }
        default: break;
    }
}

// Each icon button stores the address of the theme member, not a copy, so it paints with the theme
// the header holds at that time, and it doesn't matter at which point of this list theme is
// filled.
HeaderBar::HeaderBar (core::ProcessorBase& p, Theme t)
    : undoButton (IconButton::undo, "undo", theme), redoButton (IconButton::redo, "redo", theme),
      helpButton (IconButton::help, "help", theme), settingsButton (IconButton::settings, "settings", theme), processor (p),
      theme (std::move (t))
{
    previousButton.onClick = [this] { processor.getPresetManager().stepPreset (-1); };
    nextButton.onClick = [this] { processor.getPresetManager().stepPreset (1); };
    // The callback is looked up at the click, so it may be set after construction or left empty.
    nameBox.onClick = [this] {
        if (onPresetList)
            onPresetList();
    };
    slotA.onClick = [this] { chooseSlot (0); };
    slotB.onClick = [this] { chooseSlot (1); };
    undoButton.onClick = [this] { undoOrRedo (false); };
    redoButton.onClick = [this] { undoOrRedo (true); };
    helpButton.onClick = [this] {
        if (onHelp)
            onHelp();
    };
    settingsButton.onClick = [this] { showSettingsMenu(); };
    for (auto* button : std::initializer_list<juce::Component*> { &previousButton, &nextButton, &nameBox, &slotA, &slotB,
                                                                  &undoButton, &redoButton, &helpButton, &settingsButton })
        addAndMakeVisible (button);
    processor.getPresetManager().addChangeListener (this);
    refresh();
    startTimer (600);
}

HeaderBar::~HeaderBar()
{
    // The timer and the listener go first so that neither calls into a half-destroyed header, and
    // the buttons let go of presetLookAndFeel before it is destroyed.
    stopTimer();
    processor.getPresetManager().removeChangeListener (this);
    for (auto* button : { &previousButton, &nextButton, &nameBox })
        button->setLookAndFeel (nullptr);
}

// The slots are 0 and 1, so reaching the other one is a toggle; the test keeps a click on the
// active slot from leaving it.
void HeaderBar::chooseSlot (int slot)
{
    auto& state = processor.getStateManager();
    if (state.getActiveSlot() != slot)
        state.toggleSlot();
    refresh();
}

void HeaderBar::undoOrRedo (bool redo)
{
    auto& state = processor.getStateManager();
    if (redo)
        state.redo();
    else
        state.undo();
    refresh();
}

// The header doesn't own the component: it must stay alive until it is replaced or the header is
// gone. Null takes it out. While one is set, resized picks the compact layout.
void HeaderBar::setExtraComponent (juce::Component* component, int size)
{
    if (extraComponent != nullptr)
        removeChildComponent (extraComponent);
    extraComponent = component;
    layout.extraSize = juce::jmax (0, size);
    if (extraComponent != nullptr)
        addAndMakeVisible (extraComponent);
    resized();
}

// The skin isn't owned and must stay alive while it is set. One look and feel is made for the
// first skin and kept for later ones; null gives the three buttons back the look they inherit.
void HeaderBar::setPresetSkin (PresetSkin* skin)
{
    presetSkin = skin;
    if (presetSkin != nullptr)
    {
        if (presetLookAndFeel == nullptr)
            presetLookAndFeel = std::make_unique<PresetLookAndFeel> (theme, *this);
        for (auto* button : { &previousButton, &nextButton, &nameBox })
            button->setLookAndFeel (presetLookAndFeel.get());
    }
    else
    {
        for (auto* button : { &previousButton, &nextButton, &nameBox })
            button->setLookAndFeel (nullptr);
    }
    repaint();
}

// Undo and redo take no skin. Besides the drawing, a skin changes which points of the other two
// take clicks, through hitInset.
void HeaderBar::setIconSkin (IconSkin* skin)
{
    iconSkin = skin;
    helpButton.skin = settingsButton.skin = skin;
    helpButton.repaint();
    settingsButton.repaint();
}

void HeaderBar::setSettingsBadge (bool show)
{
    settingsButton.badge = show;
    settingsButton.repaint();
}

// All three calls are needed: logo, title and historyInMenu move the controls, keepPresetCase
// changes the shown preset name, and the title is painted by the header itself.
void HeaderBar::setStyle (Style newStyle)
{
    style = std::move (newStyle);
    resized();
    refresh();
    repaint();
}

// Replaces the whole layout, extraSize included, so set the extra component afterwards or carry
// its size in newLayout.
void HeaderBar::setLayout (Layout newLayout)
{
    layout = newLayout;
    resized();
    repaint();
}

void HeaderBar::setPresetTitle (juce::String title)
{
    presetTitle = std::move (title);
    refresh();
}

// Brings the controls in line with the preset and state managers. A modified preset "Warm Pad"
// shows as "warm pad *", or as "Warm Pad *" when the style keeps the case.
void HeaderBar::refresh()
{
    auto& presets = processor.getPresetManager();
    auto& state = processor.getStateManager();
    const auto current = presets.getCurrentPreset();
    auto name = current.name;
    if (name.isEmpty())
        name = style.keepPresetCase ? "Default" : "default";
    // Changed since the preset was loaded, or the preset is no longer stored
    // (its file deleted): either way these values are kept only in the project.
    if (presets.isModified() || ! current.stored)
        name << " *";
    nameBox.setButtonText (style.keepPresetCase ? name : name.toLowerCase());
    // A screen reader says what the box is before the preset's name.
    nameBox.setTitle (presetTitle.isEmpty() ? juce::String() : presetTitle + ", " + nameBox.getButtonText());
    // These calls only update the look: with a notification they would count as clicks and run
    // chooseSlot.
    slotA.setToggleState (state.getActiveSlot() == 0, juce::dontSendNotification);
    slotB.setToggleState (state.getActiveSlot() == 1, juce::dontSendNotification);
    undoButton.setEnabled (state.getUndoManager().canUndo());
    redoButton.setEnabled (state.getUndoManager().canRedo());
}

juce::String HeaderBar::displayTitle() const
{
    return style.title.isNotEmpty() ? style.title : processor.getName().toLowerCase();
}

// Gives the x at which the title ends and the room for presets begins, for both layouts and for
// paintTitle. In the last case a text of 80 in a header at least 540 wide gives 84 + 11 + 38 =
// 133, the 38 being 24 * 0.89 + 16 rounded up. The caps limit what a long name can take from the
// presets.
int HeaderBar::titleWidth() const
{
    const int W = getWidth();
    if (style.logo.isValid())
        return layout.leftMargin + (int) std::ceil (widthAtHeight (style.logo, style.logoHeight)) + 8;
    const auto font = boldLabelFont (W > 539 ? 20.0f : 17.0f);
    const int textWidth = (int) std::ceil (font.getStringWidthFloat (displayTitle()));
    if (style.titleAsText)
        return layout.leftMargin + juce::jmin (textWidth + 12, 168);
    return juce::jmin (textWidth + 4, 160) + 11 + (int) std::ceil ((W < 540 ? 20.0f : 24.0f) * 0.89f + 16.0f);
}

void HeaderBar::resized()
{
    if (style.historyInMenu || extraComponent != nullptr)
        layoutCompact();
    else
        layoutDefault();
}

void HeaderBar::layoutDefault()
{
    const int W = getWidth(), H = getHeight();
    const int y = 2 * layout.topInset + 14;
    const int d = juce::jmax (0, H - 2 * layout.topInset - 28) >= 1 ? H - 2 * layout.topInset - 28 : 0;
    // e is the width still free in the cluster. At W = 860 it starts at 172 with x0 at 676, so
    // settings takes 820 to 848 and leaves 172 - 28 - 3 = 141, and help starts at 676 + 141 - 28 =
    // 789. The six items and their gaps need 171 in all.
    int e = juce::jmin (juce::jmax (0, W - 24), 172);
    const int x0 = juce::jmax (0, W - 24) - e + 12;

    // Items from the right end of the cluster; an item that no longer fits is
    // centred in what is left.
    auto place = [&] (juce::Component& c, int width, int height, int itemY, int gapBefore) {
        const int w = juce::jmin (e, width);
        c.setBounds (x0 + e - w, itemY, w, height);
        if (w < width)
            c.setBounds (x0 + (e - w) / 2, itemY, w, height);
        e = juce::jmax (0, e - w - gapBefore);
    };
    const int slotY = y + (d - 24) / 2;
    place (settingsButton, 28, d, y, 3);
    place (helpButton, 28, d, y, 8);
    place (redoButton, 22, d, y, 0);
    place (undoButton, 22, d, y, 8);
    place (slotB, 24, 24, slotY, 4);
    place (slotA, 24, 24, slotY, 0);

    const int tw = titleWidth();
    // The full cluster starts at W - 184, so taking off 186 ends the preset area 2 before it; with
    // 185 or less beside the title there is no room.
    const int areaWidth = W - tw <= 185 ? 0 : W - 186 - tw;
    const auto titleArea = juce::Rectangle<int> (tw, 2 * layout.topInset, areaWidth, H - 2 * layout.topInset);
    const int rowWidth = juce::jmin (titleArea.getWidth(), 330);
    auto row = juce::Rectangle<int> (rowWidth, 28).withCentre (titleArea.getCentre());
    row.setX (titleArea.getX() + (titleArea.getWidth() - rowWidth) / 2);
    // The name box gets what the arrows and gaps leave, 330 - 44 - 6 = 280 at full width, and is
    // the first to vanish in a narrow row.
    previousButton.setBounds (row.removeFromLeft (juce::jmin (row.getWidth(), 22)));
    nextButton.setBounds (row.removeFromRight (juce::jmin (row.getWidth(), 22)));
    row.removeFromLeft (juce::jmin (row.getWidth(), 3));
    row.removeFromRight (juce::jmin (row.getWidth(), 3));
    nameBox.setBounds (row);
}

void HeaderBar::layoutCompact()
{
    const int W = getWidth(), H = getHeight();
    // c is the free width counted from rightMargin, so the next item's right edge is at
    // rightMargin + c. With W = 600, a margin of 12, icons of 28 and a gap of 4, settings lands at
    // 560 and help at 528, leaving c = 516 if no gap follows.
    int c = juce::jmax (0, W - 2 * layout.rightMargin);
    const int e = juce::jmax (0, H - 2 * layout.topInset - 20);
    auto iconY = [&] (int side) { return 2 * layout.topInset + (e - side) / 2 + 10; };

    auto take = [&] (juce::Component& comp, int width, int height, int itemY, int gapAfter) {
        const int w = juce::jmin (c, width);
        comp.setBounds (layout.rightMargin + c - w, itemY, w, height);
        c = juce::jmax (0, c - w - gapAfter);
    };
    take (settingsButton, layout.iconSize, layout.iconSize, iconY (layout.iconSize), layout.iconGap);
    take (helpButton, layout.iconSize, layout.iconSize, iconY (layout.iconSize), extraComponent != nullptr ? layout.extraGap : 0);
    if (extraComponent != nullptr)
        take (*extraComponent, layout.extraSize, layout.extraSize, iconY (layout.extraSize), 0);

    // With the history in the menu these four leave the bar, and settingsMenuContent offers the
    // same actions under the same flag.
    const bool showHistory = ! style.historyInMenu;
    for (auto* button : std::initializer_list<juce::Component*> { &undoButton, &redoButton, &slotA, &slotB })
        button->setVisible (showHistory);
    if (showHistory)
    {
        c = juce::jmax (0, c - 8);
        take (redoButton, 22, 28, iconY (28), 8);
        take (undoButton, 22, 28, iconY (28), 8);
        take (slotB, 22, 26, iconY (26), 2);
        take (slotA, 22, 26, iconY (26), 0);
    }

    const int tw = titleWidth();
    // W - rightMargin - c is the stretch from the last placed item to the header's right edge: 600
    // - 12 - 516 = 72, which is 600 - 528. presetGap is added to keep the presets clear of that
    // item.
    const int areaWidth = juce::jmax (0, W - tw) - juce::jmax (0, layout.presetGap + W - layout.rightMargin - c);
    const auto titleArea = juce::Rectangle<int> (tw, 2 * layout.topInset, juce::jmax (0, areaWidth), H - 2 * layout.topInset);
    // The row keeps at least 60 even where less is free; it then starts left of the title area by
    // half the excess, 10 for an area of 40.
    const int rowWidth =
        juce::jmin (juce::jmax (titleArea.getWidth(), 60), 2 * layout.arrowWidth + layout.nameWidth + 2 * layout.arrowGap);
    auto row =
        juce::Rectangle<int> (titleArea.getX() + (titleArea.getWidth() - rowWidth) / 2,
                              titleArea.getY() + (titleArea.getHeight() - layout.rowHeight) / 2, rowWidth, layout.rowHeight);
    previousButton.setBounds (row.removeFromLeft (juce::jmin (row.getWidth(), layout.arrowWidth)));
    nextButton.setBounds (row.removeFromRight (juce::jmin (row.getWidth(), layout.arrowWidth)));
    row.removeFromLeft (juce::jmin (row.getWidth(), layout.arrowGap));
    row.removeFromRight (juce::jmin (row.getWidth(), layout.arrowGap));
    nameBox.setBounds (row);
}

// A product's paintBackground replaces fill, grain and hairline together; the title is drawn on
// top either way.
void HeaderBar::paint (juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    if (paintBackground)
    {
        paintBackground (g, { 0, 0, W, H });
    }
    else
    {
        g.fillAll (theme.headerFill);
        grain.draw (g, getLocalBounds(), theme.grain, GrainCache::headerSeed);
        g.setColour (theme.hairline);
        g.fillRect (0, H - 1, W, 1);
    }
    paintTitle (g);
}

// Tries in turn the style's logo, plain text, an embedded mark with text, and a crescent drawn as
// a path. The first two tests and the bold font's sizes mirror titleWidth, which measured the
// room, so change them together.
void HeaderBar::paintTitle (juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    const float inner = (float) (H - 2 * layout.topInset);
    if (style.logo.isValid())
    {
        // The top 2 * topInset stays free, so the middle of the rest is H / 2 + topInset: with H =
        // 56, an inset of 8 and a logo of 20, y is 8 + 18 = 26, and the logo's middle is at 36,
        // halfway between 16 and 56.
        const float y = (float) layout.topInset + ((float) H - style.logoHeight) / 2.0f;
        logoCache.draw (g, style.logo,
                        { (float) layout.leftMargin, y, widthAtHeight (style.logo, style.logoHeight), style.logoHeight });
        return;
    }
    const bool wide = W > 539;
    g.setColour (theme.titleColour());
    if (style.titleAsText)
    {
        g.setFont (boldLabelFont (wide ? 20.0f : 17.0f));
        g.drawText (displayTitle(),
                    juce::Rectangle<float> ((float) layout.leftMargin, (float) (2 * layout.topInset),
                                            (float) (titleWidth() - layout.leftMargin - 4), inner),
                    juce::Justification::centredLeft, false);
        return;
    }
    auto mark = embeddedImage ("logomoon_png");
    if (! mark.isValid())
        mark = embeddedImage ("logoblack_png");
    if (mark.isValid())
    {
        const float height = wide ? 24.0f : 20.0f;
        const float width = widthAtHeight (mark, height);
        markCache.draw (g, mark, { 16.0f, ((float) H - height) / 2.0f, width, height });
        const float x = 16.0f + width + 3.0f;
        const float room = (float) titleWidth() - x;
        if (room > 30.0f)
        {
            g.setColour (theme.titleColour());
            g.setFont (boldLabelFont (wide ? 20.0f : 17.0f));
            g.drawText (displayTitle(), juce::Rectangle<float> (x, 0.0f, room, (float) H), juce::Justification::centredLeft,
                        false);
        }
        return;
    }
    juce::Path crescent;
    crescent.addEllipse (0.0f, 0.0f, 20.0f, 20.0f);
    crescent.addEllipse (4.6f, 2.2f, 15.6f, 15.6f);
    // With even-odd filling the overlap of the two circles stays empty, and what is left of the
    // larger one forms the crescent.
    crescent.setUsingNonZeroWinding (false);
    g.setColour (theme.accent);
    g.fillPath (crescent, juce::AffineTransform::translation (16.0f, (float) H / 2.0f - 10.0f));
    g.setColour (theme.titleColour());
    g.setFont (boldLabelFont (W >= 540 ? 18.0f : 16.0f));
    g.drawText (displayTitle(), juce::Rectangle<float> (44.0f, 0.0f, W >= 540 ? 190.0f : 100.0f, (float) H),
                juce::Justification::centredLeft, false);
}

// Collects the menu as plain data. What can be undone, the active slot and the current size are
// read now, so the result is a snapshot to be made afresh for each opening.
settingsMenu::Content HeaderBar::settingsMenuContent()
{
    using i18n::translate;
    auto& state = processor.getStateManager();
    // Menus outlive nothing: an action finds the header gone and does nothing.
    const juce::Component::SafePointer<HeaderBar> safe (this);
    settingsMenu::Content content;
    const auto dot = juce::String ("  ") + juce::String::fromUTF8 ("\xc2\xb7") + "  ";
    content.title = processor.getName().toLowerCase() + dot + "v" + processor.getConfig().version + dot
        + juce::String (processor.getWrapperTypeDescription (processor.wrapperType)).toLowerCase();
    content.note = style.menuNote;
    content.noteItemId = menuNoteItem;

    content.showHistory = style.historyInMenu;
    content.history.canUndo = state.getUndoManager().canUndo();
    content.history.canRedo = state.getUndoManager().canRedo();
    content.history.activeSlot = state.getActiveSlot();
    content.history.undoOrRedo = [safe] (bool redo) {
        if (safe != nullptr)
            safe->undoOrRedo (redo);
    };
    content.history.chooseSlot = [safe] (int slot) {
        if (safe != nullptr)
            safe->chooseSlot (slot);
    };

    // Without a handler the language choice is left out, whereas the size choice is listed
    // regardless and checks for its handler when picked.
    if (onLanguage)
    {
        settingsMenu::Choice languages;
        languages.title = translate (uiLanguage, "language");
        // The position in this list is cast to i18n::Lang and back, so the items must keep the
        // order of that enum.
        languages.items = { "english", "deutsch",
                            juce::String::fromUTF8 ("t\303\274rk\303\247e") }; // octal: "\xa7e" would be one escape
        languages.current = (int) uiLanguage;
        languages.itemIds = { menuLanguage, menuLanguage + 1, menuLanguage + 2 };
        languages.choose = [safe] (int i) {
            if (safe != nullptr && safe->onLanguage)
                safe->onLanguage ((i18n::Lang) i);
        };
        content.choices.push_back (std::move (languages));
    }

    settingsMenu::Choice sizes;
    sizes.title = translate (uiLanguage, "window size");
    for (int n : settingsMenu::windowSizes)
    {
        // The size before the add is the index of the entry about to be added. An entry of 100
        // would read "100 %", get the id 20 + 100 = 120 and pass 1.0f to onWindowSize.
        if (settingsMenu::isCurrentSize (state.getEditorScale(), n))
            sizes.current = sizes.items.size();
        sizes.items.add (juce::String (n) + " %");
        sizes.itemIds.push_back (menuSize + n);
    }
    sizes.choose = [safe] (int i) {
        if (safe != nullptr && safe->onWindowSize)
            safe->onWindowSize ((float) settingsMenu::windowSizes[i] / 100.0f);
    };
    content.choices.push_back (std::move (sizes));

    content.infoTitle = translate (uiLanguage, "info");
    content.latencyLine = settingsMenu::latencyText (translate (uiLanguage, "latency"), translate (uiLanguage, "samples"),
                                                     processor.getLatencySamples(), processor.getSampleRate());
    content.latencyItemId = menuLatency;
    content.webSite = style.webSite;
    content.webSiteItemId = menuWebSite;
    content.supportLabel = translate (uiLanguage, "support");
    content.supportEmail = style.supportEmail;
    content.supportItemId = menuSupport;
    content.iconColour = theme.textSoft;
    return content;
}

juce::PopupMenu HeaderBar::buildSettingsMenu()
{
    auto content = settingsMenuContent();
    if (onMenuContent)
        onMenuContent (content);
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    settingsMenu::build (menu, content);
    return menu;
}

void HeaderBar::showSettingsMenu()
{
    // The call returns while the menu is still open and the actions run later, which is why they
    // hold a SafePointer instead of this. Building the menu anew for each click keeps its ticks
    // and enabled items current.
    buildSettingsMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&settingsButton).withMinimumWidth (200));
}
} // namespace zo::gui
