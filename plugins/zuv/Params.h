#pragma once

#include <memory>
#include <vector>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/FactoryPreset.h"
#include "core/ProcessorBase.h"

namespace zo::plugins::zuv::params
{
// Parameter identifiers, in host order.
namespace id
{
inline constexpr const char* amount = "amount";
inline constexpr const char* lowCut = "lowCut";
inline constexpr const char* highCut = "highCut";
inline constexpr const char* freeze = "freeze";
inline constexpr const char* attack = "attack";
inline constexpr const char* release = "release";
inline constexpr const char* mode = "mode";
inline constexpr const char* pan = "pan";
inline constexpr const char* scAudition = "scAudition";
inline constexpr const char* smooth = "smooth";
inline constexpr const char* bypass = "bypass";
inline constexpr const char* engine = "engine";
inline constexpr const char* levelAttack = "levelAttack";
inline constexpr const char* levelRelease = "levelRelease";
inline constexpr const char* delta = "delta";
} // namespace id

// Texts shown to the host and the editor, and their parsers.
juce::String frequencyText (float hz);
float parseFrequency (const juce::String& text);
juce::String levelTimeText (float ms);
float parseLevelTime (const juce::String& text, float rangeStart);
juce::String panText (float value);

// 20..20000 Hz, step 0.1, centred on the geometric mean of the limits.
std::unique_ptr<juce::AudioParameterFloat> makeCutHz (const juce::String& paramId, const juce::String& name, float defaultValue);
// Logarithmic time range for the level engine: v = start * e^(k p), k = ln(end/start).
std::unique_ptr<juce::AudioParameterFloat> makeLevelMs (const juce::String& paramId, const juce::String& name, float start,
                                                        float end, float defaultValue);

// The ten main parameters, amount to smooth, in the order hosts list them
// ("bypass" and the extras are appended by the base).
juce::AudioProcessorValueTreeState::ParameterLayout createLayout();
// "engine", "levelAttack", "levelRelease", "delta".
core::ProcessorBase::ExtraParameters createExtraParameters();

core::FactoryPreset makeFactoryPreset (const juce::String& name, float engine, float amount, float lowCut, float highCut,
                                       float attack, float release, float mode, float pan, float smooth);
std::vector<core::FactoryPreset> createFactoryPresets();
} // namespace zo::plugins::zuv::params
