#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What every settings menu of ours offers alike, whatever else a product
// puts around it: the window sizes, the latency line and the maker's
// addresses.
namespace zo::gui::settingsMenu
{
// The window sizes offered, in per cent.
inline constexpr int windowSizes[] = { 100, 125, 150, 200 };

// True when the editor's scale is this size (within 0.04, so a size
// dragged near it still counts).
bool isCurrentSize (float scale, int percent) noexcept;

// "<latency>: 0 <samples>", with "  (0.00 ms)" when the rate is known.
juce::String latencyText (const juce::String& latencyWord, const juce::String& samplesWord, int latencySamples,
                          double sampleRate);

// The web site (shown without its scheme, a globe beside it) and the
// support address ("<label>: address", an envelope beside it); choosing one
// opens it in the browser or the mail program.
juce::PopupMenu::Item webSiteItem (const juce::String& address, juce::Colour iconColour);
juce::PopupMenu::Item supportItem (const juce::String& label, const juce::String& email, juce::Colour iconColour);
} // namespace zo::gui::settingsMenu
