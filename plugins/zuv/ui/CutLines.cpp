#include "plugins/zuv/ui/CutLines.h"

#include <algorithm>
#include <optional>

#include "gui/EditorShell.h"
#include "gui/ParameterGestures.h"
#include "gui/ParameterMenu.h"
#include "plugins/zuv/params/Params.h"

namespace zo::plugins::zuv::ui
{
using spectrum::CutLine;

CutLines::CutLines (juce::Component& ownerComponent, core::StateManager& state) : owner (ownerComponent), stateManager (state) { }

CutLines::~CutLines()
{
    // The callbacks write into this object and call onChange, so they are cut off before any
    // member is destroyed.
    lowBinding.unbind();
    highBinding.unbind();
}

void CutLines::attach (float engineLowCut, float engineHighCut)
{
    // The engine's values go in first, because a line whose parameter is missing has no other
    // source.
    lowCut = engineLowCut;
    highCut = engineHighCut;
    // Builds one callback for each line. The target is captured by reference, which holds because
    // both values are members and the destructor unbinds.
    const auto changed = [this] (float& target) {
        return [this, &target] (float newValue) {
            target = newValue;
            if (onChange)
                onChange();
        };
    };
    lowBinding.bind (stateManager, params::id::lowCut, changed (lowCut));
    highBinding.bind (stateManager, params::id::highCut, changed (highCut));

    for (const auto line : { CutLine::low, CutLine::high })
    {
        auto* parameter = bindingOf (line).getParameter();
        if (parameter == nullptr)
            continue;
        auto& handle = line == CutLine::low ? lowHandle : highHandle;
        handle = std::make_unique<CutLineHandle> (stateManager, *parameter);
        handle->onKey = [this, line] (const juce::KeyPress& key) { return lineKey (line, key); };
        // The comma setting is read at each call, so a later change of language needs no new
        // handle: "120.5 Hz" is then told as "120,5 Hz".
        handle->valueText = [this, parameter] {
            const auto text = parameter->getCurrentValueAsText();
            return decimalComma ? text.replaceCharacter ('.', ',') : text;
        };
        owner.addAndMakeVisible (*handle);
    }
}

void CutLines::follow (float engineLowCut, float engineHighCut) noexcept
{
    // The parameter has the say over a bound line, so the engine's value must not overwrite it
    // here.
    if (! lowBinding.isBound())
        lowCut = engineLowCut;
    if (! highBinding.isBound())
        highCut = engineHighCut;
}

gui::ParameterBinding& CutLines::bindingOf (CutLine line) noexcept
{
    // CutLine::none also ends up at the high binding, so callers that can be handed none have to
    // turn it away first.
    return line == CutLine::low ? lowBinding : highBinding;
}

const gui::ParameterBinding& CutLines::bindingOf (CutLine line) const noexcept
{
    return line == CutLine::low ? lowBinding : highBinding;
}

CutLineHandle* CutLines::handleOf (CutLine line) const noexcept
{
    return line == CutLine::low ? lowHandle.get() : (line == CutLine::high ? highHandle.get() : nullptr);
}

void CutLines::setPlot (juce::Rectangle<float> plotArea, float scaleX) noexcept
{
    plot = plotArea;
    sx = scaleX;
}

float CutLines::xOf (CutLine line) const noexcept
{
    return xOfFrequency (value (line));
}

CutLine CutLines::lineAt (juce::Point<float> position) const noexcept
{
    // An unbound line stays empty here, which is how the hit test learns that it cannot be
    // grabbed.
    std::optional<float> lowX, highX;
    if (lowBinding.isBound())
        lowX = xOfFrequency (lowCut);
    if (highBinding.isBound())
        highX = xOfFrequency (highCut);
    return spectrum::hitTest (position, plot, lowX, highX);
}

// After a true result the caller owes an endDrag, since the host gesture stays open until then.
bool CutLines::beginDrag (CutLine line, float pointerX)
{
    if (line == CutLine::none || ! bindingOf (line).isBound())
        return false;
    draggedLine = line;
    // Kept for the whole drag: dragTo needs it for lines that had already crossed when the drag
    // began.
    dragStartValue = value (line);
    dragLineX = xOf (line);
    lastPointerX = pointerX;
    stateManager.beginUndoStep();
    bindingOf (line).getAttachment()->beginGesture();
    return true;
}

void CutLines::dragTo (float pointerX, bool fine)
{
    if (draggedLine == CutLine::none)
        return;
    // The line moves by the pointer's steps rather than to its position. Grabbing it off centre
    // makes no jump, nor does switching to fine in mid-drag, where 10 pixels of pointer move it by
    // 2.
    float dx = pointerX - lastPointerX;
    lastPointerX = pointerX;
    if (fine)
        dx *= 0.2f;
    dragLineX += dx;

    // Neither line can be pulled across the other (lines that already
    // crossed may still move back).
    float newValue;
    if (draggedLine == CutLine::low)
    {
        // With low at 300 Hz and high at 1000 the limit is 1000. If low started at 2000 with high
        // at 500, the limit is 2000: it can go back down but not further up.
        const float limit = std::max (dragStartValue, highCut);
        // The running x itself is clamped, so after an overshoot the line answers as soon as the
        // pointer turns back.
        dragLineX = std::max (plot.getX(), std::min (dragLineX, xOfFrequency (limit)));
        // Going from frequency to x and back can land a hair beyond the limit, so the frequency is
        // clamped once more.
        newValue = std::min (spectrum::frequencyOfX (dragLineX, plot.getX(), plot.getWidth()), limit);
    }
    else
    {
        const float limit = std::min (dragStartValue, lowCut);
        dragLineX = std::min (plot.getX() + plot.getWidth(), std::max (dragLineX, xOfFrequency (limit)));
        newValue = std::max (spectrum::frequencyOfX (dragLineX, plot.getX(), plot.getWidth()), limit);
    }
    bindingOf (draggedLine).getAttachment()->setValueAsPartOfGesture (newValue);
}

void CutLines::endDrag()
{
    if (draggedLine == CutLine::none)
        return;
    bindingOf (draggedLine).getAttachment()->endGesture();
    stateManager.syncParameters(); // the whole drag becomes one undo step
    // Cleared last, because bindingOf above still needs to know the line.
    draggedLine = CutLine::none;
}

void CutLines::resetToDefault (CutLine line)
{
    if (line == CutLine::none || ! bindingOf (line).isBound())
        return;
    auto& binding = bindingOf (line);
    // JUCE gives the default as a value from 0 to 1, which is converted to the parameter's own
    // units for the binding.
    binding.setAsOneStep (binding.getParameter()->convertFrom0to1 (binding.getParameter()->getDefaultValue()));
}

void CutLines::placeHandles()
{
    bool focusedMoved = false;
    for (const auto line : { CutLine::low, CutLine::high })
        if (auto* handle = handleOf (line))
        {
            const auto x = xOf (line);
            // The strip reaches 6 scaled units to each side and is shifted, not cut, at the
            // owner's edge: at scale 1 a line at x = 2 would span -4 to 8 and gets 0 to 12.
            const auto bounds = juce::Rectangle<float> (x - 6.0f * sx, plot.getY(), 12.0f * sx, plot.getHeight())
                                    .getSmallestIntegerContainer()
                                    .constrainedWithin (owner.getLocalBounds());
            // Compared before setBounds, as afterwards the old position is gone. The focus ring is
            // refreshed only if the focused handle really moved.
            focusedMoved |= handle->hasKeyboardFocus (false) && bounds != handle->getBounds();
            handle->setBounds (bounds);
        }
    if (focusedMoved)
        if (auto* shell = owner.findParentComponentOfClass<gui::EditorShell>())
            shell->getFocusRing().refresh();
}

// Arrows move a line as far as a knob's arrow would (Shift fine) but, as with
// the mouse, never across the other line; Delete resets it, Return types.
bool CutLines::lineKey (CutLine line, const juce::KeyPress& key)
{
    auto* handle = handleOf (line);
    if (handle == nullptr)
        return false;
    auto& parameter = handle->getParameter();
    if (key.isKeyCode (juce::KeyPress::returnKey) && ! key.getModifiers().isAnyModifierKeyDown())
    {
        if (onTypeCut)
            onTypeCut (line);
        // With nobody listening the key counts as unused and can go on to other components.
        return onTypeCut != nullptr;
    }
    // The proposed value runs from 0 to 1, so it is limited in Hz and converted back. With low at
    // 950 and high at 1000, a step to 1100 gives min (1100, max (950, 1000)) = 1000.
    return gui::gestures::handleValueKey (key, stateManager, parameter, [this, line, &parameter] (float next) {
        const float now = value (line);
        const float hz = parameter.convertFrom0to1 (next);
        return parameter.convertTo0to1 (line == CutLine::low ? std::min (hz, std::max (now, highCut))
                                                             : std::max (hz, std::min (now, lowCut)));
    });
}

void CutLines::showMenu (CutLine line, juce::Point<int> screenPosition)
{
    auto* handle = handleOf (line);
    if (handle == nullptr)
        return;
    std::function<void()> type;
    if (onTypeCut)
        type = [this, line] { onTypeCut (line); };
    gui::showParameterMenu (owner, handle->getParameter(), stateManager, menuTexts, std::move (type), screenPosition);
}
} // namespace zo::plugins::zuv::ui
