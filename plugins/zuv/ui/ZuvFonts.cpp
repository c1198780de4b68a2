/*
 * Looks up the two Inter cuts among the embedded files once, at construction, and hands out fonts
 * built on them, with the kit's label font standing in for a cut that was not found.
 */
#include "plugins/zuv/ui/ZuvFonts.h"

#include "gui/Resources.h"
#include "gui/Typography.h"

namespace zo::plugins::zuv::ui
{
namespace
{
juce::Typeface::Ptr typefaceFromFile (const std::vector<gui::EmbeddedFile>& files, const char* fileName)
{
    for (const auto& file : files)
        if (file.fileName == fileName && file.data != nullptr && file.size > 0)
            return juce::Typeface::createSystemTypefaceFor (file.data, (size_t) file.size);
    // The null stays in the member, and font() tests for it on each call.
    return nullptr;
}
} // namespace

ZuvFonts::ZuvFonts()
{
    const auto files = gui::embeddedFiles();
    regular = typefaceFromFile (files, "InterRegular.ttf");
    medium = typefaceFromFile (files, "InterMedium.ttf");
}

juce::Font ZuvFonts::font (float size, bool useMedium) const
{
    const auto& face = useMedium ? medium : regular;
    if (face == nullptr)
        return gui::labelFont (size);
    // JUCE 7 keeps an embedded face only while its style is left alone.
    return juce::Font (face).withHeight (size);
}

juce::Font ZuvFonts::spacedFont (float size) const
{
    return font (size, true).withExtraKerningFactor (spacedKerning);
}
} // namespace zo::plugins::zuv::ui
