/*
 * Chooses typefaces from the embedded font files and makes fonts of a requested height from them.
 * The cache picks its faces once, in its constructor, and the font methods only wrap them. The
 * free functions at the end reach one shared cache for the whole process.
 */
#include "gui/Typography.h"

#include "core/DiagnosticLog.h"

namespace zo::gui
{
namespace
{
juce::Font fontFrom (const juce::Typeface::Ptr& face, float height)
{
    // A slot whose file was not found still yields a usable font.
    if (face == nullptr)
        return juce::Font (height).withTypefaceStyle ("Regular");
    return juce::Font (face).withHeight (height);
}
} // namespace

TypefaceCache::TypefaceCache() : TypefaceCache (embeddedFiles()) { }

TypefaceCache::TypefaceCache (const std::vector<EmbeddedFile>& files)
{
    // Parsing fonts is slow: a second build per process means a holder was dropped.
    core::DiagnosticLog::instance().log ("typeface cache BUILD (must stay rare - see zo_Typography)");
    // Label and text both try "CoFoSans" first, so one such file serves both slots.
    label = pick (files, { "CoFoSans", "HankenGrotesk" });
    text = pick (files, { "CoFoSans", "InterRegular", "Inter" }); // the regular cut, not the medium one
    labelBold = pick (files, { "Hanken-Grotesk-Bold" });
}

juce::Typeface::Ptr TypefaceCache::pick (const std::vector<EmbeddedFile>& files, const juce::StringArray& keys)
{
    // Key order outranks file order: with Inter.ttf listed before InterRegular.ttf, the key
    // "InterRegular" still wins.
    for (const auto& key : keys)
        for (const auto& file : files)
            if (file.fileName.containsIgnoreCase (key) && file.fileName.endsWithIgnoreCase (".ttf") && file.data != nullptr
                && file.size > 0)
                return juce::Typeface::createSystemTypefaceFor (file.data, (size_t) file.size);
    return nullptr;
}

juce::Font TypefaceCache::labelFont (float height) const
{
    return fontFrom (label, height);
}
juce::Font TypefaceCache::textFont (float height) const
{
    return fontFrom (text, height);
}

juce::Font TypefaceCache::boldLabelFont (float height) const
{
    // Without a label face the bold cut is ignored too, so bold and regular labels both come from
    // the default font.
    if (labelBold != nullptr && label != nullptr)
        return fontFrom (labelBold, height);
    return labelFont (height).boldened();
}

juce::Font labelFont (float height)
{
    // This pointer lives only for the call; unless another holder keeps the cache alive, each call
    // builds it again.
    return juce::SharedResourcePointer<TypefaceCache>()->labelFont (height);
}
juce::Font textFont (float height)
{
    return juce::SharedResourcePointer<TypefaceCache>()->textFont (height);
}
juce::Font boldLabelFont (float height)
{
    return juce::SharedResourcePointer<TypefaceCache>()->boldLabelFont (height);
}
} // namespace zo::gui
