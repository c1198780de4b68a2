/*
 * Finds, reads and writes two one-value text files, one for the interface language and one for the
 * window scale. Both readers go through readSmallText and both writers through writeSmallText, so
 * the size limit, line ends and failure logging sit in one place. A folder that cannot be resolved
 * travels on as an empty juce::File, which writeSmallText refuses.
 */
#include "gui/UserSettings.h"

#include "core/DataFolders.h"
#include "core/DiagnosticLog.h"
#include "core/FileSystem.h"
#include "core/TextBytes.h"
#include "core/TextNumbers.h"

namespace zo::gui::settings
{
juce::File languageFile (const juce::String& company)
{
    const auto folder = core::folders::companyFolder (company);
    // Without this check the name would be joined to an empty path, and the result would no longer
    // equal juce::File().
    return folder == juce::File() ? juce::File() : folder.getChildFile ("language.txt");
}

juce::File scaleFile (const juce::String& company, const juce::String& product)
{
    const auto folder = core::folders::productFolder (company, product);
    return folder == juce::File() ? juce::File() : folder.getChildFile ("ui-scale.txt");
}

juce::String readSmallText (const juce::File& file, size_t maxBytes)
{
    juce::MemoryBlock bytes;
    if (core::fs::readRegularFile (file, maxBytes, core::fs::Oversize::truncate, bytes) != core::fs::ReadResult::ok)
        return {};
    return core::textFromBytes (bytes.getData(), bytes.getSize());
}

bool writeSmallText (const juce::File& file, const juce::String& text)
{
    if (file == juce::File())
        return false;
    // Folding CR LF to LF first keeps text that already has CR LF from ending up as CR CR LF.
    const auto crlf = text.replace ("\r\n", "\n").replace ("\n", "\r\n");
    juce::String error;
    if (core::fs::replaceFile (file, crlf.toRawUTF8(), crlf.getNumBytesAsUTF8(), &error))
        return true;
    core::DiagnosticLog::instance().log ("settings: %s not written: %s", file.getFileName().toRawUTF8(), error.toRawUTF8());
    return false;
}

i18n::Lang readLanguage (const juce::File& file)
{
    return i18n::languageFromText (readSmallText (file));
}

bool writeLanguage (const juce::File& file, i18n::Lang lang)
{
    return writeSmallText (file, i18n::languageCode (lang));
}

std::optional<float> readScale (const juce::File& file)
{
    const auto text = readSmallText (file).trim();
    if (text.isEmpty())
        return std::nullopt;
    // Compared as a double: a huge number must not be narrowed to float first.
    const double value = core::readNumber (text).value_or (0.0);
    // The negated form also rejects NaN, which fails both comparisons; text that is no number
    // became 0 and fails too. A stored 0.745 passes and is raised to 0.75 below.
    if (! (value >= 0.74 && value <= 2.01))
        return std::nullopt;
    return juce::jlimit (0.75f, 2.0f, (float) value);
}

bool writeScale (const juce::File& file, float scale)
{
    return writeSmallText (file, juce::String (scale, 4));
}
} // namespace zo::gui::settings
