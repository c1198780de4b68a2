#pragma once

#include <vector>
#include <juce_graphics/juce_graphics.h>

namespace zo::gui
{
// One file embedded from resources/: its original file name and its bytes.
struct EmbeddedFile
{
    juce::String fileName;
    const void* data = nullptr;
    int size = 0;
};

// Every embedded file, in the order the build lists them.
std::vector<EmbeddedFile> embeddedFiles();

// An embedded image by resource name ("logomoon_png"); an invalid image when
// there is none or it cannot be decoded.
juce::Image embeddedImage (const char* resourceName);
bool hasEmbeddedResource (const char* resourceName);
} // namespace zo::gui
