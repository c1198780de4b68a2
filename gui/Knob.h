#pragma once

#include <functional>
#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/StateManager.h"
#include "gui/FocusRing.h"
#include "gui/Shadows.h"
#include "gui/Theme.h"
#include "gui/ValueChip.h"

namespace zo::gui
{
// The kit's rotary control for one parameter: label, knob art, a value chip
// below. 170 px of drag cover the range (fine with Shift), double-click or
// Alt-click resets, and each drag is one undo step. In plate mode the product
// supplies the face and the geometry. From the keyboard: arrows nudge (Shift
// fine), Delete resets, Return types a value; a right-click opens the
// parameter's menu (the host's, then ours).
class Knob : public juce::Component, public juce::SettableTooltipClient, public FocusOutline
{
public:
    enum class Size
    {
        large = 0,
        medium = 1,
        small = 2
    };
    static constexpr float dragPixels = 170.0f;
    static constexpr float startAngle = 1.25f * juce::MathConstants<float>::pi;
    static constexpr float endAngle = 2.75f * juce::MathConstants<float>::pi;

    // A rotary slider whose value-to-position mapping can be replaced. A
    // right-click goes to onPopupMenu instead of starting a drag.
    class SilentSlider : public juce::Slider
    {
    public:
        std::function<double (double)> toProportion;
        std::function<double (double)> fromProportion;
        std::function<void (const juce::MouseEvent&)> onPopupMenu;
        // Its arc grows from twelve o'clock to either side (pan).
        bool bipolar = false;

        double valueToProportionOfLength (double value) override;
        double proportionOfLengthToValue (double proportion) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;

    private:
        bool popupClick = false;
    };

    Knob (core::StateManager& state, const juce::String& parameterId, const juce::String& label, Theme theme, bool bipolar,
          const juce::String& tooltip, Size size);
    ~Knob() override;

    void setLabel (const juce::String& text);
    // The words of its right-click menu (and its chip's); they must outlive the knob.
    void setMenuTexts (const ParameterMenuTexts* texts) noexcept;
    // Replaces how the knob's travel maps to its parameter's value (both ways,
    // value to proportion 0..1 and back), as for frequencies that travel
    // logarithmically; repaints.
    void setTravel (std::function<double (double)> toProportion, std::function<double (double)> fromProportion);
    const juce::String& getLabel() const noexcept { return label; }
    // The knob's, its dial's and its chip's.
    void setTooltip (const juce::String& text) override;

    static int maxArtDiameter (Size size) noexcept;
    // The square the art is drawn in, inside the dial area.
    juce::Rectangle<float> artBounds() const;
    float currentAngle() const;
    juce::Rectangle<int> getDialArea() const noexcept { return dialArea; }
    juce::Rectangle<int> getLabelArea() const noexcept { return labelArea; }
    bool hasParameter() const noexcept { return parameter != nullptr; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // The parameter's menu at a point on the screen.
    void showMenu (juce::Point<int> screenPosition);

    juce::Rectangle<float> focusArea() const override;
    bool focusIsRound() const override { return true; }

    SilentSlider slider;
    std::unique_ptr<ValueChip> chip;

    // Plate mode: the product's face and geometry replace label and art.
    // In the knob's own coordinates.
    struct PlateFace
    {
        juce::Point<float> centre;
        float pointerInner = 0.0f, pointerOuter = 0.0f, pointerWidth = 0.0f;
        juce::Rectangle<int> face, chip;
        juce::Image image; // none: the plate behind the knob shows through
        juce::Rectangle<float> imageBounds;
    };
    void setPlateFace (PlateFace geometry);
    const PlateFace& getPlateFace() const noexcept { return plateGeometry; }

private:
    // The caption above the dial and the value chip below it, in design units.
    static constexpr int labelHeight = 15, labelGap = 5, chipWidth = 64, chipHeight = 20;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void paintPlate (juce::Graphics&);
    void paintStaticArt (juce::Graphics&, juce::Rectangle<float> art);
    void paintDynamicArt (juce::Graphics&, juce::Rectangle<float> art, float angle);
    void paintVectorCap (juce::Graphics&, juce::Rectangle<float> art);
    void paintFaceImage (juce::Graphics&, const juce::Image&, juce::Rectangle<float> art, bool clipToCircle);
    void paintArcs (juce::Graphics&, juce::Rectangle<float> art, float radius, float angle, juce::Colour trackColour,
                    juce::Colour valueColour, bool glow);
    void paintPointerLine (juce::Graphics&, juce::Point<float> centre, float radius, float angle, float from, float to,
                           juce::Colour colour, bool withShadow);

    Theme theme;
    bool plateMode = false;
    PlateFace plateGeometry;
    juce::String label;
    bool bipolar;
    bool hovered = false, dragging = false;
    Size size;
    DropShadow farShadow, nearShadow;
    InnerShadow capInnerShadow;
    core::StateManager* stateManager;
    const ParameterMenuTexts* menuTexts = nullptr;
    juce::RangedAudioParameter* parameter = nullptr;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    juce::Rectangle<int> labelArea, dialArea, chipArea;
    juce::Image artCache;
    float artCacheScale = 0.0f;
    juce::Image faceImage, altFaceImage;
    juce::Image reducedPlate;
    int reducedPlateTarget = 0;
};
} // namespace zo::gui
