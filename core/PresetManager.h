#pragma once

#include <functional>
#include <map>
#include <vector>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/FactoryPreset.h"
#include "core/StateShape.h"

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
        juce::String bypassId;                            // never stored in or loaded from presets
        stateTree::ExtraChild extraChild;                 // a child of the state tree presets carry along
        bool undoable = false;                            // a load is one undo step
        std::function<void (juce::ValueTree&)> migration; // brings an older preset up to date
        juce::StringArray keptIds;                        // like the bypass: never stored, set or reset by presets
    };

    PresetManager (juce::AudioProcessorValueTreeState& state, juce::String productName, std::vector<FactoryPreset> factoryPresets,
                   juce::String company, Options options);

    juce::File presetsFolder() const;
    juce::StringArray factoryPresetNames() const;
    juce::StringArray userPresetNames() const;
    juce::StringArray allPresetNames() const;
    bool isFactoryPreset (const juce::String& name) const;
    // True when a user preset of this name would look like a factory preset
    // in the list (the same name, whatever the case).
    bool isTakenByFactory (const juce::String& name) const;

    // A factory preset of this name, else the user's. False (with the reason
    // in getLastFailure) when the file is missing, too large, damaged or not
    // a preset; nothing changes then. Only the parameters and the extra child
    // of a file are read: anything else in it is left out.
    bool loadPreset (const juce::String& name);
    // The user's preset file of this name, even where a factory preset has
    // the same name (a file saved before such names were refused).
    bool loadUserPreset (const juce::String& name);
    // Saves under storedName (name); that name becomes the current one. An
    // existing user preset of that name is replaced. False (with the reason
    // in getLastError) when the name cannot be a file, belongs to a factory
    // preset, or writing failed; the file as it was then stays.
    bool savePreset (const juce::String& name);
    // False when a user preset's file could not be removed (a missing file
    // is no error); a factory name is left alone.
    bool deletePreset (const juce::String& name);
    // Removes the user's file of this name, even behind a factory name.
    bool deleteUserPreset (const juce::String& name);
    void stepPreset (int delta);
    void resetToDefaults();

    // True when any parameter with a snapshot entry moved away from it.
    bool isModified() const;

    // The preset the instance is on: its name (empty before the first load),
    // whether it is a factory preset, and whether it is still stored (false
    // once its file was deleted, or when a reopened project names a preset
    // that is no longer there). Copies, safe on any thread.
    struct Current
    {
        juce::String name;
        bool factory = false;
        bool stored = true;
    };
    Current getCurrentPreset() const;
    juce::String getCurrentPresetName() const { return getCurrentPreset().name; }
    // True when the list's row of this name and kind is the current preset,
    // still stored.
    bool isCurrentPreset (const juce::String& name, bool factory) const;

    // What a saved project keeps of the current preset, as properties of its
    // saved root, and the same brought back: the name and kind, with the
    // marker comparing against that preset again. A project without them
    // (saved before they were kept) changes nothing.
    void writeCurrentPreset (juce::NamedValueSet& savedProperties) const;
    void restoreCurrentPreset (const juce::NamedValueSet& savedProperties);
    static inline const juce::Identifier presetNameProperty { "presetName" };
    static inline const juce::Identifier presetKindProperty { "presetKind" };
    int getLoadCount() const noexcept { return loadCount; }
    const std::map<juce::String, float>& getPresetSnapshot() const noexcept { return presetSnapshot; }

    // The file of the user preset the list shows under this name: the
    // list's names are the files' own names, so showing, loading and deleting
    // always mean the same file. An invalid File when the name could not be a
    // file's name (a separator, a control character) or there is no per-user
    // folder.
    juce::File fileForPreset (const juce::String& name) const;

    // The name a preset typed as `name` is saved under: characters that are
    // not allowed in file names removed ("A/B" becomes "AB"), blanks trimmed,
    // shortened to what a file name can hold. Empty when nothing usable is
    // left or this system reserves the name (CON, NUL... on Windows).
    static juce::String storedName (const juce::String& name);
    // True when the user has a preset file of exactly this name.
    bool userPresetExists (const juce::String& name) const;

    enum class Failure
    {
        none,
        unusableName, // nothing of the name can be a file name, or the system reserves it
        factoryName,  // a factory preset has this name
        noFolder,     // there is no per-user folder
        writeFailed,  // the disk is full, write-protected...
        deleteFailed,
        missingFile, // loading: no such file (deleted since the list was shown)
        tooLarge,    // loading: larger than maxPresetFileBytes
        notAPreset   // loading: not a regular file, not plain XML, or damaged
    };
    // Why the last load, save or delete failed (none after a success).
    Failure getLastFailure() const noexcept { return lastFailure; }
    const juce::String& getLastError() const noexcept { return lastError; }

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
    void finishLoad (const juce::String& name, bool factory);
    void takeSnapshot();
    // Reads and checks a user preset's file into a tree of the known shape;
    // false (with the failure set) when it cannot be a preset.
    bool readUserPreset (const juce::String& name, juce::ValueTree& tree);
    // The snapshot a preset leaves: every parameter a preset sets at its
    // default, then the preset's own values (plain, by id); with none, every
    // parameter as it is now.
    void snapshotOf (const std::map<juce::String, float>* presetValues);
    const FactoryPreset* findFactoryPreset (const juce::String& name) const;

    juce::AudioProcessorValueTreeState& state;
    juce::String productName;
    juce::String company;
    juce::String bypassId;
    juce::StringArray keptIds;
    // The bypass and the other parameters presets leave alone.
    bool isKeptOutOfPresets (const juce::String& id) const { return id == bypassId || keptIds.contains (id); }
    stateTree::ExtraChild extraChild;
    bool undoablePresets;
    std::function<void (juce::ValueTree&)> migration;
    std::vector<FactoryPreset> factoryPresets;
    juce::String currentPresetName;
    bool currentIsFactory = false;
    bool currentStored = true;
    int loadCount = 0;
    Failure lastFailure = Failure::none;
    juce::String lastError;
    bool failWith (Failure failure, const juce::String& error);
    std::map<juce::String, float> presetSnapshot;
};
} // namespace zo::core
