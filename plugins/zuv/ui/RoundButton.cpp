/*
 * Runs a round key that is painted either from plate pictures or as plain discs, with a ring that
 * fades in and out. Two values carry its state: target is where the light should be, 0 or 1, and
 * shown is what the paint code uses. A click writes the bound parameter, whose callback moves
 * target; setOn() moves target directly. Repeated calls to tick() then bring shown towards target
 * and repaint.
 */
#include "plugins/zuv/ui/RoundButton.h"

#include <cmath>
#include <utility>

#include "gui/ParameterAccessibility.h"
#include "gui/ParameterGestures.h"
#include "gui/ParameterMenu.h"
#include "gui/Shadows.h"

namespace zo::plugins::zuv::ui
{
namespace
{
bool isEnabledWithParent (const juce::Component& c)
{
    const auto* parent = c.getParentComponent();
    return c.isEnabled() && (parent == nullptr || parent->isEnabled());
}

juce::Path circle (juce::Point<float> centre, float radius)
{
    juce::Path p;
    p.addEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
    return p;
}

void strokeCircle (juce::Graphics& g, juce::Point<float> centre, float radius, float width, juce::Colour colour)
{
    g.setColour (colour);
    g.strokePath (circle (centre, radius), juce::PathStrokeType (width, juce::PathStrokeType::curved));
}

void paintPowerIcon (juce::Graphics& g, juce::Point<float> centre, float size)
{
    const float r = 0.5f * size;
    const juce::PathStrokeType stroke (juce::jmax (1.2f, 0.09f * size), juce::PathStrokeType::curved,
                                       juce::PathStrokeType::rounded);
    juce::Path arc;
    // Angles run clockwise from the top, so stopping 0.6 radians short on both sides leaves a gap
    // of 1.2 radians there for the stem.
    arc.addCentredArc (centre.x, centre.y, r, r, 0.0f, 0.6f, juce::MathConstants<float>::twoPi - 0.6f, true);
    g.strokePath (arc, stroke);
    juce::Path stem;
    stem.startNewSubPath (centre.x, centre.y - r - 1.0f);
    stem.lineTo (centre.x, centre.y - 1.0f);
    g.strokePath (stem, stroke);
}
} // namespace

// Strokes go from widest and faintest to narrowest, so the halo stays visible only outside the
// core. With a = 20 and b = 4 the halos are 10.4 and 6.8 wide, and the hairlines lie at radii
// 18.55 and 21.45, just inside the core's edges at 18 and 22.
void paintGlowRing (juce::Graphics& g, juce::Point<float> centre, float a, float b, float v)
{
    if (v <= 0.004f || a <= 0.0f || b <= 0.0f)
        return;
    const juce::Colour halo (0xffff8c28u), core (0xfff8b662u), hairline (0xffffd296u);
    strokeCircle (g, centre, a, b * 2.6f, halo.withAlpha (v * 0.1f));
    strokeCircle (g, centre, a, b * 1.7f, halo.withAlpha (v * 0.22f));
    strokeCircle (g, centre, a, b, core.withAlpha (v));
    strokeCircle (g, centre, a - b * 0.5f + 0.55f, 1.0f, hairline.withAlpha (v * 0.55f));
    strokeCircle (g, centre, a + b * 0.5f - 0.55f, 1.0f, hairline.withAlpha (v * 0.55f));
}

// Halves the picture while it is at least twice the wanted width, which leaves a final scaling of
// less than two to the draw call. For a width of 90, a 400 pixel source goes to 200, then 100, and
// stops. Only the width is compared with the cached one, so a new source needs a cleared cache.
const juce::Image& RoundButton::ReducedImage::get (const juce::Image& source, float width)
{
    if (! image.isValid() || width != targetWidth)
    {
        image = source;
        while ((float) image.getWidth() >= 2.0f * width && image.getWidth() >= 2 && image.getHeight() >= 2)
            image = image.rescaled (image.getWidth() / 2, image.getHeight() / 2, juce::Graphics::highResamplingQuality);
        targetWidth = width;
    }
    return image;
}

RoundButton::RoundButton (const juce::String& name, int kind, const gui::Theme& t, const juce::String& tooltip)
    : juce::Button (name), theme (&t), iconKind (kind), lastTick (millisecondCounter())
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (true);
    if (tooltip.isNotEmpty())
        setTooltip (tooltip);
}

RoundButton::~RoundButton() = default;

int RoundButton::millisecondCounter() const
{
    return (int) juce::Time::getMillisecondCounter();
}

