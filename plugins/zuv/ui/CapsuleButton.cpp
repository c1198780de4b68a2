/*
 * Draws a capsule-shaped push button from a picture, lays such buttons out in a row, and draws a
 * small round tick box. The button's size, its clickable part and its painted face are all worked
 * out from shadowMargin, the border that leaves room for the shadows. The row function asks each
 * button for its preferred width and widens the given area by the same margin, so the faces, not
 * the component bounds, line up with the area's edges.
 */
#include "plugins/zuv/ui/CapsuleButton.h"

#include <cmath>

#include "plugins/zuv/ui/ZuvImages.h"
#include "plugins/zuv/ui/GlassDrawing.h"

namespace zo::plugins::zuv::ui
{
namespace
{
constexpr float captionSize = 10.5f;

bool isEnabledWithParent (const juce::Component& c)
{
    const auto* parent = c.getParentComponent();
    return c.isEnabled() && (parent == nullptr || parent->isEnabled());
}
} // namespace

CapsuleButton::CapsuleButton (const juce::String& name, const gui::Theme& t)
    : juce::Button (name), theme (&t), outerShadow (t.shadowChip), innerShadow (t.shadowKnobNear),
      capsuleImage (zuvImage ("zuv2capsule_png"))
{
}

int CapsuleButton::preferredWidth() const
{
    // Measured at the full caption size; paintButton may pick a smaller font on a low face, never
    // a larger one. Rounding up keeps a fractional width from being cut.
    const int w = (int) std::ceil (fonts->spacedFont (captionSize).getStringWidthFloat (getButtonText()));
    // A caption 41.2 wide gives 42 + 30 = 72, plus 16 for the margins: 88. One 20 wide falls back
    // to 64 and gives 80.
    return juce::jmax (w + 30, 64) + 2 * shadowMargin;
}

bool CapsuleButton::hitTest (int x, int y)
{
    return getLocalBounds().reduced (shadowMargin).contains (x, y);
}

void CapsuleButton::paintButton (juce::Graphics& g, bool, bool down)
{
    // A pressed face sinks by one unit, while hitTest keeps testing the unmoved face.
    const auto face = getLocalBounds().reduced (shadowMargin).translated (0, down ? 1 : 0);
    // layoutCapsuleRow can shrink a button down to no width at all, so a face too small to draw is
    // left out.
    if (face.getWidth() < 8 || face.getHeight() < 6)
        return;
    const auto faceF = face.toFloat();
    const float r = 0.16f * faceF.getHeight();

    if (capsuleImage.isValid())
    {
        outerShadow.drawImageShadow (g, capsuleImage, faceF, 0);
        innerShadow.drawImageShadow (g, capsuleImage, faceF, 0);
        capsuleCache.draw (g, capsuleImage, faceF);
    }
    else
    {
        g.setColour (juce::Colour (0xffd5bf93u));
        g.fillRoundedRectangle (faceF, r);
        g.setColour (juce::Colour (0xff14100du));
        g.drawRoundedRectangle (faceF.reduced (0.6f), r, 1.6f);
    }

    const bool enabled = isEnabledWithParent (*this);
    if (down)
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x0f));
        g.fillRoundedRectangle (faceF, r);
    }
    if (! enabled)
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x59));
        g.fillRoundedRectangle (faceF, r);
    }
    if (hasKeyboardFocus (false))
    {
        g.setColour (theme->valueText.withAlpha ((juce::uint8) 0xd9));
        // The focus outline lies 3 units inside the face, and its corner radius shrinks by the
        // same 3 so the curves stay parallel, but not below 1.
        g.drawRoundedRectangle (faceF.reduced (3.0f), juce::jmax (r - 3.0f, 1.0f), 1.4f);
    }

    g.setColour (theme->valueText.withAlpha (enabled ? 1.0f : 0.7f));
    g.setFont (
        fonts->font (juce::jmin (0.46f * faceF.getHeight(), captionSize), true).withExtraKerningFactor (ZuvFonts::spacedKerning));
    // The left edge of 18 is the margin of 8 plus 10 units of padding. The width loses 20 so the
    // right side gets the same padding. Text that is still too long is squeezed to 78% at the
    // most.
    g.drawFittedText (getButtonText(), { 18, face.getY(), face.getWidth() - 20, face.getHeight() }, juce::Justification::centred,
                      1, 0.78f);
}

void layoutCapsuleRow (const std::vector<CapsuleButton*>& buttons, CapsuleButton* rightButton, juce::Rectangle<int> area)
{
    const auto row = area.expanded (CapsuleButton::shadowMargin);
    std::vector<int> widths;
    widths.reserve (buttons.size());
    // A null entry still gets a width of 0, so widths and buttons keep the same indices for the
    // loop below.
    for (auto* button : buttons)
        widths.push_back (button != nullptr ? button->preferredWidth() : 0);
    int rightWidth = rightButton != nullptr ? rightButton->preferredWidth() : 0;

    int sum = rightWidth;
    for (int w : widths)
        sum += w;
    if (sum > row.getWidth())
    {
        const double factor = (double) row.getWidth() / (double) sum;
        for (auto& w : widths)
            w = (int) std::lround (w * factor);
        rightWidth = (int) std::lround (rightWidth * factor);
    }

    if (rightButton != nullptr)
        rightButton->setBounds (row.getRight() - rightWidth, row.getY(), rightWidth, row.getHeight());

    // Rounding up can overrun the row: the last buttons give way.
    const int end = row.getRight() - (rightButton != nullptr ? rightWidth : 0);
    int x = row.getX();
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        if (buttons[i] == nullptr)
            continue;
        // With 101 units for two buttons of 101 each, the factor is 0.5 and both round from 50.5
        // to 51. The first takes 51 and the second is cut to the 50 that remain.
        const int w = juce::jlimit (0, juce::jmax (0, end - x), widths[i]);
        buttons[i]->setBounds (x, row.getY(), w, row.getHeight());
        x += w;
    }
}

namespace glass
{
Tick::Tick (const juce::String& name) : juce::Button (name) { }

void Tick::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto centre = getLocalBounds().toFloat().getCentre();
    g.setColour (juce::Colour (0xff020203u));
    g.fillEllipse (juce::Rectangle<float> (16.0f, 16.0f).withCentre (centre));
    g.setColour (highlighted || hasKeyboardFocus (false) ? juce::Colour (0xffff9a3du).withAlpha ((juce::uint8) 0xcc)
                                                         : juce::Colours::white.withAlpha ((juce::uint8) 0x42));
    // A 1 unit stroke on a 15 unit circle reaches exactly to the edge of the 16 unit disc.
    g.drawEllipse (juce::Rectangle<float> (15.0f, 15.0f).withCentre (centre), 1.0f);
    if (ticked)
        paintGlowDot (g, centre, down ? 3.0f : 3.4f);
}
} // namespace glass
} // namespace zo::plugins::zuv::ui
