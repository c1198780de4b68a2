#include "core/PresetManager.h"

#include "core/DataFolders.h"
#include "core/StateTree.h"
#include "core/TextBytes.h"
#include "core/TextNumbers.h"
#include "core/XmlCheck.h"

namespace zo::core
{
namespace
{
using stateTree::idProperty;
using stateTree::valueProperty;
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& vts, juce::String product,
                              std::vector<FactoryPreset> factory, juce::String companyName, Options options)
    : state (vts), productName (std::move (product)), company (std::move (companyName)),
      bypassId (std::move (options.bypassId)), extraChildName (options.extraChildName),
      undoablePresets (options.undoable), migration (std::move (options.migration)),
      factoryPresets (std::move (factory))
{
    takeSnapshot();
}

juce::File PresetManager::presetsFolder() const
{
    const auto folder = folders::productFolder (company, productName);
    return folder == juce::File() ? juce::File() : folder.getChildFile ("Presets");
}

juce::File PresetManager::fileForPreset (const juce::String& name) const
{
    const auto legal = juce::File::createLegalFileName (name);
    const auto folder = presetsFolder();
    if (legal.isEmpty() || folder == juce::File())
        return {};
    return folder.getChildFile (legal + fileExtension);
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

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + fileExtension))
        names.add (file.getFileNameWithoutExtension());
    names.sortNatural();
    return names;
}

juce::StringArray PresetManager::allPresetNames() const
{
    auto names = factoryPresetNames();
    names.addArray (userPresetNames());
    return names;
}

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
    if (std::abs (parameter.getValue() - target) <= 0.000001f)
        return;
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (target);
    parameter.endChangeGesture();
}

void PresetManager::resetToDefaults()
{
    const juce::ScopedLock lock (*treeLock);
    for (auto* p : state.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->paramID != bypassId)
            applyValue (*ranged, ranged->convertFrom0to1 (ranged->getDefaultValue()));
}

void PresetManager::beginPresetTransaction()
{
    if (undoablePresets && state.undoManager != nullptr)
    {
        state.copyState(); // flushes pending parameter values into the tree
        state.undoManager->beginNewTransaction ("preset");
    }
}

bool PresetManager::loadPreset (const juce::String& name)
{
    const juce::ScopedLock lock (*treeLock);
    for (const auto& preset : factoryPresets)
    {
        if (preset.name != name)
            continue;
        beginPresetTransaction();
        resetToDefaults();
        for (const auto& [id, value] : preset.values)
            if (auto* p = state.getParameter (id))
                applyValue (*p, value);
        finishLoad (name);
        return true;
    }

    // Every check on the file comes before the first parameter is touched.
    // A preset is a few kilobytes of XML; anything else is refused before
    // JUCE's parser, which can hang on damaged text, ever sees it.
    const auto file = fileForPreset (name);
    if (file == juce::File() || ! file.existsAsFile() || file.getSize() > maxPresetFileBytes)
        return false;
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes) || ! isPlainXml (bytes.getData(), bytes.getSize()))
        return false;
    auto xml = juce::parseXML (textFromBytes (bytes.getData(), bytes.getSize()));
    if (xml == nullptr)
        return false;
    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return false;
    if (migration)
        migration (tree);

    beginPresetTransaction();
    resetToDefaults();
    for (const auto& child : tree)
    {
        const auto id = child.getProperty (idProperty).toString();
        if (id.isEmpty() || id == bypassId || ! child.hasProperty (valueProperty))
            continue;
        // A value that is no number leaves the parameter at its default.
        if (auto* p = state.getParameter (id))
            if (const auto value = storedFloat (child.getProperty (valueProperty)))
                applyValue (*p, *value);
    }

    if (extraChildName.isValid())
    {
        const auto loaded = tree.getChildWithName (extraChildName);
        if (loaded.isValid())
        {
            auto live = state.state.getChildWithName (extraChildName);
            if (live.isValid())
                live.copyPropertiesAndChildrenFrom (loaded, nullptr);
            else
                state.state.appendChild (loaded.createCopy(), nullptr);
        }
    }

    finishLoad (name);
    return true;
}

void PresetManager::finishLoad (const juce::String& name)
{
    if (undoablePresets && state.undoManager != nullptr)
        state.copyState(); // records the whole load in the "preset" transaction
    currentPresetName = name;
    ++loadCount;
    takeSnapshot();
    sendChangeMessage();
}

bool PresetManager::savePreset (const juce::String& name)
{
    const juce::ScopedLock lock (*treeLock);
    const auto file = fileForPreset (name);
    if (file == juce::File() || ! file.getParentDirectory().createDirectory())
        return false;

    auto copy = state.copyState();
    for (int i = copy.getNumChildren(); --i >= 0;)
        if (copy.getChild (i).getProperty (idProperty).toString() == bypassId)
            copy.removeChild (i, nullptr);

    auto xml = copy.createXml();
    if (xml == nullptr || ! xml->writeTo (file))
        return false;

    currentPresetName = name;
    takeSnapshot();
    sendChangeMessage();
    return true;
}

void PresetManager::deletePreset (const juce::String& name)
{
    if (isFactoryPreset (name))
        return;
    if (const auto file = fileForPreset (name); file != juce::File())
        file.deleteFile();
    if (currentPresetName == name)
        currentPresetName.clear();
    sendChangeMessage();
}

void PresetManager::stepPreset (int delta)
{
    const juce::ScopedLock lock (*treeLock);
    const auto names = allPresetNames();
    const int count = names.size();
    if (count == 0)
        return;
    const int current = names.indexOf (currentPresetName);
    const int target = current < 0 ? 0 : ((count + current + delta) % count + count) % count;
    loadPreset (names[target]);
}

void PresetManager::takeSnapshot()
{
    presetSnapshot.clear();
    for (auto* p : state.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            presetSnapshot[ranged->paramID] = ranged->getValue();
}

bool PresetManager::isModified() const
{
    for (auto* p : state.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (auto it = presetSnapshot.find (ranged->paramID); it != presetSnapshot.end())
                if (std::abs (ranged->getValue() - it->second) > 0.0001f)
                    return true;
    return false;
}
} // namespace zo::core
