/*
 * Reads files compiled into the program through the generated ZoKitData tables; the entries handed
 * out hold pointers into that data rather than copies.
 */
#include "gui/Resources.h"

#include <ZoKitData.h>

namespace zo::gui
{
std::vector<EmbeddedFile> embeddedFiles()
{
    std::vector<EmbeddedFile> files;
    for (int i = 0; i < ZoKitData::namedResourceListSize; ++i)
    {
        int size = 0;
        const auto* name = ZoKitData::namedResourceList[i];
        // An entry with no data is skipped, so the result can be shorter than the resource list.
        if (const auto* data = ZoKitData::getNamedResource (name, size))
            files.push_back ({ juce::String::fromUTF8 (ZoKitData::originalFilenames[i]), data, size });
    }
    return files;
}

bool hasEmbeddedResource (const char* resourceName)
{
    int size = 0;
    return ZoKitData::getNamedResource (resourceName, size) != nullptr && size > 0;
}

juce::Image embeddedImage (const char* resourceName)
{
    int size = 0;
    // ImageCache keeps decoded images for a while, so repeated calls need not decode again.
    if (const auto* data = ZoKitData::getNamedResource (resourceName, size); data != nullptr && size > 0)
        return juce::ImageCache::getFromMemory (data, size);
    return {};
}
} // namespace zo::gui
