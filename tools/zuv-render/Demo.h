#pragma once

#include <ostream>
#include <juce_core/juce_core.h>

namespace zuvrender
{
// ZUV's job shown without a screen: renders a built-in demo (a chord pad keyed
// by a kick and a sung vowel) through both engines into OUTDIR as WAV files,
// draws a before/after spectrogram picture next to them and prints how deep
// each band was cut. Returns an empty string on success, else the reason.
juce::String renderDemo (const juce::File& outputFolder, std::ostream& report);
} // namespace zuvrender
