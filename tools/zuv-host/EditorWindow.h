#pragma once

#include "PluginSession.h"

namespace zuvhost
{
// Opens the plug-in's editor in a window on the display for a while, as a DAW
// does, with an audio thread playing a tone keyed by kicks; closes it while the
// audio keeps running. Prints the editor's size; 0 when all of that worked.
int showEditor (PluginSession& session, double seconds);
} // namespace zuvhost
