/*
 * Draws a rotary parameter control and routes its input: an inner slider takes the drags, an
 * attachment ties it to the parameter, and a value chip shows and types the value. Painting has
 * two layers, a shadowed cap cached as a bitmap and the arcs or pointer redrawn on top from the
 * slider's current angle. Once a plate face is set, a supplied picture and its geometry replace
 * the label, cap and computed layout. The parameter pointer decides how much of this works: the
 * constructor sets it and builds the chip in the same run, so code that finds it non-null may use
 * the chip unchecked.
 */
#include "gui/Knob.h"

#include <cmath>
#include <utility>

#include "gui/ParameterAccessibility.h"
#include "gui/ParameterGestures.h"
#include "gui/ParameterMenu.h"
#include "gui/Resources.h"
#include "gui/Typography.h"

namespace zo::gui
{
namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;
constexpr int artMargin = 20; // room around the dial for the shadows

// Angles run clockwise from straight up, as in JUCE's arcs and rotary sliders: 0 gives the point
// above the centre and a quarter turn the point to its right. The minus on y is there because
// screen y grows downwards.
juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

// Darkens or brightens RGB and keeps alpha. The limit comes before the cast so that a factor above
// 1 stops at 255 instead of wrapping; the cast then drops the fraction, so 200 * 0.82 becomes 164.
juce::Colour scaledChannels (juce::Colour c, float factor)
{
    return juce::Colour::fromRGBA ((juce::uint8) juce::jlimit (0.0f, 255.0f, c.getRed() * factor),
                                   (juce::uint8) juce::jlimit (0.0f, 255.0f, c.getGreen() * factor),
                                   (juce::uint8) juce::jlimit (0.0f, 255.0f, c.getBlue() * factor), c.getAlpha());
}

// Moves each channel towards white, where keep is the share of the distance to white that remains:
// 1 changes nothing, 0 gives white. A channel of 100 with keep 0.952381 becomes 255 - 155 *
// 0.952381 = 107. With keep from 0 to 1 the result cannot leave the byte range.
juce::Colour lightened (juce::Colour c, float keep)
{
    auto channel = [keep] (juce::uint8 v) { return (juce::uint8) juce::roundToInt (255.0f - (255.0f - v) * keep); };
    return juce::Colour::fromRGBA (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace

// Both the slider's drag arithmetic and Knob::currentAngle() come through here, so a custom travel
// moves the hand and the drawn pointer alike. The limit keeps the pointer between the end angles
// even if the supplied function overshoots.
double Knob::SilentSlider::valueToProportionOfLength (double value)
{
    if (toProportion)
        return juce::jlimit (0.0, 1.0, toProportion (value));
    return juce::Slider::valueToProportionOfLength (value);
}

// Here the input is limited rather than the result, so the supplied function only has to handle 0
// to 1.
double Knob::SilentSlider::proportionOfLengthToValue (double proportion)
{
    if (fromProportion)
        return fromProportion (juce::jlimit (0.0, 1.0, proportion));
    return juce::Slider::proportionOfLengthToValue (proportion);
}

void Knob::SilentSlider::mouseDown (const juce::MouseEvent& e)
{
    // The kind of click is remembered from the press, since the modifiers may have changed by the
    // time the drag or release arrives. The base slider does not see a popup press, so no drag
    // starts and no undo step is opened for it.
    popupClick = e.mods.isPopupMenu();
    if (popupClick)
    {
        if (onPopupMenu)
            onPopupMenu (e);
        return;
    }
    juce::Slider::mouseDown (e);
}

void Knob::SilentSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! popupClick)
        juce::Slider::mouseDrag (e);
}

void Knob::SilentSlider::mouseUp (const juce::MouseEvent& e)
{
    // Reads and clears the flag in one go: the release that belongs to a popup press is swallowed,
    // and the next press starts fresh.
    if (! std::exchange (popupClick, false))
        juce::Slider::mouseUp (e);
}

void Knob::SilentSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A double-click resets the value to its default; without this check a double right-click
    // would do so too.
    if (! e.mods.isPopupMenu())
        juce::Slider::mouseDoubleClick (e);
}

