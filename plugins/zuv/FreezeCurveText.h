#pragma once

#include <array>
#include <juce_core/juce_core.h>

#include "plugins/zuv/engine/BandLayout.h"

// The frozen cut as it is kept in the saved state: 32 comma-separated dB values.
namespace zo::plugins::zuv
{
using FreezeCurve = std::array<float, engine::numBands>;

// Two decimals per band, lowest band first.
juce::String formatFreezeCurve (const FreezeCurve& curve);

// Reads what formatFreezeCurve wrote and anything a damaged file holds: a
// value that is not a finite number is 0 dB, values are kept within
// [-132, 0] dB, missing bands are 0 dB and extra ones are ignored.
FreezeCurve parseFreezeCurve (const juce::String& text);
} // namespace zo::plugins::zuv
