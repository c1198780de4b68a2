/*
 * Shows a plug-in's editor in a real window while a second thread sends audio through the same
 * session, and reports the outcome as text and an exit code. No message loop runs by itself here:
 * pump dispatches messages by hand, so the window and its menus react only while it is called. The
 * audio thread starts before the editor is created and stops after it is deleted, and the block
 * counts on either side of the deletion show whether processing went on.
 */
#include "EditorWindow.h"

#include "ScreenInput.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iostream>
#include <thread>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
// JUCE's own single-step dispatcher (a host without modal loops).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace zuvhost
{
namespace
{
// Sleeps only when no message was waiting, so a burst is handled without pauses and an idle wait
// does not spin.
void pump (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

// A 220 Hz tone on the track, a kick every quarter second on the sidechain,
// block after block at about real-time pace.
class AudioThread
{
public:
    explicit AudioThread (PluginSession& s) : session (s), thread ([this] { run(); }) { }
    // Waits for the block in progress, after which the thread no longer touches the session.
    ~AudioThread()
    {
        running = false;
        thread.join();
    }
    int blocks() const { return count.load(); }

private:
    void run()
    {
        const int block = session.blockSize();
        const double rate = session.sampleRate();
        juce::AudioBuffer<float> main (2, block), side (2, block);
        long long position = 0;
        while (running)
        {
            for (int i = 0; i < block; ++i, ++position)
            {
                // position runs on across blocks, so the tone has no jump at their borders. The
                // kick restarts every 0.25 s, where 60 Hz has completed 15 whole cycles and so
                // ends at zero too.
                const double t = (double) position / rate;
                const double inBeat = std::fmod (t, 0.25);
                const float tone = 0.3f * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * t);
                const float kick =
                    0.8f * (float) (std::sin (juce::MathConstants<double>::twoPi * 60.0 * inBeat) * std::exp (-inBeat * 20.0));
                for (int c = 0; c < 2; ++c)
                {
                    main.setSample (c, i, tone);
                    side.setSample (c, i, kick);
                }
            }
            session.process (main, &side);
            ++count;
            // A block of 512 at 48000 Hz sleeps 10666 microseconds; the processing time comes on
            // top.
            std::this_thread::sleep_for (std::chrono::microseconds ((long long) (block * 1.0e6 / rate)));
        }
    }

    PluginSession& session;
    std::atomic<bool> running { true };
    std::atomic<int> count { 0 };
    // Has to stay the last member: it starts run at once, which reads the members declared above.
    std::thread thread;
};
// Right-click, see what opened, take the first item.
bool useContextMenu (juce::AudioProcessor& plugin, juce::Component& editor, juce::Point<int> at)
{
    if (! screen::available())
    {
        std::cerr << "the display has no XTEST extension\n";
        return false;
    }
    std::vector<juce::String> before;
    for (auto* p : plugin.getParameters())
        before.push_back (p->getCurrentValueAsText());

    const int popupsBefore = screen::popupWindowCount();
    screen::rightClick (editor.getScreenPosition() + at);
    // The click is handled on this thread, so a plain sleep here would leave the menu unopened.
    pump (700);
    const bool opened = screen::popupWindowCount() > popupsBefore;
    std::cout << "context menu: " << (opened ? "open" : "none") << "\n";
    // Down and Return are sent even if no menu was seen; the comparison below then shows whether
    // anything changed.
    screen::pressKey ("Down");
    pump (200);
    screen::pressKey ("Return");
    pump (500);
    const auto params = plugin.getParameters();
    for (int i = 0; i < params.size(); ++i)
        if (params[i]->getCurrentValueAsText() != before[(size_t) i])
            std::cout << "menu changed: " << params[i]->getName (64) << " " << before[(size_t) i] << " -> "
                      << params[i]->getCurrentValueAsText() << "\n";
    return opened;
}
} // namespace

int showEditor (PluginSession& session, double seconds, std::optional<juce::Point<int>> contextMenuAt)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::cerr << "no display to open the editor on\n";
        return 1;
    }
    auto& plugin = session.plugin();
    if (! plugin.hasEditor())
    {
        std::cerr << "the plug-in has no editor\n";
        return 1;
    }

    AudioThread audio (session);
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    if (editor == nullptr)
    {
        std::cerr << "the plug-in did not create its editor\n";
        return 1;
    }
    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowHasCloseButton);
    editor->setVisible (true);
    // Where the editor's top left landed on the screen, for tests that look
    // at the window or click into it.
    const int settleMs = std::min (500, (int) (seconds * 1000.0));
    pump (settleMs);
    const auto at = editor->getScreenPosition();
    std::cout << "editor at: " << at.x << "," << at.y << std::endl;
    // The rest of the time: 2 seconds give 500 ms and then 1500, while 0.2 seconds are used up by
    // the first wait.
    pump ((int) (seconds * 1000.0) - settleMs);
    const bool menuWorked = ! contextMenuAt.has_value() || useContextMenu (plugin, *editor, *contextMenuAt);

    std::cout << "editor: " << editor->getWidth() << " x " << editor->getHeight() << "\n";
    const int before = audio.blocks();
    // Deleting the editor takes its window and the embedded plug-in view down
    // in the order JUCE's VST3 hosting expects.
    editor.reset();
    pump (200);
    const int after = audio.blocks();
    std::cout << "audio blocks while open: " << before << ", after closing: " << (after - before) << "\n";
    // Blocks must have been counted before the close and again since, and a requested menu must
    // have opened; without a request menuWorked is true.
    return after > before && before > 0 && menuWorked ? 0 : 1;
}
} // namespace zuvhost
