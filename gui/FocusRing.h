#pragma once

#include <vector>
#include <juce_gui_basics/juce_gui_basics.h>

namespace zo::gui
{
// A control may say where its ring goes (a knob's face, a round key);
// otherwise the ring follows the control's bounds. An editor can also place
// the ring of any one component (FocusRing::placeRing), which wins over the
// control's own outline.
class FocusOutline
{
public:
    virtual ~FocusOutline() = default;
    // In the control's own coordinates.
    virtual juce::Rectangle<float> focusArea() const = 0;
    virtual bool focusIsRound() const { return false; }
};

// A thin ring in the accent colour around the control that has the keyboard
// focus. It shows only once the keyboard is used (Tab, arrows) and hides at
// the next click, so a mouse user never sees it. It sits on top of the
// area it draws in and takes no clicks.
class FocusRing : public juce::Component, private juce::FocusChangeListener
{
public:
    FocusRing();
    ~FocusRing() override;

    void setColour (juce::Colour newColour);
    void keyboardUsed();
    void mouseUsed();
    // Follows the focus, or a focused control that moved (a cut line).
    void refresh();
    // Where the ring around one component goes, in its own coordinates.
    void placeRing (juce::Component& component, juce::Rectangle<float> area, bool isRound);

    // The control the ring is drawn around, or null while it is hidden.
    juce::Component* ringedControl() const;

    void paint (juce::Graphics&) override;

private:
    void globalFocusChanged (juce::Component* focused) override;

    juce::Colour colour { 0xffff9f45 };
    bool keyboardMode = false;
    juce::Component::SafePointer<juce::Component> target;
    juce::Rectangle<float> ring;
    bool round = false;

    struct Placed
    {
        juce::Component::SafePointer<juce::Component> component;
        juce::Rectangle<float> area;
        bool round = false;
    };
    std::vector<Placed> placed;
};
} // namespace zo::gui
