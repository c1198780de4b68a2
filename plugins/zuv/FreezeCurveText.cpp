/*
 * Turns a freeze curve into comma-separated text and back, so that -6 and 0 are written as
 * "-6.00,0.00".
 */
#include "plugins/zuv/FreezeCurveText.h"

#include "core/TextNumbers.h"

namespace zo::plugins::zuv
{
juce::String formatFreezeCurve (const FreezeCurve& curve)
{
    juce::StringArray parts;
    for (float v : curve)
        parts.add (juce::String (v, 2));
    return parts.joinIntoString (",");
}

FreezeCurve parseFreezeCurve (const juce::String& text)
{
    juce::StringArray tokens;
    tokens.addTokens (text, ",", "");
    FreezeCurve curve {};
    // A band is found by its position alone: an empty token keeps its place, so "-6,,-3" reads as
    // -6, 0, -3.
    for (int i = 0; i < engine::numBands && i < tokens.size(); ++i)
        curve[(size_t) i] = (float) juce::jlimit (-132.0, 0.0, core::readNumber (tokens[i]).value_or (0.0));
    return curve;
}
} // namespace zo::plugins::zuv
