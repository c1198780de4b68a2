#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/ProcessorBase.h"
#include "support/PlainParameters.h"

namespace zuvtest
{
// A product made of the plug-in core alone: a percent, a bipolar pan, a
// choice, two switches (one of them kept across A/B), the host's bypass, two
// factory presets and a tree child that presets carry; no DSP and no editor.
// Tests of the core use it, so what they prove holds for any product.
class CoreTestProcessor : public zo::core::ProcessorBase
{
public:
    static constexpr const char* company = "zorvane-core";
    static constexpr const char* product = "CoreTest";
    static constexpr const char* extraChild = "EXTRA";

    CoreTestProcessor() : CoreTestProcessor (config(), layout(), defaultPresets()) { }

    CoreTestProcessor (zo::core::ProcessorConfig c, juce::AudioProcessorValueTreeState::ParameterLayout l,
                       std::vector<zo::core::FactoryPreset> presets)
        : ProcessorBase (std::move (c), std::move (l), std::move (presets), {})
    {
    }

    static zo::core::ProcessorConfig config()
    {
        zo::core::ProcessorConfig c;
        c.name = product;
        c.version = "2.0.0";
        c.stateVersion = 2;
        c.company = company;
        c.bypassId = "bypass";
        c.undoable = true;
        c.slotKeepIds = { "bypass", "listen" };
        c.presetExtraChild = { extraChild, { "data" } };
        return c;
    }

    static std::vector<zo::core::FactoryPreset> defaultPresets()
    {
        return { { "Default", { { "amount", 50.0f } } }, { "Loud", { { "amount", 90.0f }, { "pan", 20.0f } } } };
    }

    // amount 0..100 (50), pan -100..100 (0), mode L/R | M/S, freeze, and
    // listen (a monitoring switch, like a product's audition).
    static juce::AudioProcessorValueTreeState::ParameterLayout layout (bool withListen = true)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "amount", 1 }, "Amount",
                                                            juce::NormalisableRange<float> (0.0f, 100.0f, 0.1f), 50.0f));
        l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "pan", 1 }, "Pan",
                                                            juce::NormalisableRange<float> (-100.0f, 100.0f, 0.1f), 0.0f));
        l.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "mode", 1 }, "Mode",
                                                             juce::StringArray { "L/R", "M/S" }, 0));
        l.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "freeze", 1 }, "Freeze", false));
        if (withListen)
            l.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "listen", 1 }, "Listen", false));
        return l;
    }

    using ProcessorBase::processDsp;
    void prepareDsp (double, int) override { }
    void processDsp (juce::AudioBuffer<float>&) override { }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    float plain (const juce::String& id) { return plainValue (getStateManager(), id); }
    void setPlain (const juce::String& id, float value) { setPlainValue (getStateManager(), id, value); }
};
} // namespace zuvtest
