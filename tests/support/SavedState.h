#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/StateManager.h"

// State bytes as a host keeps them, for the state tests of the core and of ZUV.
namespace zuvtest
{
// A tree in the binary form of a saved state.
inline juce::MemoryBlock treeBytes (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    tree.writeToStream (out);
    return block;
}

// What the processor hands the host, checked on the way: the binary PARAMS
// tree carrying the state version and the editor scale, which the live tree
// itself never holds.
inline juce::MemoryBlock savedState (juce::AudioProcessor& processor, zo::core::StateManager& state, int stateVersion,
                                     double editorScale)
{
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto tree = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
    EXPECT_EQ (tree.getType().toString(), "PARAMS");
    EXPECT_EQ ((int) tree.getProperty ("stateVersion"), stateVersion);
    EXPECT_DOUBLE_EQ ((double) tree.getProperty ("editorScale"), editorScale);
    EXPECT_FALSE (state.getValueTreeState().state.hasProperty ("stateVersion"));
    return saved;
}
} // namespace zuvtest
