// Host-thread safety: the processor driven by a busy host UI thread, an audio
// thread and JUCE's message thread at once. Also built with ThreadSanitizer.
#include "support/ZuvRig.h"
#include "plugins/zuv/Processor.h"
#include "support/HostThreadStress.h"

#include <gtest/gtest.h>

using zo::plugins::zuv::Processor;

namespace
{
void setSidechain (Processor& processor, bool on)
{
    zuvtest::connectSidechain (processor, on ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::disabled());
}
} // namespace

TEST (HostThreads, ABusyHostUiThreadNeverCollidesWithTimersOrAudio)
{
    Processor processor;
    setSidechain (processor, true);
    processor.prepareToPlay (48000.0, 256);

    // The host's buffer: main channels first, then the sidechain's when its bus is on.
    juce::AudioBuffer<float> block (4, 256);
    juce::MidiBuffer midi;
    zuvtest::StressTarget target;
    target.processor = &processor;
    target.process = [&] (juce::AudioBuffer<float>& main, juce::AudioBuffer<float>& side) {
        const int channels = processor.getTotalNumInputChannels();
        juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), channels, main.getNumSamples());
        for (int c = 0; c < 2; ++c)
            view.copyFrom (c, 0, main, c, 0, main.getNumSamples());
        for (int c = 2; c < channels; ++c)
            view.copyFrom (c, 0, side, c - 2, 0, side.getNumSamples());
        processor.processBlock (view, midi);
        for (int t = 0; t < view.getNumSamples(); ++t)
            ASSERT_TRUE (std::isfinite (view.getSample (0, t)));
    };
    target.changeLayout = [&] (bool sidechainOn) {
        processor.releaseResources();
        setSidechain (processor, sidechainOn);
        processor.prepareToPlay (48000.0, 256);
    };
    // Presets come from the editor, on the message thread.
    target.loadPreset = [&] (int index) {
        juce::MessageManager::callAsync ([&processor, index] {
            auto& presets = processor.getPresetManager();
            presets.loadPreset (presets.factoryPresetNames()[index % presets.factoryPresetNames().size()]);
        });
    };

    const auto counts = zuvtest::runHostThreadStress (target, 4.0);
    EXPECT_GT (counts.blocks, 100);
    EXPECT_GT (counts.edits, 100);
    EXPECT_GT (counts.states, 10);
    EXPECT_GT (counts.presets, 5);
    EXPECT_GT (counts.layouts, 2);
}
