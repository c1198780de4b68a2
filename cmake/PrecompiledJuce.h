// JUCE's headers, which nearly every source of ours reads and which cost most
// of each unit's compile time: the bigger targets parse them once (see
// zuv_precompile_juce). A build aid only: every source still includes what it
// uses and compiles without it.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
