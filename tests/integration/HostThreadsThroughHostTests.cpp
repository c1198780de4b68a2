// Host-thread safety through the built VST3: a host UI thread that is not the
// message thread, an audio thread and the plug-in's timers, all at once.
#include "PluginSession.h"
#include "support/HostThreadStress.h"

#include <gtest/gtest.h>

using zuvhost::PluginSession;

TEST (HostThreadsThroughHost, ABusyHostUiThreadNeverCollidesWithTimersOrAudio)
{
    juce::String error;
    auto s = PluginSession::load (juce::File (juce::String (ZUV_VST3_BUNDLE)), 48000.0, 256, error);
    ASSERT_NE (s, nullptr) << error;
    ASSERT_TRUE (s->setLayout (2, 2));
    s->prepare();

    zuvtest::StressTarget target;
    target.processor = &s->plugin();
    target.process = [&] (juce::AudioBuffer<float>& main, juce::AudioBuffer<float>& side) {
        s->process (main, &side);
        for (int t = 0; t < main.getNumSamples(); ++t)
            ASSERT_TRUE (std::isfinite (main.getSample (0, t)));
    };
    target.changeLayout = [&] (bool sidechainOn) { s->setLayout (2, sidechainOn ? 2 : 0); };

    const auto counts = zuvtest::runHostThreadStress (target, 4.0);
    EXPECT_GT (counts.blocks, 100);
    EXPECT_GT (counts.edits, 100);
    EXPECT_GT (counts.states, 10);
    EXPECT_GT (counts.layouts, 2);
}
