/*
 * Loads, saves, deletes and steps through presets, which are either built-in value lists or XML
 * files in a per-user folder. A load resets the parameters to their defaults, applies the preset's
 * values on top and ends in finishLoad, which records the current preset, takes a snapshot and
 * tells the listeners. isModified compares the live parameters with that snapshot, so the snapshot
 * has to be renewed whenever another preset becomes current. Loads, saves and restores hold
 * treeLock, and the methods they call take it again; this works because JUCE's critical section is
 * re-entrant.
 */
#include "core/PresetManager.h"

#include <cstring>

#include "core/DataFolders.h"
#include "core/DiagnosticLog.h"
#include "core/FileSystem.h"
#include "core/StateTree.h"
#include "core/TextBytes.h"
#include "core/TextNumbers.h"
#include "core/XmlCheck.h"

namespace zo::core
{
namespace
{
using stateTree::valueProperty;
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& vts, juce::String product, std::vector<FactoryPreset> factory,
                              juce::String companyName, Options options)
    : state (vts), productName (std::move (product)), company (std::move (companyName)), bypassId (std::move (options.bypassId)),
      keptIds (std::move (options.keptIds)), extraChild (std::move (options.extraChild)), undoablePresets (options.undoable),
      migration (std::move (options.migration)), factoryPresets (std::move (factory))
{
    // Until a preset is loaded, isModified measures against the values the parameters have at
    // construction.
    takeSnapshot();
}

juce::File PresetManager::presetsFolder() const
{
    // An empty folder is passed on as an empty File instead of being extended, because the callers
    // test for exactly that to learn that there is no per-user folder.
    const auto folder = folders::productFolder (company, productName);
    return folder == juce::File() ? juce::File() : folder.getChildFile ("Presets");
}

namespace
{
bool isControl (juce::juce_wchar c)
{
    // The space (0x20) is the first character that passes; 0x7f is DEL, the one control code above
    // the printable ASCII range.
    return c < 0x20 || c == 0x7f;
}

// A name that can only be one file in one folder.
bool isPlainFileName (const juce::String& name)
{
    // A separator or a dot name would let something like "../x" point outside the presets folder.
    if (name.isEmpty() || name == "." || name == ".." || name.containsAnyOf ("/\\"))
        return false;
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (isControl (*p))
            return false;
    return true;
}
} // namespace

// Returns an empty File when the name is refused or there is no folder, so callers must test the
// result before using it. The name is refused rather than repaired here; savePreset runs
// storedName first.
juce::File PresetManager::fileForPreset (const juce::String& name) const
{
    const auto folder = presetsFolder();
    if (! isPlainFileName (name) || folder == juce::File())
        return {};
    return fs::childFile (folder, name + fileExtension);
}

// Turns what the user typed into the name the file gets, or an empty string if nothing usable is
// left. Control and reserved characters are dropped, not replaced: "A/B: Lead " becomes "AB Lead".
// Two different inputs can therefore end up as the same stored name.
juce::String PresetManager::storedName (const juce::String& name)
{
    juce::String kept;
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (! isControl (*p) && juce::CharPointer_ASCII ("\"#@,;:<>*^|?\\/").indexOf (*p) < 0)
            kept += juce::String::charToString (*p);
    kept = kept.trim();

    // The longest name a file system takes is counted in bytes (UTF-16 units
    // on Windows); the extension needs its share.
    const auto room = (int) fs::maxFileNameLength() - (int) std::strlen (fileExtension);
    // Cuts whole characters from the end, so a multi-byte UTF-8 sequence is not split. Trimming
    // after each cut keeps the result from ending in a space when the cut falls between two words.
    while (kept.isNotEmpty() && ((int) kept.getNumBytesAsUTF8() > room || kept.length() > 128))
        kept = kept.dropLastCharacters (1).trimEnd();

    // What the system refuses is the file's whole name ("CON.zopreset" is the
    // console on Windows; "name..zopreset" is fine).
    if (kept.isEmpty() || kept == "." || kept == ".." || fs::isReservedFileName (kept + fileExtension))
        return {};
    return kept;
}

bool PresetManager::userPresetExists (const juce::String& name) const
{
    const auto file = fileForPreset (name);
    return file != juce::File() && file.existsAsFile();
}

// Records why an operation failed and returns false, so that a caller can write "return failWith
// (...)".
bool PresetManager::failWith (Failure failure, const juce::String& error)
{
    lastFailure = failure;
    lastError = error;
    return false;
}

juce::StringArray PresetManager::factoryPresetNames() const
{
    juce::StringArray names;
    for (const auto& preset : factoryPresets)
        names.add (preset.name);
    return names;
}

juce::StringArray PresetManager::userPresetNames() const
{
    juce::StringArray names;
    const auto folder = presetsFolder();
    if (folder == juce::File() || ! folder.isDirectory())
        return names;

    // Our own listing: JUCE's cannot take a name that is not UTF-8.
    const auto extensionLength = (int) std::strlen (fileExtension);
    // Applies the same name test as fileForPreset, so the list offers no name that a load would
    // refuse. A file called just like the extension would give an empty name and is left out too.
    for (const auto& fileName : fs::listRegularFiles (folder, fileExtension))
        if (const auto name = fileName.dropLastCharacters (extensionLength); isPlainFileName (name))
            names.add (name);
    names.sortNatural();
    return names;
}

juce::StringArray PresetManager::allPresetNames() const
{
    auto names = factoryPresetNames();
    names.addArray (userPresetNames());
    return names;
}

// Compares the exact spelling, as loadPreset does; isTakenByFactory is the variant that ignores
// case.
bool PresetManager::isFactoryPreset (const juce::String& name) const
{
    for (const auto& preset : factoryPresets)
        if (preset.name == name)
            return true;
    return false;
}

void PresetManager::applyValue (juce::RangedAudioParameter& parameter, float plainValue)
{
    const float target = parameter.convertTo0to1 (plainValue);
    // Both sides are normalised to 0..1. A parameter already at its target gets no gesture and no
    // host notification, so a load touches just the parameters that really change.
    if (std::abs (parameter.getValue() - target) <= 0.000001f)
        return;
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (target);
    parameter.endChangeGesture();
}

void PresetManager::resetToDefaults()
{
    const juce::ScopedLock lock (*treeLock);
    // getDefaultValue is normalised while applyValue takes a plain value, hence the conversion.
    // Parameters kept out of presets hold their present value through a load.
    for (auto* p : state.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            ranged != nullptr && ! isKeptOutOfPresets (ranged->paramID))
            applyValue (*ranged, ranged->convertFrom0to1 (ranged->getDefaultValue()));
}

void PresetManager::beginPresetTransaction()
{
    if (undoablePresets && state.undoManager != nullptr)
    {
        // This has to come before the new transaction. Otherwise parameter changes made before the
        // load would be flushed inside it, and undoing the preset would take them back as well.
        state.copyState(); // flushes pending parameter values into the tree
        state.undoManager->beginNewTransaction ("preset");
    }
}

// Ignores case, so that with a factory preset "Init" a user preset cannot be saved as "init".
bool PresetManager::isTakenByFactory (const juce::String& name) const
{
    for (const auto& preset : factoryPresets)
        if (preset.name.equalsIgnoreCase (name))
            return true;
    return false;
}

bool PresetManager::loadPreset (const juce::String& name)
{
    const juce::ScopedLock lock (*treeLock);
    // Factory presets are searched first, so a factory preset wins over a user file of the same
    // name. An id in its list that the state does not know is skipped.
    for (const auto& preset : factoryPresets)
    {
        if (preset.name != name)
            continue;
        beginPresetTransaction();
        resetToDefaults();
        for (const auto& [id, value] : preset.values)
            if (auto* p = state.getParameter (id))
                applyValue (*p, value);
        lastFailure = Failure::none;
        lastError.clear();
        finishLoad (name, true);
        return true;
    }
    return loadUserPreset (name);
}

const FactoryPreset* PresetManager::findFactoryPreset (const juce::String& name) const
{
    for (const auto& preset : factoryPresets)
        if (preset.name == name)
            return &preset;
    return nullptr;
}

// Reads and checks a preset file into the given tree without touching any parameter. A failure is
// recorded through failWith; success leaves lastFailure as it was, so the callers clear it
// themselves.
bool PresetManager::readUserPreset (const juce::String& name, juce::ValueTree& tree)
{
    // A preset is a few kilobytes of XML; anything else is refused before
    // JUCE's parser, which can hang on damaged text, ever sees it.
    juce::MemoryBlock bytes;
    switch (fs::readRegularFile (fileForPreset (name), (size_t) maxPresetFileBytes, fs::Oversize::refuse, bytes))
    {
        case fs::ReadResult::ok: break;
        case fs::ReadResult::missing: return failWith (Failure::missingFile, "there is no preset file of this name");
        case fs::ReadResult::tooLarge: return failWith (Failure::tooLarge, "the preset file is larger than a preset can be");
        case fs::ReadResult::notRegular:
        case fs::ReadResult::failed: return failWith (Failure::notAPreset, "the preset file cannot be read");
    }
    // A text editor may have saved it as UTF-16: the check reads what the
    // parser will, the text as UTF-8.
    const auto* data = static_cast<const std::uint8_t*> (bytes.getData());
    // The two byte order marks of UTF-16, little-endian and big-endian. The size test comes first
    // because an empty or one-byte file has no second byte to read.
    const bool utf16 = bytes.getSize() >= 2 && ((data[0] == 0xff && data[1] == 0xfe) || (data[0] == 0xfe && data[1] == 0xff));
    const auto text = textFromBytes (bytes.getData(), bytes.getSize());
    if (! (utf16 ? isPlainXml (text.toRawUTF8(), text.getNumBytesAsUTF8()) : isPlainXml (bytes.getData(), bytes.getSize())))
        return failWith (Failure::notAPreset, "the preset file is not plain XML (damaged, or with a document type)");
    auto xml = juce::parseXML (text);
    tree = xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
    if (! tree.isValid())
        return failWith (Failure::notAPreset, "the preset file is damaged");
    // Migration must run before the filter below: an old parameter id that it renames would
    // otherwise be dropped as unknown.
    if (migration)
        migration (tree);
    // Only the parameters and the extra child of the shape the product
    // writes: a file's other elements would ride along in every save.
    const auto isParameter = [this] (const juce::String& id) { return state.getParameter (id) != nullptr; };
    if (const int dropped = stateTree::keepKnownShape (tree, extraChild, isParameter); dropped > 0)
        DiagnosticLog::instance().log ("preset: %d unknown or damaged parts left out", dropped);
    return true;
}

bool PresetManager::loadUserPreset (const juce::String& name)
{
    const juce::ScopedLock lock (*treeLock);
    // Every check on the file comes before the first parameter is touched.
    juce::ValueTree tree;
    // A refused file leaves the parameters, the current preset and the snapshot as they were; only
    // the recorded failure changes.
    if (! readUserPreset (name, tree))
        return false;

    beginPresetTransaction();
    // Makes the result independent of what was loaded before: a parameter the file does not
    // mention ends at its default, not at the previous preset's value.
    resetToDefaults();
    for (const auto& child : tree)
    {
        const auto id = stateTree::idOf (child);
        if (id.isEmpty() || isKeptOutOfPresets (id) || ! child.hasProperty (valueProperty))
            continue;
        // A value that is no number leaves the parameter at its default.
        if (auto* p = state.getParameter (id))
            if (const auto value = storedFloat (child.getProperty (valueProperty)))
                applyValue (*p, *value);
    }

    // A file without the extra child leaves the live one alone. An existing child is filled in
    // place, so references to that node stay valid; otherwise a copy is added, since a node can
    // have only one parent. No undo manager is passed, so these changes are not recorded as undo
    // steps.
    if (extraChild.type.isValid())
    {
        const auto loaded = tree.getChildWithName (extraChild.type);
        if (loaded.isValid())
        {
            auto live = state.state.getChildWithName (extraChild.type);
            if (live.isValid())
                live.copyPropertiesAndChildrenFrom (loaded, nullptr);
            else
                state.state.appendChild (loaded.createCopy(), nullptr);
        }
    }

    lastFailure = Failure::none;
    lastError.clear();
    finishLoad (name, false);
    return true;
}

// Common end of both kinds of load, called once the values are applied. The snapshot reads the
// live parameters rather than the preset's numbers, so a value that a parameter rounded to its own
// step does not count as a modification.
void PresetManager::finishLoad (const juce::String& name, bool factory)
{
    if (undoablePresets && state.undoManager != nullptr)
        state.copyState(); // records the whole load in the "preset" transaction
    currentPresetName = name;
    currentIsFactory = factory;
    currentStored = true;
    ++loadCount;
    takeSnapshot();
    sendChangeMessage();
}

// Writes the present state as a user preset under the cleaned name. The checks run from name to
// folder to content, and the current preset changes only after the file is written. Whether a user
// preset of that name already exists is not checked here; userPresetExists answers that.
bool PresetManager::savePreset (const juce::String& name)
{
    const juce::ScopedLock lock (*treeLock);
    const auto stored = storedName (name);
    if (stored.isEmpty())
        return failWith (Failure::unusableName, "\"" + name + "\" cannot be used as a file name");
    // In the list it would look like the factory preset, and that is the one
    // its name would load.
    if (isTakenByFactory (stored))
        return failWith (Failure::factoryName, "\"" + stored + "\" is the name of a factory preset");
    const auto file = fileForPreset (stored);
    if (file == juce::File())
        return failWith (Failure::noFolder, "there is no per-user folder");

    // This is a separate copy of the tree, so removing parts from it below leaves the live state
    // intact.
    auto copy = state.copyState();
    stateTree::keepKnownShape (copy, extraChild, [this] (const juce::String& id) { return state.getParameter (id) != nullptr; });
    // Runs backwards because a removal shifts the children after it: with four children, removing
    // index 2 moves only index 3, which has been visited already.
    for (int i = copy.getNumChildren(); --i >= 0;)
        if (isKeptOutOfPresets (stateTree::idOf (copy.getChild (i))))
            copy.removeChild (i, nullptr);

    auto xml = copy.createXml();
    if (xml == nullptr)
        return failWith (Failure::writeFailed, "the state could not be written as XML");
    const auto text = xml->toString();
    // Never a file this build would refuse to read again.
    if ((juce::int64) text.getNumBytesAsUTF8() > maxPresetFileBytes || ! isPlainXml (text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return failWith (Failure::writeFailed, "the preset would be a file no preset reader takes");
    juce::String error;
    if (! fs::replaceFile (file, text.toRawUTF8(), text.getNumBytesAsUTF8(), &error))
    {
        DiagnosticLog::instance().log ("preset: %s not saved: %s", file.getFileName().toRawUTF8(), error.toRawUTF8());
        return failWith (Failure::writeFailed, error);
    }

    lastFailure = Failure::none;
    lastError.clear();
    // The cleaned name becomes current, not the typed one, because it is the name the list shows
    // and a later load needs.
    currentPresetName = stored;
    currentIsFactory = false;
    currentStored = true;
    takeSnapshot();
    sendChangeMessage();
    return true;
}

// A factory name returns true with nothing deleted, and a user file of the same name stays.
// deleteUserPreset reaches such a file directly.
bool PresetManager::deletePreset (const juce::String& name)
{
    return isFactoryPreset (name) || deleteUserPreset (name);
}

bool PresetManager::deleteUserPreset (const juce::String& name)
{
    lastFailure = Failure::none;
    lastError.clear();
    // A name without a file counts as success; only an existing file that cannot be removed is a
    // failure. The result of failWith is not needed here because lastFailure is read below.
    if (const auto file = fileForPreset (name); file != juce::File() && file.existsAsFile() && ! file.deleteFile())
        failWith (Failure::deleteFailed, "cannot delete " + file.getFullPathName());
    // The values stay those of the preset, which is no longer stored: the
    // header says so, and the list marks no row as current.
    const juce::ScopedLock lock (*treeLock);
    if (lastFailure == Failure::none && currentPresetName == name && ! currentIsFactory)
        currentStored = false;
    sendChangeMessage();
    return lastFailure == Failure::none;
}

void PresetManager::stepPreset (int delta)
{
    const juce::ScopedLock lock (*treeLock);
    const auto names = allPresetNames();
    const int count = names.size();
    if (count == 0)
        return;
    const int current = names.indexOf (currentPresetName);
    // Wraps in both directions. With 5 names, index 1 and a step of -9, the inner remainder is -3,
    // and adding 5 gives index 2. The second addition is needed because C++ keeps the sign of a
    // negative dividend. If the current name is not in the list, any step goes to the first one.
    const int target = current < 0 ? 0 : ((count + current + delta) % count + count) % count;
    loadPreset (names[target]);
}

void PresetManager::takeSnapshot()
{
    snapshotOf (nullptr);
}

// Rebuilds the reference for isModified in normalised values. With a null pointer it takes the
// live parameters. Otherwise the map holds plain values by id, and a parameter missing from it
// counts as being at its default, just as a load would leave it.
void PresetManager::snapshotOf (const std::map<juce::String, float>* presetValues)
{
    presetSnapshot.clear();
    // What presets leave alone (the bypass, a monitoring switch) does not make a preset modified.
    for (auto* p : state.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            ranged != nullptr && ! isKeptOutOfPresets (ranged->paramID))
        {
            if (presetValues == nullptr)
                presetSnapshot[ranged->paramID] = ranged->getValue();
            else if (const auto it = presetValues->find (ranged->paramID); it != presetValues->end())
                presetSnapshot[ranged->paramID] = ranged->convertTo0to1 (it->second);
            else
                presetSnapshot[ranged->paramID] = ranged->getDefaultValue();
        }
}

PresetManager::Current PresetManager::getCurrentPreset() const
{
    // The name and both flags are read under one lock, so they describe the same preset.
    const juce::ScopedLock lock (*treeLock);
    return { currentPresetName, currentIsFactory, currentStored };
}

bool PresetManager::isCurrentPreset (const juce::String& name, bool factory) const
{
    const auto current = getCurrentPreset();
    // The kind is compared as well, since a user file may bear the name of a factory preset. After
    // deletion the stored flag is false, and no row matches.
    return current.stored && current.factory == factory && current.name == name;
}

void PresetManager::writeCurrentPreset (juce::NamedValueSet& savedProperties) const
{
    // Without a current preset no property is written, and restoreCurrentPreset then returns
    // early.
    const auto current = getCurrentPreset();
    if (current.name.isEmpty())
        return;
    savedProperties.set (presetNameProperty, current.name);
    savedProperties.set (presetKindProperty, current.factory ? "factory" : "user");
}

// Restores which preset a project was using without changing any parameter. The snapshot is built
// from the preset as it is stored now, so edits saved in the project show up as modifications: on
// a linear 0..10 range, a preset value of 5 gives 0.5, and a project value of 6 gives 0.6.
void PresetManager::restoreCurrentPreset (const juce::NamedValueSet& savedProperties)
{
    const auto* name = savedProperties.getVarPointer (presetNameProperty);
    const auto* kind = savedProperties.getVarPointer (presetKindProperty);
    // Saved before projects kept their preset, or damaged: as it was.
    if (name == nullptr || kind == nullptr || ! name->isString() || ! kind->isString())
        return;
    const auto text = name->toString();
    const bool factory = kind->toString() == "factory";
    // The properties come from saved data, so empty, invalid or overlong names and unknown kinds
    // are refused before any member changes.
    if (text.isEmpty() || ! stateTree::isValidText (text) || text.getNumBytesAsUTF8() > 1024
        || ! (factory || kind->toString() == "user"))
        return;

    const juce::ScopedLock lock (*treeLock);
    currentPresetName = text;
    currentIsFactory = factory;
    // Stays false unless the preset is found below; the name is kept either way, so it can still
    // be shown.
    currentStored = false;
    std::map<juce::String, float> values;
    if (factory)
    {
        if (const auto* preset = findFactoryPreset (text))
        {
            currentStored = true;
            values.insert (preset->values.begin(), preset->values.end());
        }
    }
    else if (juce::ValueTree tree; readUserPreset (text, tree))
    {
        currentStored = true;
        for (const auto& child : tree)
            if (const auto value = storedFloat (child.getProperty (valueProperty)); value && stateTree::idOf (child).isNotEmpty())
                values[stateTree::idOf (child)] = *value;
    }
    // Drops the failure readUserPreset may have recorded: a project whose preset file is gone
    // still restores.
    lastFailure = Failure::none;
    lastError.clear();
    // A preset no longer stored is compared with the values the project brought.
    if (currentStored)
        snapshotOf (&values);
    else
        takeSnapshot();
    sendChangeMessage();
}

// Parameters kept out of presets have no snapshot entry and are passed over. The tolerance applies
// to normalised values, so on a linear range of 0 to 100 a change of up to about 0.01 does not
// count.
bool PresetManager::isModified() const
{
    const juce::ScopedLock lock (*treeLock);
    for (auto* p : state.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (auto it = presetSnapshot.find (ranged->paramID); it != presetSnapshot.end())
                if (std::abs (ranged->getValue() - it->second) > 0.0001f)
                    return true;
    return false;
}
} // namespace zo::core