// The shadows read the theme member, not the argument t, which has been moved from by then. This
// holds only while theme is declared ahead of them in the class, as members are initialised in
// declaration order.
Knob::Knob (core::StateManager& state, const juce::String& parameterId, const juce::String& labelText, Theme t, bool isBipolar,
            const juce::String& tooltip, Size knobSize)
    : theme (std::move (t)), label (labelText.toLowerCase()), bipolar (isBipolar), size (knobSize), farShadow (theme.shadowKnob),
      nearShadow (theme.shadowKnobNear),
      capInnerShadow (ShadowSpec { juce::Colours::white.withAlpha ((juce::uint8) 0x40), 3, 0, 1 }), stateManager (&state)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.bipolar = bipolar;

    // An unknown id leaves a disabled knob with no parameter, attachment or chip, and the slider
    // is not added as a child. It still paints its label and cap, but no pointer, and the methods
    // below test for the null pointer.
    if (! state.hasParameter (parameterId))
    {
        setEnabled (false);
        return;
    }
    // Kept as a plain pointer, so the parameter and the state manager must outlive the knob.
    parameter = &state.getParameter (parameterId);
    // No undo manager here: the drag start below opens the undo step itself,
    // under the state lock, after recording earlier edits in their own step.
    attachment = std::make_unique<juce::SliderParameterAttachment> (*parameter, slider, nullptr);

    // The final true makes the rotation stop at its ends instead of jumping from one to the other.
    slider.setRotaryParameters (startAngle, endAngle, true);
    const auto& range = parameter->getNormalisableRange();
    // The parameter gives its default as 0 to 1 while the slider works in real units, hence the
    // conversion. Alt with a single click resets the value as well.
    slider.setDoubleClickReturnValue (true, range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue())),
                                      juce::ModifierKeys::altModifier);
    // The distance in pixels that a drag needs to cover the whole range.
    slider.setMouseDragSensitivity ((int) dragPixels);
    slider.setVelocityBasedMode (false);
    // Holding shift swaps the normal drag for the velocity mode switched off above, and the low
    // sensitivity of 0.12 makes that a fine adjustment.
    slider.setVelocityModeParameters (0.12, 1, 0.0, true, juce::ModifierKeys::shiftModifier);

    // The knob draws the pointer itself, so it has to repaint when the slider's value moves,
    // whether by a drag or through the attachment.
    slider.onValueChange = [this] { repaint(); };
    slider.onDragStart = [this] {
        stateManager->syncParameters(); // earlier edits keep their own step
        stateManager->startNewTransaction();
        // Keeps the highlighted look during a drag even when the mouse has left the knob.
        dragging = true;
        repaint();
    };
    slider.onDragEnd = [this] {
        dragging = false;
        repaint();
    };
    // The slider covers the dial and takes the mouse there; listening to it lets mouseEnter and
    // mouseExit keep the hover state over the dial too.
    slider.addMouseListener (this, false);
    slider.onPopupMenu = [this] (const juce::MouseEvent& e) { showMenu (e.getScreenPosition()); };

    chip = std::make_unique<ValueChip> (state, parameterId, theme, tooltip);
    chip->onPopupMenu = [this] (const juce::MouseEvent& e) { showMenu (e.getScreenPosition()); };
    // The knob is the one stop for the keyboard and screen readers; its
    // parts would only repeat it.
    setWantsKeyboardFocus (true);
    slider.setWantsKeyboardFocus (false);
    slider.setAccessible (false);
    chip->setAccessible (false);

    // A picture that fails to load stays invalid, and paintStaticArt then draws a cap instead. The
    // second metal picture serves only as a fallback for the first.
    switch (theme.knobStyle)
    {
        case KnobStyle::lightFace: faceImage = embeddedImage ("knob22face_png"); break;
        case KnobStyle::segmentFace: faceImage = embeddedImage ("knob20face_png"); break;
        case KnobStyle::arcFace: faceImage = embeddedImage ("zuvknob_png"); break;
        case KnobStyle::metalCap:
            faceImage = embeddedImage ("zuv2knobglatt_png");
            altFaceImage = embeddedImage ("zuv2knobriffel_png");
            break;
        case KnobStyle::plainCap:
        case KnobStyle::ringCap: break;
    }

    if (tooltip.isNotEmpty())
        setTooltip (tooltip);
    addAndMakeVisible (slider);
    addAndMakeVisible (*chip);
    // Children paint above their parent, so a visible slider fill would cover the arcs that the
    // knob draws.
    slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::transparentBlack);
}

