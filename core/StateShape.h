#pragma once

#include <functional>
#include <juce_data_structures/juce_data_structures.h>

// What a product's state tree may hold, and the filter that holds a loaded
// tree (a preset file, a host's saved state) to it. Whatever a file or a host
// hands in, only this reaches the live state, so everything saved from it
// loads again.
namespace zo::core::stateTree
{
// A child of the state tree a product keeps besides its parameters (a frozen
// curve, say): its type and its text properties, each at most maxTextBytes.
struct ExtraChild
{
    juce::Identifier type;
    juce::StringArray textProperties;
    int maxTextBytes = 4096;
};

// Keeps one "PARAM" child per parameter the product has (isParameter says
// which ids) with its id and value, and at most one extra child with its
// known text properties and nothing below it; drops every other child,
// property and text that is not valid Unicode. Returns how many things were
// dropped (0 for anything the product itself wrote).
int keepKnownShape (juce::ValueTree& tree, const ExtraChild& extra, const std::function<bool (const juce::String&)>& isParameter);

// True when a text would survive keepKnownShape: valid Unicode (JUCE keeps a
// lone surrogate from "&#xD800;" as bytes no UTF-8 reader accepts).
bool isValidText (const juce::String& text);
} // namespace zo::core::stateTree
