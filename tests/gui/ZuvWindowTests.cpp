// ZUV's editor in a real window on the test's X display while audio plays:
// it opens at its base size, its spectrum moves, help follows the pointer,
// and it closes cleanly while the audio thread keeps running.
#include <atomic>
#include <thread>
#include <gtest/gtest.h>

#include "support/ZuvRig.h"
#include "KitTestSupport.h"
#include "gui/UserSettings.h"
#include "plugins/zuv/Processor.h"
#include "plugins/zuv/ui/Editor.h"

using zo::plugins::zuv::Processor;
using zo::plugins::zuv::ui::Editor;

namespace
{
// Plays a tone on the track and a kick every 250 ms on the sidechain, in
// blocks of 512 at about real-time pace, until stopped.
class AudioThread
{
public:
    explicit AudioThread (Processor& p) : processor (p)
    {
        zuvtest::connectSidechain (processor);
        processor.prepareToPlay (48000.0, 512);
        thread = std::thread ([this] { run(); });
    }
    ~AudioThread()
    {
        running = false;
        thread.join();
    }
    int blocks() const { return blockCount.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (4, 512);
        juce::MidiBuffer midi;
        long long position = 0;
        while (running)
        {
            for (int i = 0; i < 512; ++i, ++position)
            {
                const double t = (double) position / 48000.0;
                const float track = 0.3f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t);
                const double inBeat = std::fmod (t, 0.25);
                const float kick =
                    0.8f * (float) (std::sin (2.0 * juce::MathConstants<double>::pi * 60.0 * inBeat) * std::exp (-inBeat * 20.0));
                buffer.setSample (0, i, track);
                buffer.setSample (1, i, track);
                buffer.setSample (2, i, kick);
                buffer.setSample (3, i, kick);
            }
            processor.processBlock (buffer, midi);
            ++blockCount;
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    Processor& processor;
    std::atomic<bool> running { true };
    std::atomic<int> blockCount { 0 };
    std::thread thread;
};
} // namespace

TEST (ZuvWindow, OpensMovesItsSpectrumFollowsThePointerAndClosesWhileAudioRuns)
{
    Processor processor;
    zo::gui::settings::scaleFile ("zorvane", "ZUV").deleteFile();
    processor.productDataFolder().getChildFile ("lang.txt").deleteFile();
    AudioThread audio (processor);

    std::unique_ptr<juce::AudioProcessorEditor> window (processor.createEditorIfNeeded());
    auto* editor = dynamic_cast<Editor*> (window.get());
    ASSERT_NE (editor, nullptr);
    editor->setTopLeftPosition (20, 20);
    editor->addToDesktop (juce::ComponentPeer::windowHasDropShadow);
    editor->setVisible (true);
    kittest::pumpMessages (300);
    ASSERT_NE (editor->getPeer(), nullptr);
    EXPECT_EQ (editor->getPeer()->getBounds().getWidth(), 860);
    EXPECT_EQ (editor->getPeer()->getBounds().getHeight(), 629);

    // The spectrum follows the kicks: two pictures a beat and a half apart differ.
    auto& spectrum = editor->getSpectrum();
    const auto first = spectrum.createComponentSnapshot (spectrum.getLocalBounds());
    kittest::pumpMessages (370);
    const auto second = spectrum.createComponentSnapshot (spectrum.getLocalBounds());
    int changed = 0;
    for (int y = 0; y < first.getHeight(); y += 2)
        for (int x = 0; x < first.getWidth(); x += 2)
            changed += first.getPixelAt (x, y) != second.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (changed, 100) << "the picture moves with the audio";
    EXPECT_NE (spectrum.maxText(), juce::String ("MAX 0 dB")) << "the kicks cut";

    // Help follows the pointer: a move over the amount knob, delivered to the
    // window's peer as the X event handler does, puts the knob's help in the
    // status line once the next frame has run.
    auto* amount = editor->controls().amount;
    auto* peer = editor->getPeer();
    const auto inPeer = peer->globalToLocal (amount->getScreenBounds().getCentre().toFloat());
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, {}, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    kittest::pumpMessages (150);
    auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    ASSERT_TRUE (under == amount || amount->isParentOf (under));
    EXPECT_EQ (spectrum.statusLineText(), editor->helpTextFor (amount));
    EXPECT_TRUE (spectrum.statusLineText().isNotEmpty());

    const int before = audio.blocks();
    editor->removeFromDesktop();
    window.reset();
    kittest::pumpMessages (150);
    EXPECT_GT (audio.blocks(), before) << "audio keeps running while the window closes";
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}