Knob::~Knob()
{
    // Pairs with the constructor's registration. After its early return the listener was not
    // added, and the call does nothing.
    slider.removeMouseListener (this);
}

// Only the pointer is stored here, so the texts must stay valid for as long as a menu can be
// opened with them.
void Knob::setMenuTexts (const ParameterMenuTexts* texts) noexcept
{
    menuTexts = texts;
    if (chip != nullptr)
        chip->setMenuTexts (texts);
}

// The label is drawn outside the cached bitmap, so a repaint is enough and the cache stays valid.
void Knob::setLabel (const juce::String& text)
{
    label = theme.labelSpaced ? text : text.toLowerCase();
    repaint();
}

// Tooltips are looked up on the component under the mouse, so the slider and the chip need their
// own copy of the text.
void Knob::setTooltip (const juce::String& text)
{
    juce::SettableTooltipClient::setTooltip (text);
    slider.setTooltip (text);
    if (chip != nullptr)
        chip->setTooltip (text);
}

// Upper limits for the cap alone, without arcs or shadows; artBounds goes below them when the dial
// area is small.
int Knob::maxArtDiameter (Size s) noexcept
{
    switch (s)
    {
        case Size::medium: return 60;
        case Size::small: return 46;
        case Size::large: break;
    }
    return 78;
}

void Knob::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void Knob::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

// Covers popup clicks on the label and the free area around the dial, which then show the same
// menu as the dial and the chip.
void Knob::mouseDown (const juce::MouseEvent& e)
{
    // The slider's clicks reach here too (as its listener); they have their own handling.
    if (e.eventComponent == this && e.mods.isPopupMenu())
        showMenu (e.getScreenPosition());
}

void Knob::showMenu (juce::Point<int> screenPosition)
{
    if (parameter == nullptr)
        return;
    showParameterMenu (
        *this, *parameter, *stateManager, menuTexts, [this] { chip->startTyping(); }, screenPosition);
}

// Plain return opens the chip for typing, and with a modifier it goes on to the shared value keys.
// A false result lets JUCE offer the key to the parent components.
bool Knob::keyPressed (const juce::KeyPress& key)
{
    if (parameter == nullptr)
        return false;
    if (key.isKeyCode (juce::KeyPress::returnKey) && ! key.getModifiers().isAnyModifierKeyDown())
    {
        chip->startTyping();
        return true;
    }
    return gestures::handleValueKey (key, *stateManager, *parameter);
}

juce::Rectangle<float> Knob::focusArea() const
{
    // On the plate the face includes the scale's ticks: the ring hugs the
    // knob inside them.
    if (plateMode)
    {
        // A small face 60 wide gets a ring area of 46.8, a larger one 91 percent of its width.
        const float share = size == Size::small ? 0.78f : 0.91f; // the small faces have wider scales
        return plateGeometry.face.toFloat().withSizeKeepingCentre ((float) plateGeometry.face.getWidth() * share,
                                                                   (float) plateGeometry.face.getHeight() * share);
    }
    return artBounds();
}

std::unique_ptr<juce::AccessibilityHandler> Knob::createAccessibilityHandler()
{
    if (parameter == nullptr)
        return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::unspecified);
    // Reads out the chip's text, so what is heard matches what is shown.
    return makeParameterAccessibility (
        *this, *stateManager, *parameter, [this] { return chip->shownText(); }, false);
}