void RoundButton::attachTo (core::StateManager& state, const juce::String& parameterId, bool invert)
{
    // Set before binding, since the callback reads it.
    inverted = invert;
    const bool bound = binding.bind (state, parameterId, [this] (float v) {
        // The light is on when the parameter's state differs from inverted: a value of 1 lights a
        // normal key and darkens an inverted one.
        target = (v > 0.5f) == inverted ? 0.0f : 1.0f;
        repaint();
    });
    if (! bound)
    {
        setEnabled (false);
        return;
    }
    shown = target; // no fade when the editor opens
    // The handler's type depends on whether a parameter is bound, so one made earlier has to be
    // replaced.
    invalidateAccessibilityHandler();
}

void RoundButton::setPlateKey (PlateKey newGeometry)
{
    plateMode = true;
    geometry = std::move (newGeometry);
    // Both caches must be emptied here: they would keep the old picture if the new one is drawn at
    // the same width.
    scaledKey = {};
    scaledRing = {};
    repaint();
}

// Changes the light only and writes no parameter. Unless immediately is set, the change becomes
// visible through tick().
void RoundButton::setOn (bool on, bool immediately)
{
    target = on ? 1.0f : 0.0f;
    if (immediately)
        shown = target;
    repaint();
}

void RoundButton::setExplicitSize (float diameter)
{
    explicitSize = diameter;
    repaint();
}

void RoundButton::tick()
{
    const int t = millisecondCounter();
    // Counter differences stay right across its wrap-around.
    const int elapsed = juce::jlimit (0, 200, (int) ((juce::uint32) t - (juce::uint32) lastTick));
    // Updated even when nothing fades, so that idle time is not counted into the first step of the
    // next fade.
    lastTick = t;
    if (shown == target)
        return;
    // A full fade takes 120 ms: 30 ms since the last tick moves shown by 0.25. The limits below
    // land exactly on target, which lets the equality test above end the fade.
    const float d = (float) elapsed / 120.0f;
    shown = target > shown ? juce::jmin (shown + d, target) : juce::jmax (shown - d, target);
    repaint();
}

// Decides by target, not shown, so a click in the middle of a fade still reverses the latest
// state. A lit normal key writes 0, a lit inverted one writes 1.
void RoundButton::clicked()
{
    // The parameter's change lights or darkens the button through the attachment.
    binding.setAsOneStep ((target > 0.5f) == inverted ? 1.0f : 0.0f);
}

bool RoundButton::keyPressed (const juce::KeyPress& key)
{
    // Returning false passes the key on, so shortcuts with modifiers still reach the parent
    // components.
    if (key.getModifiers().isAnyModifierKeyDown() || ! isEnabled())
        return false;
    if (key.isKeyCode (juce::KeyPress::spaceKey) || key.isKeyCode (juce::KeyPress::returnKey))
    {
        triggerClick(); // what a click does, owner's handler included
        return true;
    }
    if (binding.isBound())
        return gui::gestures::handleSwitchKey (key, *binding.getState(), *binding.getParameter());
    return false;
}

// A right-click never presses the key: it opens the parameter's menu.
void RoundButton::mouseDown (const juce::MouseEvent& e)
{
    // Remembered for the whole gesture, because the base class must not get a drag or release
    // whose press it never saw.
    popupClick = e.mods.isPopupMenu();
    if (! popupClick)
        juce::Button::mouseDown (e);
    else if (binding.isBound())
        gui::showParameterMenu (*this, *binding.getParameter(), *binding.getState(), menuTexts, {}, e.getScreenPosition());
}

void RoundButton::mouseDrag (const juce::MouseEvent& e)
{
    if (! popupClick)
        juce::Button::mouseDrag (e);
}

void RoundButton::mouseUp (const juce::MouseEvent& e)
{
    // Reads the flag and clears it in one go, ready for the next press.
    if (! std::exchange (popupClick, false))
        juce::Button::mouseUp (e);
}

juce::Rectangle<float> RoundButton::focusArea() const
{
    if (plateMode)
        return juce::Rectangle<float> (2.0f * geometry.outerRadius, 2.0f * geometry.outerRadius).withCentre (geometry.centre);
    const float d = plainDiameter();
    return juce::Rectangle<float> (d, d).withCentre (getLocalBounds().toFloat().getCentre());
}

std::unique_ptr<juce::AccessibilityHandler> RoundButton::createAccessibilityHandler()
{
    if (binding.isBound())
        return gui::makeParameterAccessibility (*this, *binding.getState(), *binding.getParameter(), {}, true);

    // A key of the editor's own (the advanced panel): pressed like a click, checked while lit.
    struct KeyHandler : juce::AccessibilityHandler
    {
        explicit KeyHandler (RoundButton& b)
            : juce::AccessibilityHandler (
                b, juce::AccessibilityRole::toggleButton,
                juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, [&b] { b.triggerClick(); })),
              button (b)
        {
        }
        juce::AccessibleState getCurrentState() const override
        {
            // Asked for anew at each query, so the checked state follows the light without being
            // stored here.
            auto state = juce::AccessibilityHandler::getCurrentState().withCheckable();
            return button.isLit() ? state.withChecked() : state;
        }
        RoundButton& button;
    };
    return std::make_unique<KeyHandler> (*this);
}

