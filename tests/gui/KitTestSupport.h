#pragma once

#include <memory>
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/ProcessorBase.h"
#include "support/CoreTestProcessor.h"
#include "gui/GenericEditor.h"
#include "support/TestAppData.h"
#include "support/PlainParameters.h"

namespace kittest
{
// A small product for the kit: the core's test product (a percent, a
// bipolar pan, a choice, a switch) and optionally "delta", with undo
// tracking on as in a real product, and the generic editor.
class TestProcessor : public zuvtest::CoreTestProcessor
{
public:
    static constexpr const char* company = "zorvane-kit";
    static constexpr const char* product = "KitTest";

    explicit TestProcessor (bool withDelta = false, std::vector<zo::core::FactoryPreset> presets = defaultPresets())
        : CoreTestProcessor (config (withDelta), layout (withDelta), std::move (presets))
    {
    }

    static zo::core::ProcessorConfig config (bool withDelta = false)
    {
        zo::core::ProcessorConfig c;
        c.name = product;
        c.version = "3.1.4";
        c.stateVersion = 1;
        c.company = company;
        c.bypassId = "bypass";
        if (withDelta)
            c.deltaId = "delta";
        c.undoable = true;
        return c;
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout layout (bool withDelta)
    {
        auto l = CoreTestProcessor::layout (false);
        if (withDelta)
            l.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "delta", 1 }, "Delta", false));
        return l;
    }

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return new zo::gui::GenericEditor (*this); }

    // Parameters reach the tree (and so the undo history) when flushed.
    bool undo()
    {
        getStateManager().syncParameters();
        return getStateManager().getUndoManager().undo();
    }
};

// A mouse event as JUCE would deliver it to a component.
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position, juce::Point<float> downPosition,
                                 juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, int clicks = 1,
                                 bool dragged = false, juce::Component* originator = nullptr)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, originator != nullptr ? originator : &component, now, downPosition, now, clicks,
                             dragged);
}

// Press, move through the given offsets and release, as one gesture.
inline void drag (juce::Component& component, juce::Point<float> start, std::initializer_list<juce::Point<float>> path,
                  juce::ModifierKeys held = {})
{
    const auto mods = held.withFlags (juce::ModifierKeys::leftButtonModifier);
    component.mouseDown (mouseAt (component, start, start, mods));
    auto at = start;
    for (auto offset : path)
    {
        at = start + offset;
        component.mouseDrag (mouseAt (component, at, start, mods, 1, true));
    }
    component.mouseUp (mouseAt (component, at, start, held, 1, path.size() > 0));
}

// The temporary application-data folder the test main set up.
inline juce::File appData()
{
    return zuvtest::appDataFolder();
}
using zuvtest::pumpMessages;
} // namespace kittest
