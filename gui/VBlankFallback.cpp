/*
 * Notes when each vblank arrives and, on Windows, lets a timer flush the window's pending repaints
 * once the last one is too old.
 */
#include "gui/VBlankFallback.h"

namespace zo::gui
{
VBlankFallback::VBlankFallback (juce::Component& w)
    : window (w), vblank (&w, [this] { lastVBlankMs = juce::Time::getMillisecondCounter(); }),
      lastVBlankMs (juce::Time::getMillisecondCounter())
{
#if JUCE_WINDOWS
    startTimer (tickMs);
#endif
}

VBlankFallback::~VBlankFallback()
{
    stopTimer();
}

void VBlankFallback::timerCallback()
{
    // Unsigned subtraction keeps the gap right when the millisecond counter wraps round.
    standingIn = juce::Time::getMillisecondCounter() - lastVBlankMs > standInAfterMs;
    if (! standingIn || ! window.isShowing())
        return;
    if (auto* peer = window.getPeer())
        peer->performAnyPendingRepaintsNow();
}
} // namespace zo::gui
