#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zo::gui
{
// Keeps a window painting where the display's vertical blank never comes.
// JUCE 7 on Windows hands a window's pending repaints to the system only on
// a vblank, which a thread of its own waits for through DXGI. Wine does not
// implement that wait, and a real machine in a remote session or with its
// display asleep may not deliver it either: the window then paints once and
// never again. While no vblank has come for standInAfterMs, this timer hands
// the pending repaints over itself. Elsewhere it does nothing.
class VBlankFallback : private juce::Timer
{
public:
    static constexpr int tickMs = 30;
    static constexpr juce::uint32 standInAfterMs = 250;

    explicit VBlankFallback (juce::Component& window);
    ~VBlankFallback() override;

    // True while the timer stands in for the vblank.
    bool isStandingIn() const noexcept { return standingIn; }

private:
    void timerCallback() override;

    juce::Component& window;
    juce::VBlankAttachment vblank;
    juce::uint32 lastVBlankMs;
    bool standingIn = false;
};
} // namespace zo::gui
