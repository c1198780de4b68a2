#include "core/TextBytes.h"

namespace zo::core
{
juce::String textFromBytes (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};
    // A copy that ends in a zero byte, not counted in the size handed on.
    juce::MemoryBlock terminated (size + 1, true);
    terminated.copyFrom (data, 0, size);
    return juce::String::createStringFromData (terminated.getData(), (int) size);
}
} // namespace zo::core