void Knob::resized()
{
    // The bitmap is built for one dial position and size, so a layout change has to discard it.
    artCache = {};
    if (plateMode)
    {
        // The areas come from the plate geometry here, whatever the component's size, and the
        // empty label area goes with paintPlate drawing no label.
        labelArea = {};
        dialArea = plateGeometry.face;
        chipArea = plateGeometry.chip;
    }
    else
    {
        const int w = getWidth(), h = getHeight();
        // Label first, then chip, then dial: each takes at most what is left, so no height turns
        // negative in a very low component.
        const int c = juce::jmin (labelHeight, h);
        labelArea = { 0, 0, w, c };
        const int a = juce::jmin (chipHeight, h - c);
        const int b = h - c - a;
        // A gap of zero or more is taken off the dial's bottom; a negative one leaves the dial its
        // full height and lifts the chip over it. With a height of 120, a label of 16 and a chip
        // of 20, b is 84: a gap of 4 gives a dial of 80 and the chip at 100, a gap of -6 a dial of
        // 84 and the chip at 94.
        const int f = labelGap < 0 ? b : b - juce::jmin (b, labelGap);
        dialArea = { 0, c, w, f };
        const int g = juce::jmin (chipWidth, w);
        // The chip keeps its full height even when its strip is lower, and is then centred on the
        // strip.
        chipArea = { (w - g) / 2, c + b + (labelGap < 0 ? labelGap : 0) + (a - chipHeight) / 2, g, chipHeight };
    }
    if (parameter != nullptr)
    {
        slider.setBounds (dialArea);
        chip->setBounds (chipArea);
    }
}

juce::Rectangle<float> Knob::artBounds() const
{
    // The 14 leaves 7 on each side for the arcs at radius + 5 and the ticks that reach radius + 7.
    // A dial area of 90 by 70 gives 56 for a large or medium knob, and 46 for a small one because
    // of its limit.
    const float d = (float) juce::jmin (juce::jmin (dialArea.getWidth(), dialArea.getHeight()) - 14, maxArtDiameter (size));
    return juce::Rectangle<float> (juce::jmax (0.0f, d), juce::jmax (0.0f, d)).withCentre (dialArea.toFloat().getCentre());
}

float Knob::currentAngle() const
{
    // The cast is needed because JUCE's conversion is not const; calling it rather than computing
    // the proportion here brings in the travel set by setTravel.
    const auto proportion =
        parameter != nullptr ? (float) const_cast<SilentSlider&> (slider).valueToProportionOfLength (slider.getValue()) : 0.0f;
    return startAngle + proportion * (endAngle - startAngle);
}

void Knob::paint (juce::Graphics& g)
{
    if (plateMode)
    {
        paintPlate (g);
        return;
    }

    auto font = labelFont (theme.labelSize);
    if (theme.labelSpaced)
        font = font.withExtraKerningFactor (0.05f);
    g.setFont (font);
    g.setColour (theme.textSoft);
    g.drawText (label, labelArea, juce::Justification::centred, false);

    const auto art = artBounds();
    // Below this size only the label is shown.
    if (art.getWidth() < 8.0f)
        return;

    const float scale = devicePixelScale (g);
    // Shadows are costly to render, so the cap is redrawn only after a layout change or when the
    // display scale changes, for example on moving to a denser screen. The tolerance ignores
    // rounding noise in the scale.
    if (! artCache.isValid() || std::abs (scale - artCacheScale) > 0.01f)
    {
        // Sized in device pixels with the shadow margin on both sides: a dial 80 wide at scale 2
        // gives (80 + 40) * 2 = 240.
        const int w = juce::roundToInt ((float) (dialArea.getWidth() + 2 * artMargin) * scale);
        const int h = juce::roundToInt ((float) (dialArea.getHeight() + 2 * artMargin) * scale);
        artCache = juce::Image (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true);
        juce::Graphics cg (artCache);
        // Shifts first and scales second, so the dial's corner lands at the margin and
        // paintStaticArt can go on using the knob's own coordinates.
        cg.addTransform (
            juce::AffineTransform::translation ((float) (artMargin - dialArea.getX()), (float) (artMargin - dialArea.getY()))
                .scaled (scale));
        paintStaticArt (cg, art);
        artCacheScale = scale;
    }
    g.setOpacity (1.0f); // images take the current colour's opacity
    // The inverse of the transform used for drawing into the cache, which brings one bitmap pixel
    // back to about one device pixel.
    g.drawImageTransformed (artCache,
                            juce::AffineTransform::scale (1.0f / artCacheScale)
                                .translated ((float) (dialArea.getX() - artMargin), (float) (dialArea.getY() - artMargin)));
    if (parameter != nullptr)
        paintDynamicArt (g, art, currentAngle());
}

