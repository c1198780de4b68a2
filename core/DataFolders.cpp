/*
 * Builds per-user paths one level at a time, handing an invalid File down the chain; neither
 * function creates a folder itself.
 */
#include "core/DataFolders.h"

#include "core/Platform.h"

namespace zo::core::folders
{
juce::File companyFolder (const juce::String& company)
{
    const auto appData = platform::appDataFolder();
    if (appData == juce::File() || company.isEmpty())
        return {};
    return appData.getChildFile (company);
}

juce::File productFolder (const juce::String& company, const juce::String& product)
{
    const auto folder = companyFolder (company);
    // Without the name check, an empty product would yield the shared company folder itself.
    if (folder == juce::File() || product.isEmpty())
        return {};
    return folder.getChildFile (product);
}
} // namespace zo::core::folders
