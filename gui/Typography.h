#pragma once

#include <vector>
#include <juce_graphics/juce_graphics.h>

#include "gui/Resources.h"

namespace zo::gui
{
// The kit's two typefaces, parsed once from the embedded TrueType files and
// shared by every editor and processor of the process (hold it through
// juce::SharedResourcePointer<TypefaceCache>). Slot 1 is the label face,
// slot 2 the text face; a slot without a matching file stays empty and its
// fonts fall back to the default font.
class TypefaceCache
{
public:
    TypefaceCache(); // from the embedded files
    explicit TypefaceCache (const std::vector<EmbeddedFile>& files);

    juce::Typeface::Ptr labelTypeface() const { return label; }
    juce::Typeface::Ptr textTypeface() const { return text; }

    juce::Font labelFont (float height) const;
    juce::Font textFont (float height) const;
    // The label face in bold: its bold cut when embedded, else a synthetic bold.
    juce::Font boldLabelFont (float height) const;

    // First .ttf whose file name contains one of the keys, tried in order.
    static juce::Typeface::Ptr pick (const std::vector<EmbeddedFile>& files, const juce::StringArray& keys);

private:
    juce::Typeface::Ptr label, text, labelBold;
};

// Fonts from the process-wide cache.
juce::Font labelFont (float height);
juce::Font textFont (float height);
juce::Font boldLabelFont (float height);
} // namespace zo::gui
