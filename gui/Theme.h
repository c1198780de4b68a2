#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zo::gui
{
// One shadow: colour (ARGB), blur radius and offset, all in component pixels.
struct ShadowSpec
{
    juce::Colour colour;
    int radius = 0;
    int offsetX = 0;
    int offsetY = 0;
};

// Everything the kit's controls draw from: colours, sizes, flags and shadows.
// A product builds one and every component keeps its own copy; a copy shares
// the value typeface.
// How a knob without plate geometry draws itself.
enum class KnobStyle
{
    plainCap,    // vector cap, arcs and a pointer dot
    ringCap,     // vector cap, arcs and dot in the ring colours
    lightFace,   // face image, arc over a faint track, light pointer line
    segmentFace, // face image, a ring of lit segments, pointer line
    arcFace,     // the product's face image, arcs in the accent
    metalCap,    // the product's metal cap, clipped round, pointer line
};
inline constexpr int knobStyleCount = 6;

struct Theme
{
    juce::Colour windowFill { 0xff3c3e42 };
    juce::Colour headerFill { 0xff36383b };
    juce::Colour panelFill { 0xff2e3033 };
    juce::Colour hairline { 0x2ef1f1f1 };
    juce::Colour deepFill { 0xff08090a };
    juce::Colour amberDeep { 0xff4a2a10 };
    juce::Colour amberMid { 0xff6a3c14 };
    juce::Colour paper { 0xfff2f3f5 };
    juce::Colour surfaceLow { 0xff1c1e21 };
    juce::Colour surfaceHigh { 0xff3a3d42 };
    juce::Colour controlFill { 0xff0c0d0f };
    juce::Colour controlOutline { 0xff44474d };
    juce::Colour text { 0xfff1f1f1 };
    juce::Colour textSoft { 0xffe4e5e7 };
    juce::Colour textDim { 0x66f1f1f1 };
    juce::Colour capTop { 0xff2a2b2e };
    juce::Colour capBottom { 0xff141518 };
    juce::Colour capEdge { 0xff0a0a0b };
    juce::Colour arc { 0xffff9f45 };
    juce::Colour pointer { 0xffedeff1 };
    juce::Colour track { 0x29f1f1f1 };
    juce::Colour accentFill { 0xffff9f45 };
    juce::Colour accent { 0xffff9f45 };
    juce::Colour accentSoft { 0x4cff9f45 };
    juce::Colour textOnAccent { 0xff141518 };
    juce::Colour green { 0xff9fc27a };
    juce::Colour accentAlt { 0xffff9f45 };
    juce::Colour orange { 0xffff6a3d };
    juce::Colour red { 0xffff4d3d };
    juce::Colour shadowColour { 0xff000000 };
    juce::Colour scrim { 0x8c3c3e42 };
    juce::Colour accentWarm { 0xffff9f45 };
    juce::Colour accentPale { 0xffffd9a6 };
    KnobStyle knobStyle = KnobStyle::metalCap;
    juce::Colour faceArc { 0xffff9f45 };
    juce::Colour faceTrack { 0x33f1f1f1 };
    float grain = 0.0f;
    juce::Colour ringValue { 0xffff9f45 };
    juce::Colour ringTrack { 0x21ff9f45 };
    juce::Colour ringAlt { 0xffff9f45 };
    juce::Colour titleText { 0xfff1f1f1 };
    juce::Colour valueText { 0xfff2c79a };
    float chipRadius = 0.2f;
    float valueSize = 16.0f;
    bool labelSpaced = true;
    float labelSize = 14.0f;
    juce::Typeface::Ptr valueTypeface;
    bool chipBox = true;
    float valueGlow = 0.0f;
    float valueWidthScale = 1.0f;
    juce::Colour valueGlowColour { 0x00000000 };
    int valueGlowRadius = 7;
    float radiusSmall = 6.0f;
    float radiusPanel = 10.0f;
    float radiusPreset = 6.0f;
    float arcWidth = 4.0f;
    ShadowSpec shadowKnob { shadowColour.withAlpha ((juce::uint8) 0x99), 16, 0, 6 };
    ShadowSpec shadowKnobNear { shadowColour.withAlpha ((juce::uint8) 0x73), 4, 0, 2 };
    ShadowSpec shadowChip { shadowColour.withAlpha ((juce::uint8) 0x4c), 6, 0, 2 };
    ShadowSpec shadowSoft { shadowColour.withAlpha ((juce::uint8) 0x00), 1, 0, 0 };
    ShadowSpec shadowTooltip { shadowColour.withAlpha ((juce::uint8) 0x80), 24, 0, 10 };

    // The colour unless it is fully transparent, else the fallback.
    static juce::Colour orElse (juce::Colour colour, juce::Colour fallback) noexcept
    {
        return colour.getAlpha() == 0 ? fallback : colour;
    }
    juce::Colour titleColour() const noexcept { return orElse (titleText, text); }
    juce::Colour valueColour() const noexcept { return orElse (valueText, text); }
};
} // namespace zo::gui
