#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zo::plugins::zuv::ui
{
// One of ZUV's own pictures by resource name ("zuv2plate_jpg"); an invalid
// image when there is none or it cannot be decoded.
juce::Image zuvImage (const char* resourceName);
} // namespace zo::plugins::zuv::ui
