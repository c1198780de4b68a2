#pragma once

#include <optional>

#include "PluginSession.h"

namespace zuvhost
{
// Opens the plug-in's editor in a window on the display for a while, as a DAW
// does, with an audio thread playing a tone keyed by kicks; closes it while the
// audio keeps running. Prints the editor's size; 0 when all of that worked.
// With contextMenuAt (a point in the editor at 100 %), it then right-clicks
// there through the X server, says whether a menu opened, chooses the menu's
// first item with the keyboard and prints every parameter that changed.
int showEditor (PluginSession& session, double seconds, std::optional<juce::Point<int>> contextMenuAt = {});
} // namespace zuvhost
