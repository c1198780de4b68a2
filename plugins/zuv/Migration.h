#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "core/PresetManager.h"
#include "core/StateManager.h"

namespace zo::plugins::zuv::params
{
// Brings trees saved by older releases up to date: trees without "engine"
// get the Shape engine (the original behaviour); level-engine trees without
// their own times inherit the shared "attack"/"release". Only adds missing
// children, so it is safe to run on current trees and to run twice.
void upgradeTree (juce::ValueTree& tree);

// Installs upgradeTree on every state and user preset that gets loaded.
void installMigration (core::StateManager& stateManager, core::PresetManager& presetManager);
} // namespace zo::plugins::zuv::params
