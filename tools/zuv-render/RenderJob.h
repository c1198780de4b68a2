#pragma once

#include <functional>
#include <juce_core/juce_core.h>

namespace zuvrender
{
struct RenderRequest
{
    juce::File track, sidechain, output;
    juce::StringArray settings; // "id=value"
    int blockSize = 512;
    juce::String format, bits; // --format and --bits; empty: as the track (or the output's extension)
};

// Renders a track through ZUV. Returns an empty string on success, otherwise
// the reason. notes receives remarks worth telling the user (padding, the
// format written...); progress is called with 0..1 now and then.
juce::String render (const RenderRequest& request, juce::StringArray& notes, const std::function<void (double)>& progress);

// What --set takes, from the processor itself: every parameter's id, with its
// range and default, or its choices.
juce::String describeParameters();
} // namespace zuvrender
