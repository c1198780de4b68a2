#pragma once

#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "core/StateManager.h"
#include "gui/ParameterBinding.h"
#include "gui/ParameterMenu.h"
#include "gui/FocusRing.h"
#include "gui/Theme.h"

namespace zo::plugins::zuv::ui
{
// The glass push button of the front plate (bypass, freeze, advanced, mode,
// audition). It shows a parameter's on/off state as a lit ring that fades in
// and out as the owner calls tick() on every frame; each click is one undo
// step. On the plate the key and ring come from the plate geometry; without
// one it draws a plain round key. Space or Return presses it, Delete resets
// its parameter, a right-click opens the parameter's menu.
class RoundButton : public juce::Button, public gui::FocusOutline
{
public:
    // The words of its right-click menu; they must outlive it.
    void setMenuTexts (const gui::ParameterMenuTexts* texts) noexcept { menuTexts = texts; }
    // Where the key sits, in the button's own coordinates (units, not pixels).
    struct PlateKey
    {
        juce::Point<float> centre;
        float outerRadius = 0.0f; // pressed shade and hit area
        float ringRadius = 0.0f;  // vector ring, when there is no ring picture
        float ringWidth = 0.0f;
        juce::Image keyImage;
        juce::Rectangle<float> keyRect;
        juce::Image ringImage;
        juce::Rectangle<float> ringRect;
    };

    // Icon kind 0 draws no icon (the plate shows the key's caption). The
    // theme is the editor's and must outlive the button.
    RoundButton (const juce::String& name, int iconKind, const gui::Theme& theme, const juce::String& tooltip);
    ~RoundButton() override;

    // Follows the parameter: lit while it is on, or while it is off when
    // inverted. Without the parameter the button is disabled.
    void attachTo (core::StateManager& state, const juce::String& parameterId, bool inverted);
    void setPlateKey (PlateKey newGeometry);
    // For buttons without a parameter; immediately skips the fade.
    void setOn (bool on, bool immediately);
    // One animation step: a full change takes 120 ms.
    void tick();

    // Plain-mode diameter limit; 0 sizes the key from the bounds.
    void setExplicitSize (float diameter);

    bool isLit() const noexcept { return target > 0.5f; }
    float shownLevel() const noexcept { return shown; }
    bool isPlateMode() const noexcept { return plateMode; }
    const PlateKey& getPlateKey() const noexcept { return geometry; }

    bool hitTest (int x, int y) override;
    bool keyPressed (const juce::KeyPress&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::Rectangle<float> focusArea() const override;
    bool focusIsRound() const override { return true; }

protected:
    using juce::Button::clicked;
    void clicked() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // The animation clock, JUCE's millisecond counter.
    virtual int millisecondCounter() const;

private:
    const gui::ParameterMenuTexts* menuTexts = nullptr;
    // A copy of a plate picture halved until no drawing shrinks it by more
    // than two, remade when the target width changes.
    struct ReducedImage
    {
        juce::Image image;
        float targetWidth = 0.0f;
        const juce::Image& get (const juce::Image& source, float width);
    };

    float plainDiameter() const noexcept;
    void paintPlate (juce::Graphics&, bool down);
    void paintPlain (juce::Graphics&, bool down);

    bool plateMode = false;
    PlateKey geometry;
    ReducedImage scaledKey, scaledRing;
    const gui::Theme* theme;
    int iconKind;
    gui::ParameterBinding binding;
    bool inverted = false;
    bool popupClick = false;
    float explicitSize = 0.0f;
    float target = 0.0f;
    float shown = 0.0f;
    int lastTick = 0;
};

// The lit ring of a glass key: two orange halos, a warm core and two pale
// hairlines along its edges; v is the light level from 0 to 1.
void paintGlowRing (juce::Graphics& g, juce::Point<float> centre, float radius, float width, float v);
} // namespace zo::plugins::zuv::ui
