#include "core/StateManager.h"

#include "core/DiagnosticLog.h"
#include "core/SafeValueTreeReader.h"
#include "core/StateTree.h"
#include "core/TextNumbers.h"

namespace zo::core
{
namespace
{
using stateTree::idProperty;
using stateTree::valueProperty;
const juce::Identifier stateVersionProperty ("stateVersion");
const juce::Identifier editorScaleProperty ("editorScale");

// Every parameter value becomes a float the value-tree state can take as it
// is: a value that is no number (or not finite) counts as missing, so the
// parameter takes its default; a huge one is clamped (JUCE converts values
// with a plain cast, undefined for a double beyond the float range).
void keepOnlyNumericValues (juce::ValueTree& tree)
{
    for (auto child : tree)
    {
        if (! child.hasType (stateTree::parameterType) || ! child.hasProperty (valueProperty))
            continue;
        if (const auto value = storedFloat (child.getProperty (valueProperty)))
            child.setProperty (valueProperty, (double) *value, nullptr);
        else
            child.removeProperty (valueProperty, nullptr);
    }
}

} // namespace

StateManager::StateManager (juce::AudioProcessor& processor, int version,
                            juce::AudioProcessorValueTreeState::ParameterLayout layout, Options options)
    : stateVersion (version), undoTracking (options.undoTracking), slotKeepIds (std::move (options.slotKeepIds)),
      migration (std::move (options.migration)), extraChild (std::move (options.extraChild)),
      state (processor, &undoManager, stateTree::rootType, std::move (layout))
{
}

StateManager::~StateManager() = default;

juce::RangedAudioParameter& StateManager::getParameter (const juce::String& id)
{
    if (auto* p = state.getParameter (id))
        return *p;

    if (missingParameter == nullptr)
        missingParameter = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "__missing__", 1 }, "Missing",
                                                                        juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f);
    return *missingParameter;
}

bool StateManager::hasParameter (const juce::String& id) const
{
    return state.getParameter (id) != nullptr;
}

// The value-tree state only exposes its flush through copyState().
void StateManager::flushParameters()
{
    state.copyState();
}

void StateManager::beginUndoStep()
{
    const juce::ScopedLock lock (treeLock);
    if (! undoTracking)
        return;
    flushParameters();
    undoManager.beginNewTransaction();
}

void StateManager::syncParameters()
{
    const juce::ScopedLock lock (treeLock);
    if (undoTracking)
        flushParameters();
}

void StateManager::startNewTransaction()
{
    const juce::ScopedLock lock (treeLock);
    undoManager.beginNewTransaction();
}

void StateManager::saveState (juce::MemoryBlock& destination, const juce::NamedValueSet& extras)
{
    const juce::ScopedLock lock (treeLock);
    auto copy = state.copyState();
    for (const auto& extra : extras)
        copy.setProperty (extra.name, extra.value, nullptr);
    copy.setProperty (stateVersionProperty, stateVersion, nullptr);
    copy.setProperty (editorScaleProperty, (double) editorScale.load(), nullptr);

    destination.reset();
    juce::MemoryOutputStream out (destination, false);
    copy.writeToStream (out);
}

bool StateManager::loadState (const void* data, int sizeInBytes, juce::NamedValueSet* extras)
{
    if (data == nullptr || sizeInBytes <= 0)
        return false;
    const juce::ScopedLock lock (treeLock);

    auto tree = readValueTreeSafely (data, (size_t) sizeInBytes);
    if (! tree.isValid() || tree.getType() != state.state.getType())
        return false;

    // A version that is not a number counts as missing (the first one).
    const int stored = storedInt (tree.getProperty (stateVersionProperty)).value_or (1);
    if (stored < stateVersion)
        upgradeState (tree, stored);

    if (migration)
        migration (tree);
    keepOnlyNumericValues (tree);
    const auto scaleValue = tree.getProperty (editorScaleProperty);
    // The live tree never carries the two saved-only properties.
    tree.removeProperty (stateVersionProperty, nullptr);
    tree.removeProperty (editorScaleProperty, nullptr);
    // The extras are the root's other properties: theirs to read, never live.
    if (extras != nullptr)
    {
        for (int i = 0; i < tree.getNumProperties(); ++i)
            extras->set (tree.getPropertyName (i), tree.getProperty (tree.getPropertyName (i)));
    }
    while (tree.getNumProperties() > 0)
        tree.removeProperty (tree.getPropertyName (0), nullptr);
    // Only what the product writes goes live: a host's copy of a damaged
    // state keeps every parameter and loses only the parts that are bad.
    const auto isParameter = [this] (const juce::String& id) { return state.getParameter (id) != nullptr; };
    if (const int dropped = stateTree::keepKnownShape (tree, extraChild, isParameter); dropped > 0)
        DiagnosticLog::instance().log ("state: %d unknown or damaged parts left out", dropped);

    // A scale that is not a positive number (corrupt data) counts as missing.
    const float scale = storedFloat (scaleValue).value_or (1.0f);
    editorScale.store (scale > 0.0f ? scale : 1.0f);
    state.replaceState (tree);
    return true;
}

bool StateManager::undo()
{
    const juce::ScopedLock lock (treeLock);
    flushParameters();
    return undoManager.undo();
}

bool StateManager::redo()
{
    const juce::ScopedLock lock (treeLock);
    flushParameters();
    return undoManager.redo();
}

void StateManager::setWithoutUndo (const juce::String& id, float plainValue)
{
    auto* parameter = state.getParameter (id);
    if (parameter == nullptr)
        return;
    parameter->beginChangeGesture();
    {
        const juce::ScopedLock lock (treeLock);
        flushParameters();
        // The value-tree state hands a tree change on to its parameter (and so
        // to the host) without recording it when no undo manager is given.
        if (auto node = stateTree::findParameter (state.state, id); node.isValid())
            node.setProperty (valueProperty, plainValue, nullptr);
    }
    parameter->endChangeGesture();
}

void StateManager::upgradeState (juce::ValueTree&, int) { }

void StateManager::storeSlot (int index)
{
    const juce::ScopedLock lock (treeLock);
    slots[(size_t) juce::jlimit (0, 1, index)] = state.copyState();
}

int StateManager::toggleSlot()
{
    const juce::ScopedLock lock (treeLock);
    const int current = activeSlot;
    const int other = 1 - current;

    storeSlot (current);

    auto& target = slots[(size_t) other];
    if (target.isValid())
    {
        for (const auto& id : slotKeepIds)
        {
            const auto from = stateTree::findParameter (slots[(size_t) current], id);
            auto to = stateTree::findParameter (target, id);
            if (from.isValid() && to.isValid())
                to.setProperty (valueProperty, from.getProperty (valueProperty), nullptr);
        }
        state.replaceState (target.createCopy());
    }

    activeSlot = other;
    return other;
}
} // namespace zo::core
