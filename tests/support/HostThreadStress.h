#pragma once

#include <atomic>
#include <functional>
#include <random>
#include <thread>
#include <juce_audio_processors/juce_audio_processors.h>

#include "support/TestAppData.h"

namespace zuvtest
{
// What a host does to a plug-in, reached through whatever stands between the
// test and the plug-in (the processor itself, or our VST3 host).
struct StressTarget
{
    juce::AudioProcessor* processor = nullptr;
    // One audio block; main and sidechain are stereo.
    std::function<void (juce::AudioBuffer<float>& main, juce::AudioBuffer<float>& sidechain)> process;
    // Switches the sidechain bus on or off and prepares again (audio is stopped meanwhile).
    std::function<void (bool sidechainOn)> changeLayout;
    // Loads a preset by position, when the target can (may be empty).
    std::function<void (int)> loadPreset;
};

struct StressCounts
{
    int blocks = 0, edits = 0, states = 0, presets = 0, layouts = 0;
};

// Plays a busy host for `seconds`: a host UI thread changes parameters with
// gestures, saves and restores state, loads presets, toggles bypass and
// changes the bus layout, while an audio thread processes a track with a
// sidechain and the calling thread, JUCE's message thread here, runs the
// plug-in's timers. The host UI thread is not the message thread, as in hosts
// that give the plug-in no run loop of their own.
inline StressCounts runHostThreadStress (StressTarget& target, double seconds, int seed = 1)
{
    std::atomic<bool> stop { false }, pauseAudio { false }, audioPaused { false };
    StressCounts counts;

    std::thread audio ([&] {
        juce::AudioBuffer<float> main (2, 256), side (2, 256);
        int position = 0;
        while (! stop.load())
        {
            if (pauseAudio.load())
            {
                audioPaused.store (true);
                std::this_thread::yield();
                continue;
            }
            audioPaused.store (false);
            for (int t = 0; t < 256; ++t, ++position)
            {
                const float tone = 0.3f * std::sin ((float) position * 0.0262f);
                const float kick = (position % 12000) < 3000 ? 0.8f * std::sin ((float) position * 0.0131f) : 0.0f;
                main.setSample (0, t, tone);
                main.setSample (1, t, -tone);
                side.setSample (0, t, kick);
                side.setSample (1, t, kick);
            }
            target.process (main, side);
            ++counts.blocks;
        }
        audioPaused.store (true);
    });

    std::thread hostUi ([&] {
        std::mt19937 random ((unsigned) seed);
        auto& processor = *target.processor;
        const auto params = processor.getParameters();
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        bool sidechainOn = true;
        const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            const int action = (int) (random() % 100);
            if (action < 70 && ! params.isEmpty())
            {
                auto* p = params[(int) (random() % (unsigned) params.size())];
                p->beginChangeGesture();
                for (int i = 0; i < 4; ++i)
                    p->setValueNotifyingHost ((float) (random() % 1001) / 1000.0f);
                p->endChangeGesture();
                ++counts.edits;
            }
            else if (action < 85)
            {
                juce::MemoryBlock now;
                processor.getStateInformation (now);
                const auto& restore = random() % 2 == 0 ? now : saved;
                processor.setStateInformation (restore.getData(), (int) restore.getSize());
                saved = now;
                ++counts.states;
            }
            else if (action < 92 && target.loadPreset)
            {
                target.loadPreset ((int) (random() % 9));
                ++counts.presets;
            }
            else if (action < 95 && target.changeLayout)
            {
                pauseAudio.store (true);
                while (! audioPaused.load())
                    std::this_thread::yield();
                sidechainOn = ! sidechainOn;
                target.changeLayout (sidechainOn);
                pauseAudio.store (false);
                ++counts.layouts;
            }
            else if (auto* bypass = processor.getBypassParameter())
            {
                bypass->setValueNotifyingHost (bypass->getValue() > 0.5f ? 0.0f : 1.0f);
                ++counts.edits;
            }
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
        stop.store (true);
    });

    while (! stop.load())
        pumpMessages (20);
    hostUi.join();
    audio.join();
    pumpMessages (100);
    return counts;
}
} // namespace zuvtest