void Knob::paintVectorCap (juce::Graphics& g, juce::Rectangle<float> art)
{
    juce::Path cap;
    cap.addEllipse (art);
    // Both outer shadows go down first so that the cap covers their middle; the inner shadow has
    // to follow the fill or it would be hidden.
    farShadow.render (g, cap);
    nearShadow.render (g, cap);
    g.setGradientFill (juce::ColourGradient::vertical (theme.capTop, art.getY(), theme.capBottom, art.getBottom()));
    g.fillPath (cap);
    capInnerShadow.render (g, cap);
    g.setColour (theme.capEdge);
    g.strokePath (cap, juce::PathStrokeType (1.0f));
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.drawEllipse (art.reduced (3.0f), 1.0f);
}

void Knob::paintFaceImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> art, bool clipToCircle)
{
    juce::Path cap;
    cap.addEllipse (art);
    farShadow.render (g, cap);
    nearShadow.render (g, cap);
    // The clip starts after the shadows, which lie outside the circle and would be cut away by it.
    // The saved state removes the clip again on return.
    juce::Graphics::ScopedSaveState save (g);
    if (clipToCircle)
        g.reduceClipRegion (cap);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.setOpacity (1.0f);
    g.drawImage (image, art, juce::RectanglePlacement::stretchToFit);
}

// The result is cached, so nothing drawn here may depend on the value, hovering or dragging; that
// belongs in paintDynamicArt.
void Knob::paintStaticArt (juce::Graphics& g, juce::Rectangle<float> art)
{
    switch (theme.knobStyle)
    {
        case KnobStyle::lightFace:
        case KnobStyle::segmentFace:
        case KnobStyle::arcFace:
            if (faceImage.isValid())
                paintFaceImage (g, faceImage, art, false);
            else
                paintVectorCap (g, art);
            break;
        case KnobStyle::metalCap:
        {
            const auto& image = faceImage.isValid() ? faceImage : altFaceImage;
            if (image.isValid())
            {
                paintFaceImage (g, image, art, true);
            }
            else
            {
                juce::Path cap;
                cap.addEllipse (art);
                farShadow.render (g, cap);
                nearShadow.render (g, cap);
                g.setColour (juce::Colour (0xff232427));
                g.fillPath (cap);
            }
            break;
        }
        case KnobStyle::plainCap:
        case KnobStyle::ringCap: paintVectorCap (g, art); break;
    }
}

