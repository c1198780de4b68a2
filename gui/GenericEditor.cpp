/*
 * Builds an editor from the processor's parameter list: a switch for each on/off parameter, a knob
 * for each other ranged one, and nothing for bypass. The constructor fills the body in parameter
 * order and then calls layoutBody once, which spreads the rows over the body's size. Knobs and
 * switches are handed the processor's state manager, and findKnob looks a knob up by parameter id.
 */
#include "gui/GenericEditor.h"

namespace zo::gui
{
namespace
{
// Dial areas sized so the value arc runs just outside the cap.
constexpr int largeWidth = 120, largeHeight = 148;
constexpr int mediumWidth = 100, mediumHeight = 130;
constexpr int switchWidth = 132, switchHeight = 30;
constexpr int maxPerRow = 6;

// Keys of the kit's shared rows, so help mode speaks the user's language.
constexpr const char* knobTip = "drag to change, click to type, double-click to reset";
constexpr const char* switchTip = "click to switch on or off";
} // namespace

// An on/off parameter as a pill button; each click is one undo step.
class GenericEditor::Switch : public juce::ToggleButton
{
public:
    Switch (core::StateManager& state, juce::RangedAudioParameter& parameter) : stateManager (state)
    {
        setButtonText (parameter.getName (64).toLowerCase());
        // A click must not flip the button itself: onClick writes the opposite of the shown state
        // to the parameter, and the attachment's callback then sets the button.
        setClickingTogglesState (false);
        attachment = std::make_unique<juce::ParameterAttachment> (
            parameter, [this] (float value) { setToggleState (value > 0.5f, juce::dontSendNotification); });
        attachment->sendInitialUpdate();
        onClick = [this] {
            stateManager.beginUndoStep();
            attachment->setValueAsCompleteGesture (getToggleState() ? 0.0f : 1.0f);
            stateManager.syncParameters();
        };
        setTooltip (switchTip);
    }

private:
    core::StateManager& stateManager;
    std::unique_ptr<juce::ParameterAttachment> attachment;
};

GenericEditor::GenericEditor (core::ProcessorBase& p, Theme t, Frame windowFrame)
    : EditorShell (p, t, defaultWidth, defaultHeight, windowFrame)
{
    auto& state = p.getStateManager();
    int rotaryCount = 0;
    for (auto* base : p.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (base);
        if (parameter == nullptr || base == p.getBypassParameter())
            continue;
        const auto id = parameter->getParameterID();
        if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr)
        {
            switches.push_back (std::make_unique<Switch> (state, *parameter));
            body.addAndMakeVisible (*switches.back());
            continue;
        }
        const auto& range = parameter->getNormalisableRange();
        const bool bipolar = range.start < 0.0f && range.end > 0.0f;
        // The three here matches large in layoutBody, which gives the first three knobs the large
        // cells; change both together.
        const auto size = rotaryCount++ < 3 ? Knob::Size::large : Knob::Size::medium;
        knobs.push_back (std::make_unique<Knob> (state, id, parameter->getName (64), t, bipolar, knobTip, size));
        knobs.back()->setMenuTexts (&getParameterMenuTexts());
        // knobIds runs parallel to knobs, and findKnob relies on equal indices.
        knobIds.push_back (id);
        body.addAndMakeVisible (*knobs.back());
    }
    layoutBody();
}

// Defaulted here, where Switch is a complete type, because deleting the owned switches needs its
// definition.
GenericEditor::~GenericEditor() = default;

Knob* GenericEditor::findKnob (const juce::String& parameterId) const
{
    for (size_t i = 0; i < knobIds.size(); ++i)
        if (knobIds[i] == parameterId)
            return knobs[i].get();
    return nullptr;
}

void GenericEditor::layoutBody()
{
    const int W = body.getWidth();
    const int large = juce::jmin (3, (int) knobs.size());
    const int rest = (int) knobs.size() - large;
    const int restRows = rest > 0 ? (rest + maxPerRow - 1) / maxPerRow : 0;
    // Spreads the medium knobs evenly instead of filling rows to six: of 11 knobs 8 are left,
    // restRows is 13 / 6 = 2 and perRow is 9 / 2 = 4, so two rows of four.
    const int perRow = restRows > 0 ? (rest + restRows - 1) / restRows : 0;
    const int switchRow = switches.empty() ? 0 : switchHeight + 16;
    const int used = (large > 0 ? largeHeight : 0) + restRows * mediumHeight + switchRow;
    const int rowsCount = (large > 0 ? 1 : 0) + restRows + (switches.empty() ? 0 : 1);
    // The free height is shared above, between and below the rows: in a body 529 high, three large
    // knobs, two medium rows and switches use 148 + 260 + 46 = 454, so gap is 75 / 5 = 15. Rows
    // that don't fit get no gap and run past the bottom.
    const int gap = juce::jmax (0, (body.getHeight() - used) / (rowsCount + 1));

    // A row of equal cells across the body, each item centred in its cell.
    auto placeRow = [W] (auto begin, int count, int itemWidth, int itemHeight, int y, int cellWidth) {
        const int rowWidth = count * cellWidth;
        // x may start below zero: six medium cells make 900, so in a body 860 wide x is -20, yet
        // the first knob, 25 inside its cell, lands at 5.
        int x = (W - rowWidth) / 2;
        for (int i = 0; i < count; ++i, x += cellWidth)
            (*(begin + i))->setBounds (x + (cellWidth - itemWidth) / 2, y, itemWidth, itemHeight);
    };

    int y = gap;
    if (large > 0)
    {
        placeRow (knobs.begin(), large, largeWidth, largeHeight, y, 230);
        y += largeHeight + gap;
    }
    for (int row = 0; row < restRows; ++row)
    {
        const int first = large + row * perRow;
        const int count = juce::jmin (perRow, (int) knobs.size() - first);
        placeRow (knobs.begin() + first, count, mediumWidth, mediumHeight, y, 150);
        y += mediumHeight + gap;
    }
    if (! switches.empty())
        placeRow (switches.begin(), (int) switches.size(), switchWidth, switchHeight, y + 8, switchWidth + 24);
}
} // namespace zo::gui
