#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zo::plugins::zuv::ui
{
// The product's two Inter cuts, parsed once per process. Hold it through
// juce::SharedResourcePointer<ZuvFonts>: built on first use, freed when the
// last holder lets go.
class ZuvFonts
{
public:
    ZuvFonts();

    // A font of this height on the regular or medium cut; the kit's label font
    // when the cut is not embedded.
    juce::Font font (float size, bool medium = false) const;
    // The medium cut, tracked out for small capitals.
    juce::Font spacedFont (float size) const;

    static constexpr float spacedKerning = 0.057808243f;

private:
    juce::Typeface::Ptr regular, medium;
};
} // namespace zo::plugins::zuv::ui
