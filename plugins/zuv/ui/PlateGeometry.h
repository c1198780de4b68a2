#pragma once

#include <juce_graphics/juce_graphics.h>

// Where things sit on ZUV's front plate. The numbers live in
// PlateGeometry.toml beside this file, which the plate art is painted from
// too; the build writes them into PlateGeometryData.h as constants of the
// structs below (plate::panel::knobXs, plate::amountKnob, ...).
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

// A knob of the main row: centre in photograph pixels, the rest in window units.
struct LargeKnob
{
    float x = 0, y = 0;
    float faceHalfSide = 0;
    float pointerFrom = 0, pointerTo = 0, pointerWidth = 0;
    Box chip; // the value window printed under the knob, in photograph pixels
};

// A glass key of the main row: centre in photograph pixels, radii in window units.
struct GlassKey
{
    float x = 0, y = 0;
    float outerRadius = 0, ringRadius = 0, ringWidth = 0;
    float ringScale = 1; // of the ring picture
};

// A caption lettered on the plate: centre x, baseline, size and widest.
struct Caption
{
    float x = 0, y = 0, size = 0, width = 0;
};

// A screw on the strip: its head's centre on the photograph, and in its picture.
struct Screw
{
    float x = 0, y = 0;
    float headX = 0, headY = 0;
};
} // namespace zo::plugins::zuv::ui::plate

#include "plugins/zuv/ui/PlateGeometryData.h"
