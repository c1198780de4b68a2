#pragma once

#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>

namespace zo::core
{
// Shared builders for the common parameter kinds of the maker's products.
struct ParameterFactory
{
    // 0..100, step 0.1, linear; shows "15 %".
    static std::unique_ptr<juce::AudioParameterFloat> makePercent (const juce::String& id, int versionHint,
                                                                   const juce::String& name, float defaultValue);

    // min..max ms, step 0.01, skewed so that centre sits at the middle; shows "5.0 ms".
    static std::unique_ptr<juce::AudioParameterFloat> makeMs (const juce::String& id, int versionHint, const juce::String& name,
                                                              float minimum, float maximum, float defaultValue, float centre);

    static juce::String percentText (float value);
    // Typed text as JUCE reads it by default (the number it starts with, else 0),
    // through a reader that cannot overflow on a long run of digits.
    static float leadingNumber (const juce::String& text);
    static juce::String timeText (float value);
};

// Rounds to the nearest integer, halves away from zero.
long roundHalfAway (double value) noexcept;
} // namespace zo::core
