// Time of one paint of the spectrum view at 100 % and 200 % display scale,
// showing a kick-like sidechain and its cut: once with the curves and shadows
// as they stand (a repaint between frames), once with a new engine frame
// before every paint (curves, outlines and shadows made again, as 30 times a
// second while audio plays).
#include "plugins/zuv/Processor.h"
#include "plugins/zuv/ui/SpectrumView.h"
#include "plugins/zuv/ui/ZuvLookAndFeel.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct Scene
{
    Scene()
    {
        auto layout = processor.getBusesLayout();
        layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
        processor.setBusesLayout (layout);
        auto& amount = processor.getStateManager().getParameter ("amount");
        amount.setValueNotifyingHost (amount.convertTo0to1 (70.0f));
        auto& engine = processor.getStateManager().getParameter ("engine");
        engine.setValueNotifyingHost (0.0f); // shape: bells across the spectrum
        processor.prepareToPlay (sampleRate, blockSize);

        view = std::make_unique<zo::plugins::zuv::ui::SpectrumView> (processor, zo::plugins::zuv::ui::productTheme());
        view->setBounds (0, 0, 800, 328);
        for (int i = 0; i < 40; ++i)
            nextFrame();
    }

    // One block of a decaying 60 Hz kick with a 2 kHz ring on the sidechain, then a timer tick.
    void nextFrame()
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const double t = (double) (sample % 24000) / sampleRate;
            const double kick = 0.8 * std::exp (-t * 10.0) * std::sin (2.0 * juce::MathConstants<double>::pi * 60.0 * t);
            const double ring = 0.2 * std::exp (-t * 4.0) * std::sin (2.0 * juce::MathConstants<double>::pi * 2000.0 * t);
            for (int c = 0; c < 2; ++c)
            {
                buffer.setSample (c, i, 0.1f * std::sin ((float) sample * 0.05f));
                buffer.setSample (c + 2, i, (float) (kick + ring));
            }
            ++sample;
        }
        processor.processBlock (buffer, midi);
        view->tick (now += 33.0);
    }

    juce::ScopedJuceInitialiser_GUI juceGui;
    zo::plugins::zuv::Processor processor;
    std::unique_ptr<zo::plugins::zuv::ui::SpectrumView> view;
    juce::AudioBuffer<float> buffer { 4, blockSize };
    juce::MidiBuffer midi;
    int sample = 0;
    double now = juce::Time::getMillisecondCounterHiRes();
};

void paintSpectrum (benchmark::State& state, float scale, bool newFrameEachPaint)
{
    Scene scene;
    juce::Image image (juce::Image::ARGB, juce::roundToInt (800.0f * scale), juce::roundToInt (328.0f * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    scene.view->paint (g); // shadows made once before timing
    for (auto _ : state)
    {
        if (newFrameEachPaint)
            scene.nextFrame();
        scene.view->paint (g);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK_CAPTURE (paintSpectrum, Repaint100, 1.0f, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintSpectrum, Repaint200, 2.0f, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintSpectrum, NewFrame100, 1.0f, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintSpectrum, NewFrame200, 2.0f, true)->Unit (benchmark::kMillisecond);
