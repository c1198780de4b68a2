#pragma once

#include <functional>
#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/StateManager.h"
#include "gui/ParameterBinding.h"
#include "gui/ParameterMenu.h"
#include "plugins/zuv/ui/CutLineHandle.h"
#include "plugins/zuv/ui/SpectrumCurve.h"

namespace zo::plugins::zuv::ui
{
// The spectrum's low and high cut lines: their values (from their
// parameters, or from the engine's frames while a parameter is missing), the
// keyboard's stops over them, and what the pointer, the keys and the menu do
// to them. A drag, a reset or a typed value is one undo step and one host
// gesture, and neither line is pulled across the other. The spectrum view
// draws the lines and hands over the pointer.
class CutLines
{
public:
    // The words of its right-click menu; they must outlive it.
    void setMenuTexts (const gui::ParameterMenuTexts* texts) noexcept { menuTexts = texts; }
    // owner: the component the lines lie on (it holds the handles and the menus).
    CutLines (juce::Component& owner, core::StateManager& state);
    ~CutLines();

    // After either value changed (the view redraws).
    std::function<void()> onChange;
    // Return on a line, or its menu's "type a value".
    std::function<void (spectrum::CutLine)> onTypeCut;
    // The handles tell their value with a decimal comma.
    bool decimalComma = false;

    // Starts from the engine's values, then binds the parameters and makes
    // a handle for each line that has one.
    void attach (float engineLowCut, float engineHighCut);
    // Lines without a parameter follow what the engine uses.
    void follow (float engineLowCut, float engineHighCut) noexcept;

    float value (spectrum::CutLine line) const noexcept { return line == spectrum::CutLine::low ? lowCut : highCut; }
    float low() const noexcept { return lowCut; }
    float high() const noexcept { return highCut; }

    // Where the plot lies in the owner (scaleX: the view's horizontal scale).
    void setPlot (juce::Rectangle<float> plotArea, float scaleX) noexcept;
    float xOf (spectrum::CutLine line) const noexcept;
    // The line a point grabs (only a line with a parameter).
    spectrum::CutLine lineAt (juce::Point<float> position) const noexcept;

    // A drag with the left button: begins on a line with a parameter (false
    // elsewhere), moves by the pointer's steps (a fifth of them when fine).
    bool beginDrag (spectrum::CutLine line, float pointerX);
    void dragTo (float pointerX, bool fine);
    void endDrag();
    spectrum::CutLine dragged() const noexcept { return draggedLine; }
    float dragX() const noexcept { return dragLineX; }

    void resetToDefault (spectrum::CutLine line);
    // The line's menu (the host's items, then ours) at a point on the screen.
    void showMenu (spectrum::CutLine line, juce::Point<int> screenPosition);

    CutLineHandle* handleOf (spectrum::CutLine line) const noexcept;
    // Each handle is a narrow strip over its line's full height.
    void placeHandles();

private:
    const gui::ParameterMenuTexts* menuTexts = nullptr;
    bool lineKey (spectrum::CutLine line, const juce::KeyPress& key);
    gui::ParameterBinding& bindingOf (spectrum::CutLine line) noexcept;
    const gui::ParameterBinding& bindingOf (spectrum::CutLine line) const noexcept;
    float xOfFrequency (float hz) const noexcept { return spectrum::xOfFrequency (hz, plot.getX(), plot.getWidth()); }

    juce::Component& owner;
    core::StateManager& stateManager;
    float lowCut = 20.0f, highCut = 20000.0f;
    gui::ParameterBinding lowBinding, highBinding;
    std::unique_ptr<CutLineHandle> lowHandle, highHandle;
    juce::Rectangle<float> plot;
    float sx = 1.0f;
    spectrum::CutLine draggedLine = spectrum::CutLine::none;
    float dragStartValue = 0.0f, dragLineX = 0.0f, lastPointerX = 0.0f;
};
} // namespace zo::plugins::zuv::ui
