/*
 * Decodes a built-in picture through JUCE's image cache, so repeated requests can share one
 * decoded copy.
 */
#include "plugins/zuv/ui/ZuvImages.h"

#include <ZuvData.h>

namespace zo::plugins::zuv::ui
{
juce::Image zuvImage (const char* resourceName)
{
    int size = 0;
    if (const auto* data = ZuvData::getNamedResource (resourceName, size); data != nullptr && size > 0)
        return juce::ImageCache::getFromMemory (data, size);
    return {};
}
} // namespace zo::plugins::zuv::ui
