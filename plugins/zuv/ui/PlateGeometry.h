#pragma once

#include <juce_graphics/juce_graphics.h>

// Where things sit on ZUV's front plate. The window is 860 units wide; the
// large knobs and glass keys are measured on the plate photograph (2052 x
// 1500 pixels, converted by the backdrop's factors), the advanced panel and
// the header in window units.
namespace zo::plugins::zuv::ui::plate
{
struct Box
{
    float x = 0, y = 0, width = 0, height = 0;
};

template <typename Value>
juce::Rectangle<Value> toRectangle (Box box)
{
    return { (Value) box.x, (Value) box.y, (Value) box.width, (Value) box.height };
}

inline constexpr int width = 860;
inline constexpr int closedHeight = 629;
inline constexpr int openHeight = 771;
inline constexpr float headerHeight = 97.0f;
inline constexpr float cornerRadius = 22.0f;

// In the window's body (below the header).
inline constexpr Box spectrum { 83, 23, 695, 285 };
inline constexpr Box presetPanel { 248, 71, 364, 320 };

// The main row, in photograph pixels.
struct LargeKnob
{
    float x = 0, y = 0;
    float faceHalfSide = 0; // window units
    float pointerFrom = 0, pointerTo = 0, pointerWidth = 0;
    Box chip; // the value window printed under the knob
};
inline constexpr LargeKnob lowCutKnob { 585.0f, 1264.0f, 54.0f, 30.9f, 42.9f, 6.2f, { 490.0f, 1390.0f, 225.0f, 63.0f } };
inline constexpr LargeKnob amountKnob { 1023.0f, 1274.0f, 68.0f, 45.2f, 58.6f, 5.8f, { 912.0f, 1408.0f, 228.0f, 65.0f } };
inline constexpr LargeKnob highCutKnob { 1469.0f, 1261.0f, 54.0f, 30.0f, 41.9f, 6.2f, { 1340.0f, 1389.0f, 232.0f, 65.0f } };
// The chip's text sits this far right of the printed window (window units).
inline constexpr float largeChipNudge = 1.5f;

struct GlassKey
{
    float x = 0, y = 0;
    float outerRadius = 0, ringRadius = 0, ringWidth = 0; // window units
    float ringScale = 1;                                  // of the ring picture
};
inline constexpr GlassKey freezeKey { 263.5f, 1252.7f, 30.0f, 26.9f, 4.0f, 0.9f };
inline constexpr GlassKey advancedKey { 1800.5f, 1248.5f, 30.0f, 28.1f, 4.2f, 1.0f };
// The lit ring picture at scale 1, in photograph pixels: its side, and how
// far its top left corner lies up and left of the key's centre.
inline constexpr float glassRingSide = 228.0f, glassRingReach = 114.5f;

// The advanced panel's row, in body units.
namespace panel
{
inline constexpr float rowY = 593.0f;
// The four knob places, left to right, and the keys' places: the mode key
// left of them, the two listening switches in the right bay between the
// divider and the screws.
inline constexpr float knobXs[] = { 239.3f, 368.2f, 497.0f, 625.9f };
inline constexpr float modeKeyX = 110.43f;
inline constexpr float auditionKeyX = 731.0f;
inline constexpr float deltaKeyX = 803.0f;

inline constexpr float knobFaceSide = 65.145424f;
inline constexpr float knobPointerFrom = 18.212f, knobPointerTo = 25.056f, knobPointerWidth = 3.19f;
// The value window under each knob: printed picture and the chip inside it.
inline constexpr float windowTop = 622.0f;
inline constexpr float windowWidth = 71.81755f, windowHeight = 22.933336f;
inline constexpr float chipTop = rowY + 29.0f, chipInset = 1.8105265f, chipWidth = 68.0f, chipHeight = 19.0f;

// The small key's picture, its ring and its hit area, around the key's centre.
inline constexpr Box keyPicture { -30.531677f, -30.583645f, 61.3232f, 61.3232f };
inline constexpr float keyRingHalfSide = 26.77693f, keyRingSide = 53.32f;
inline constexpr float keyOuterRadius = 18.6f, keyRingRadius = 16.678f, keyRingWidth = 2.48f;

// Printed captions, in window units: above the knobs and under the keys.
inline constexpr float knobCaptionY = 652.5f, keyCaptionY = 735.0f;
inline constexpr float captionSize = 12.5f, captionWidth = 110.0f;
} // namespace panel

// The header's three plate keys (bypass, help, menu), in window units.
namespace header
{
inline constexpr float keyXs[] = { 649.0f, 706.5f, 764.0f };
inline constexpr float captionY = 35.2f, captionSize = 11.0f, captionWidth = 54.0f;
// The focus ring around a key, from the key's centre line.
inline constexpr Box keyFocus { -25.5f, 21.0f, 51.0f, 57.0f };
inline constexpr float arrowFocusSide = 24.0f;
// The bypass key inside its header slot.
inline constexpr float bypassSlotWidth = 40.0f;
inline constexpr float bypassCentre = 20.0f, bypassRadius = 15.5f;
} // namespace header
} // namespace zo::plugins::zuv::ui::plate
