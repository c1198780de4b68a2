#pragma once

#include "core/ProcessorBase.h"

namespace zo::plugins::zuv
{
class Processor : public core::ProcessorBase
{
public:
    Processor();
    ~Processor() override;

    void prepareDsp (double sampleRate, int maximumBlockSize) override;
    void processDsp (juce::AudioBuffer<float>& main, juce::AudioBuffer<float>& sidechain) override;
    void processDsp (juce::AudioBuffer<float>& main) override;

    juce::AudioProcessorEditor* createEditor() override;

    // Whether the editor's advanced panel is open; lives as long as the instance, not saved.
    bool advancedPanelOpen = false;
};
} // namespace zo::plugins::zuv
