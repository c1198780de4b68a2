#pragma once

#include <functional>
#include <map>
#include <vector>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/FactoryPreset.h"

namespace zo::core
{
// Factory presets and the user's preset files (".zopreset", XML) in the
// per-user folder; loading, saving, deleting and stepping, the current
// preset's name and a snapshot for the modified marker. Every load, save or
// delete is broadcast.
class PresetManager : public juce::ChangeBroadcaster
{
public:
    static constexpr const char* fileExtension = ".zopreset";

    struct Options
    {
        juce::String bypassId;                             // never stored in or loaded from presets
        juce::Identifier extraChildName;                   // a child of the state tree presets carry along
        bool undoable = false;                             // a load is one undo step
        std::function<void (juce::ValueTree&)> migration; // brings an older preset up to date
    };

    PresetManager (juce::AudioProcessorValueTreeState& state, juce::String productName,
                   std::vector<FactoryPreset> factoryPresets, juce::String company, Options options);

    juce::File presetsFolder() const;
    juce::StringArray factoryPresetNames() const;
    juce::StringArray userPresetNames() const;
    juce::StringArray allPresetNames() const;
    bool isFactoryPreset (const juce::String& name) const;

    bool loadPreset (const juce::String& name);
    bool savePreset (const juce::String& name);
    void deletePreset (const juce::String& name);
    void stepPreset (int delta);
    void resetToDefaults();

    // True when any parameter with a snapshot entry moved away from it.
    bool isModified() const;

    const juce::String& getCurrentPresetName() const noexcept { return currentPresetName; }
    int getLoadCount() const noexcept { return loadCount; }
    const std::map<juce::String, float>& getPresetSnapshot() const noexcept { return presetSnapshot; }

    // The file a preset of this name lives in (an invalid File when the name
    // has no legal characters or there is no per-user folder).
    juce::File fileForPreset (const juce::String& name) const;

    // Larger preset files are not read.
    static constexpr juce::int64 maxPresetFileBytes = 1 << 20;

    // The lock that guards the state tree (the state manager's); loads and
    // saves hold it.
    void setTreeLock (juce::CriticalSection& lock) noexcept { treeLock = &lock; }

private:
    juce::CriticalSection ownLock;
    juce::CriticalSection* treeLock = &ownLock;

    void applyValue (juce::RangedAudioParameter& parameter, float plainValue);
    void beginPresetTransaction();
    void finishLoad (const juce::String& name);
    void takeSnapshot();

    juce::AudioProcessorValueTreeState& state;
    juce::String productName;
    juce::String company;
    juce::String bypassId;
    juce::Identifier extraChildName;
    bool undoablePresets;
    std::function<void (juce::ValueTree&)> migration;
    std::vector<FactoryPreset> factoryPresets;
    juce::String currentPresetName;
    int loadCount = 0;
    std::map<juce::String, float> presetSnapshot;
};
} // namespace zo::core