void Knob::paintArcs (juce::Graphics& g, juce::Rectangle<float> art, float radius, float angle, juce::Colour trackColour,
                      juce::Colour valueColour, bool glow)
{
    const auto centre = art.getCentre();
    const juce::PathStrokeType stroke (theme.arcWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path trackArc;
    trackArc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, startAngle, endAngle, true);
    g.setColour (trackColour);
    g.strokePath (trackArc, stroke);

    // A full turn is straight up, so a bipolar arc grows from the top to either side. At an angle
    // of 1.75 pi it runs from 1.75 pi to 2 pi, left of the top; the min and max put the ends in
    // order.
    const float origin = bipolar ? twoPi : startAngle;
    juce::Path valueArc;
    valueArc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, juce::jmin (origin, angle), juce::jmax (origin, angle),
                            true);
    // The wider soft stroke goes under the value arc, so that it shows only as a rim.
    if (glow)
    {
        g.setColour (theme.accentSoft);
        g.strokePath (valueArc,
                      juce::PathStrokeType (2.4f * theme.arcWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    g.setColour (valueColour);
    g.strokePath (valueArc, stroke);
}

// from and to are shares of the radius. The width is 7 percent of the radius but at least 2, so a
// radius of 39 gives 2.73 and one of 23 gives 2 instead of 1.61.
void Knob::paintPointerLine (juce::Graphics& g, juce::Point<float> centre, float radius, float angle, float from, float to,
                             juce::Colour colour, bool withShadow)
{
    juce::Path line;
    line.startNewSubPath (onCircle (centre, from * radius, angle));
    line.lineTo (onCircle (centre, to * radius, angle));
    const float width = juce::jmax (2.0f, radius * 0.07f);
    if (withShadow)
    {
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.strokePath (line, juce::PathStrokeType (width + 1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                      juce::AffineTransform::translation (0.0f, 0.8f));
    }
    g.setColour (colour);
    g.strokePath (line, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void Knob::paintDynamicArt (juce::Graphics& g, juce::Rectangle<float> art, float angle)
{
    const float d = art.getWidth(), r = d * 0.5f;
    const auto centre = art.getCentre();
    const bool active = hovered || dragging;
    switch (theme.knobStyle)
    {
        case KnobStyle::plainCap:
        case KnobStyle::ringCap:
        {
            const bool ring = theme.knobStyle == KnobStyle::ringCap;
            // The ring style keeps its colours when hovered or dragged; only the plain cap changes
            // to the accent and glows.
            paintArcs (g, art, r + 5.0f, angle, theme.track, ring ? theme.ringValue : (active ? theme.accent : theme.arc),
                       active && ! ring);
            // The minimums keep the dot readable on small caps: at a diameter of 78 it is 6.63
            // wide and 7.8 in from the edge, at 46 it is 4.5 wide and 5 in.
            const float dot = juce::jmax (0.085f * d, 4.5f);
            const auto p = onCircle (centre, r - juce::jmax (0.1f * d, 5.0f), angle);
            g.setColour (ring ? theme.ringAlt : theme.pointer);
            g.fillEllipse (juce::Rectangle<float> (dot, dot).withCentre (p));
            break;
        }
        case KnobStyle::lightFace:
            paintArcs (g, art, r + 5.0f, angle, theme.faceTrack, theme.faceArc, false);
            paintPointerLine (g, centre, r, angle, 0.45f, 0.82f, theme.pointer.withAlpha (0.9f), true);
            break;
        case KnobStyle::segmentFace:
        {
            // Lit segments: every segment up to the value glows.
            constexpr int segments = 21;
            const float origin = bipolar ? twoPi : startAngle;
            for (int i = 0; i < segments; ++i)
            {
                // Dividing by one less than the count puts the first and last ticks exactly on the
                // end angles.
                const float a = startAngle + (endAngle - startAngle) * (float) i / (float) (segments - 1);
                // The small tolerance lets a tick right at the value light despite rounding.
                // Without a bipolar origin, half travel lights ticks 0 to 10, and the first tick
                // stays lit at the minimum.
                const bool lit = a >= juce::jmin (origin, angle) - 0.001f && a <= juce::jmax (origin, angle) + 0.001f;
                juce::Path tick;
                tick.startNewSubPath (onCircle (centre, r + 3.0f, a));
                tick.lineTo (onCircle (centre, r + 7.0f, a));
                g.setColour (lit ? theme.accent : theme.track);
                g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            }
            paintPointerLine (g, centre, r, angle, 0.5f, 0.84f, theme.pointer, true);
            break;
        }
        case KnobStyle::arcFace:
            paintArcs (g, art, r + 5.0f, angle, theme.ringTrack, theme.accent, active);
            paintPointerLine (g, centre, r, angle, 0.55f, 0.84f, theme.pointer, true);
            break;
        case KnobStyle::metalCap: paintPointerLine (g, centre, r, angle, 0.6f, 0.86f, theme.pointer, true); break;
    }
}

// The slider converts both ways during a drag, so the two functions must be inverses or the value
// would jump. With a square root one way and a square the other, a value of 0.25 sits at half
// travel. Empty functions bring back the slider's own mapping; the value itself is not touched.
void Knob::setTravel (std::function<double (double)> toProportion, std::function<double (double)> fromProportion)
{
    slider.toProportion = std::move (toProportion);
    slider.fromProportion = std::move (fromProportion);
    repaint();
}

void Knob::setPlateFace (PlateFace geometry)
{
    // Images compare by their shared pixel data, so new geometry with the same picture keeps the
    // reduced copy.
    if (geometry.image != plateGeometry.image)
        reducedPlate = {};
    plateMode = true;
    plateGeometry = std::move (geometry);
    // Called directly because the component's own bounds need not change when the geometry does.
    resized();
    repaint();
}

void Knob::paintPlate (juce::Graphics& g)
{
    if (plateGeometry.image.isValid() && plateGeometry.imageBounds.getWidth() > 0.0f
        && plateGeometry.imageBounds.getHeight() > 0.0f)
    {
        // The width wanted in device pixels. Its minimum of 8 also guarantees that the halving
        // loop below ends.
        const int target = juce::jmax (8, juce::roundToInt (plateGeometry.imageBounds.getWidth() * devicePixelScale (g)));
        if (! reducedPlate.isValid() || target != reducedPlateTarget)
        {
            // Starts again from the full picture each time, so a larger target regains its detail.
            // Halving in steps keeps fine lines smoother than one big reduction: from 1000 to a
            // target of 120 it goes 500, 250, 125 and stops, and drawImage does the rest.
            reducedPlate = plateGeometry.image;
            while (reducedPlate.getWidth() >= 2 * target)
                reducedPlate = reducedPlate.rescaled (reducedPlate.getWidth() / 2, juce::jmax (1, reducedPlate.getHeight() / 2),
                                                      juce::Graphics::highResamplingQuality);
            reducedPlateTarget = target;
        }
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.setOpacity (1.0f);
        g.drawImage (reducedPlate, plateGeometry.imageBounds, juce::RectanglePlacement::stretchToFit);
    }
    // A pointer width of zero or less leaves just the picture.
    if (parameter == nullptr || plateGeometry.pointerWidth <= 0.0f)
        return;

    const float w = plateGeometry.pointerWidth;
    const float length = juce::jmax (1.0f, plateGeometry.pointerOuter - plateGeometry.pointerInner);
    // The pointer is laid out pointing up with the knob's centre at the origin. Width 4, outer 30
    // and inner 12 give a box from x -2 and y -30, 18 long, ending at y -12.
    const auto body = juce::Rectangle<float> (-w * 0.5f, -plateGeometry.pointerOuter, w, length);
    // Rotation has to come before the move to the centre, or the pointer would swing around the
    // component's corner.
    const auto frame = juce::AffineTransform::rotation (currentAngle()).translated (plateGeometry.centre);

    juce::Path shadowShape;
    shadowShape.addRoundedRectangle (body.expanded (0.7f), juce::jmin (w * 0.5f + 0.7f, 1.7f));
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x73));
    // The offset is added after the rotation, so the shadow falls in the same direction at every
    // angle.
    g.fillPath (shadowShape, frame.translated (0.3f, 0.9f));

    juce::Path pointerShape;
    pointerShape.addRoundedRectangle (body, juce::jmin (w * 0.5f, 1.0f));
    // Shades the pointer across its width, from a darker left edge over a light band at 45 percent
    // to the plain colour on the right.
    juce::ColourGradient gradient (scaledChannels (theme.pointer, 0.8196721f), body.getX(), 0.0f, theme.pointer, body.getRight(),
                                   0.0f, false);
    gradient.addColour (0.45, lightened (theme.pointer, 0.952381f));
    // The gradient runs across the pointer in its own rotated frame.
    auto fill = juce::FillType (gradient);
    fill.transform = frame;
    g.setFillType (fill);
    g.fillPath (pointerShape, frame);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x38));
    g.strokePath (pointerShape, juce::PathStrokeType (0.7f), frame);
}
} // namespace zo::gui
