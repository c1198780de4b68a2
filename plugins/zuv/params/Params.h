#pragma once

#include <memory>
#include <vector>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/FactoryPreset.h"
#include "core/ProcessorBase.h"
#include "plugins/zuv/params/ParamTable.h"

namespace zo::plugins::zuv::params
{
// Texts shown to the host and the editor, and their parsers.
juce::String frequencyText (float hz);
float parseFrequency (const juce::String& text);
juce::String levelTimeText (float ms);
float parseLevelTime (const juce::String& text, float rangeStart);

// The table's main rows, in the order hosts list them (the base appends the
// host's bypass and then the later rows).
juce::AudioProcessorValueTreeState::ParameterLayout createLayout();
// The table's later rows ("engine", "levelAttack", "levelRelease", "delta", "focusAttack", "focusRelease").
core::ProcessorBase::ExtraParameters createExtraParameters();
// The ids of the rows with the flag set.
juce::StringArray idsWhere (bool ParamSpec::*flag);

core::FactoryPreset makeFactoryPreset (const juce::String& name, engine::Engine engine, float amount, float lowCut, float highCut,
                                       float attack, float release, float mode, float pan, float smooth);
std::vector<core::FactoryPreset> createFactoryPresets();
} // namespace zo::plugins::zuv::params
