/*
 * Builds percent and millisecond parameters for JUCE, each carrying its own pair of text
 * converters. The host's value goes out through percentText or timeText, and typed text comes back
 * through leadingNumber, which serves both kinds because it ignores the unit.
 */
#include "core/ParameterFactory.h"

#include "core/TextNumbers.h"

#include <cmath>

namespace zo::core
{
long roundHalfAway (double value) noexcept
{
    // lround has no defined result for NaN or infinity, so those become 0.
    return std::isfinite (value) ? std::lround (value) : 0L;
}

juce::String ParameterFactory::percentText (float value)
{
    // Tenths are lost in the display: 12.5 shows as "13 %", and typing that back sets 13.
    return juce::String (roundHalfAway (value)) + " %";
}

float ParameterFactory::leadingNumber (const juce::String& text)
{
    return (float) readNumber (text).value_or (0.0);
}

juce::String ParameterFactory::timeText (float value)
{
    // The unrounded value picks the branch, so 9.96 still gets one decimal and shows as "10.0 ms".
    // NaN fails both tests and ends as "0 ms".
    if (value < 1.0f)
        return juce::String (value, 2) + " ms";
    if (value < 10.0f)
        return juce::String (value, 1) + " ms";
    return juce::String (roundHalfAway (value)) + " ms";
}

std::unique_ptr<juce::AudioParameterFloat> ParameterFactory::makePercent (const juce::String& id, int versionHint,
                                                                          const juce::String& name, float defaultValue)
{
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id, versionHint }, name, juce::NormalisableRange<float> (0.0f, 100.0f, 0.1f), defaultValue,
        juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction ([] (float v, int) { return percentText (v); })
            .withValueFromStringFunction (leadingNumber));
}

std::unique_ptr<juce::AudioParameterFloat> ParameterFactory::makeMs (const juce::String& id, int versionHint,
                                                                     const juce::String& name, float minimum, float maximum,
                                                                     float defaultValue, float centre)
{
    juce::NormalisableRange<float> range (minimum, maximum, 0.01f);
    // The centre must lie strictly between minimum and maximum, as the skew is log(0.5) /
    // log((centre - minimum) / (maximum - minimum)): 0..100 with centre 25 gives 0.5.
    range.setSkewForCentre (centre);
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id, versionHint }, name, range, defaultValue,
        juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction ([] (float v, int) { return timeText (v); })
            .withValueFromStringFunction (leadingNumber));
}
} // namespace zo::core
