#pragma once

#include <juce_graphics/juce_graphics.h>

// The product's colours: dark glass, warm orange accents.
namespace zo::plugins::zuv::ui::palette
{
inline const juce::Colour orange { 0xffff9a3du };
inline const juce::Colour warm { 0xfffacc94u };
inline const juce::Colour white { 0xffffffffu };
inline const juce::Colour black { 0xff000000u };
inline const juce::Colour menuText { 0xdbffffffu };
inline const juce::Colour separator { 0x17ffffffu };
inline const juce::Colour dimText { 0x85ffffffu };
inline const juce::Colour disabled { 0x4cffffffu };
inline const juce::Colour orangeWash { 0x2bff9a3du };
inline const juce::Colour orangeLabel { 0xccff9a3du };
inline const juce::Colour caption { 0xfff3f2f2u };
inline const juce::Colour plateFallback { 0xff3a3b3eu };

// White, orange and black at an opacity given as a byte (0x00 to 0xff), as the
// display's drawings give them.
inline juce::Colour whiteAt (int alpha)
{
    return white.withAlpha ((juce::uint8) alpha);
}
inline juce::Colour orangeAt (int alpha)
{
    return orange.withAlpha ((juce::uint8) alpha);
}
inline juce::Colour blackAt (int alpha)
{
    return black.withAlpha ((juce::uint8) alpha);
}
} // namespace zo::plugins::zuv::ui::palette
