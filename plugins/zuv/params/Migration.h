#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace zo::plugins::zuv::params
{
// Brings trees saved by older releases up to date: a parameter missing from
// the tree gets what its absence meant where the table says so (no "engine":
// the Shape engine, the original behaviour); level-engine trees without
// their own times inherit the shared "attack"/"release". Only adds missing
// children, so it is safe to run on current trees and to run twice.
void upgradeTree (juce::ValueTree& tree);
} // namespace zo::plugins::zuv::params