// An explicit size is capped by the shorter side; otherwise 8 pixels stay free all round, with a
// diameter of at least 4. A 40 by 50 component gives 24, or 40 with an explicit size of 60.
float RoundButton::plainDiameter() const noexcept
{
    const float m = (float) juce::jmin (getWidth(), getHeight());
    return explicitSize > 0.0f ? juce::jmin (m, explicitSize) : juce::jmax (m - 16.0f, 4.0f);
}

bool RoundButton::hitTest (int x, int y)
{
    const juce::Point<float> p ((float) x, (float) y);
    if (plateMode)
    {
        // Adds the whole ring width, not half, so clicks count slightly beyond the core stroke: a
        // ring of radius 20 and width 4 ends at 22 but reaches to 24.
        const float reach = juce::jmax (geometry.outerRadius, geometry.ringRadius + geometry.ringWidth);
        return p.getDistanceFrom (geometry.centre) <= reach;
    }
    const juce::Point<float> centre ((float) getWidth() * 0.5f, (float) getHeight() * 0.5f);
    return p.getDistanceFrom (centre) <= plainDiameter() * 0.5f;
}

void RoundButton::paintButton (juce::Graphics& g, bool, bool down)
{
    if (plateMode)
        paintPlate (g, down);
    else
        paintPlain (g, down);
}

void RoundButton::paintPlate (juce::Graphics& g, bool down)
{
    const float s = gui::devicePixelScale (g);
    const auto& geo = geometry;

    if (geo.keyImage.isValid() && geo.keyRect.getWidth() > 0.0f && geo.keyRect.getHeight() > 0.0f)
    {
        // The cache works in device pixels: a key 40 units wide on a display scale of 2 asks for
        // 80, and a change of scale makes a new copy.
        const auto& key = scaledKey.get (geo.keyImage, geo.keyRect.getWidth() * s);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.setOpacity (1.0f);
        g.drawImage (key, geo.keyRect, juce::RectanglePlacement::stretchToFit);
    }

    // Without a usable ring picture the ring is drawn as strokes, and paintGlowRing() does its own
    // check for a dark key.
    if (! geo.ringImage.isValid() || geo.ringRect.isEmpty())
    {
        paintGlowRing (g, geo.centre, geo.ringRadius, geo.ringWidth, shown);
    }
    else if (shown > 0.004f)
    {
        const auto& ring = scaledRing.get (geo.ringImage, geo.ringRect.getWidth() * s);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.setOpacity (juce::jmin (shown, 1.0f));
        g.drawImage (ring, geo.ringRect, juce::RectanglePlacement::stretchToFit);
        g.setOpacity (1.0f);
    }

    if (down && geo.outerRadius > 0.0f)
    {
        // The cast selects the overload that takes alpha from 0 to 255; 0x2e is about 18 percent
        // black. Painted last, it also shades the part of the ring within outerRadius.
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x2e));
        g.fillPath (circle (geo.centre, geo.outerRadius));
    }
}

void RoundButton::paintPlain (juce::Graphics& g, bool down)
{
    const float r = plainDiameter() * 0.5f;
    // A pressed key is drawn one unit lower, while hitTest() keeps to the resting position.
    const juce::Point<float> centre ((float) getWidth() * 0.5f, (float) getHeight() * 0.5f + (down ? 1.0f : 0.0f));
    const auto key = circle (centre, r);

    g.setColour (juce::Colour (0xff4f5054u));
    g.fillPath (key);
    g.setColour (juce::Colour (0xff505156u));
    g.fillPath (circle (centre, r * 0.83f));

    if (shown > 0.004f)
    {
        // Lit like the knob's value arc: a soft glow under the ring, a pale highlight on it.
        const float radius = 0.74f * r, width = juce::jmax (0.045f * r, 1.2f);
        // With r = 20 the ring width is raised from 0.9 to 1.2, making the glow 2.88 and the
        // highlight 0.48 wide. All three fade together through shown.
        strokeCircle (g, centre, radius, 2.4f * width, theme->accent.withMultipliedAlpha (0.3f * shown));
        strokeCircle (g, centre, radius, width, theme->accent.withMultipliedAlpha (shown));
        strokeCircle (g, centre, radius, 0.4f * width, theme->accentPale.withMultipliedAlpha (0.6f * shown));
    }

    if (down)
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x0f));
        g.fillPath (key);
    }

    if (iconKind == 1)
    {
        g.setColour (isEnabledWithParent (*this) ? theme->text : theme->textDim);
        paintPowerIcon (g, centre, 0.4f * r);
    }
}
} // namespace zo::plugins::zuv::ui
