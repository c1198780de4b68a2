#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/StateShape.h"

namespace zo::core
{
// Owns the parameter state of one processor: the value-tree state, the undo
// history, the editor's window scale and the two comparison slots. Turns the
// state into the bytes the host stores and back.
class StateManager
{
public:
    static constexpr int undoMaxUnits = 30720;
    static constexpr int undoMinTransactions = 30;

    struct Options
    {
        bool undoTracking = false;                        // parameter changes become undo steps
        juce::StringArray slotKeepIds;                    // parameters an A/B switch leaves as they are
        std::function<void (juce::ValueTree&)> migration; // brings a loaded older tree up to date
        stateTree::ExtraChild extraChild;                 // the one child kept besides the parameters
    };

    StateManager (juce::AudioProcessor& processor, int stateVersion, juce::AudioProcessorValueTreeState::ParameterLayout layout,
                  Options options);
    virtual ~StateManager();

    // The parameter with this id, or a shared "missing" sentinel (value 0,
    // changes go nowhere). Never null.
    juce::RangedAudioParameter& getParameter (const juce::String& id);
    bool hasParameter (const juce::String& id) const;

    void beginUndoStep();
    void syncParameters();
    void startNewTransaction();
    // Undo or redo one step (pending parameter values recorded first);
    // false when there was nothing to undo or redo.
    bool undo();
    bool redo();
    // Sets a parameter for a reason of the plug-in's own (not a user's edit):
    // the host hears it as one gesture, the undo history does not record it.
    void setWithoutUndo (const juce::String& id, float plainValue);

    // The saved form carries extras (what others keep in the project, such
    // as the current preset) as properties of its root beside the state
    // version and the editor scale; loading hands them back. False when the
    // bytes were no state (nothing changed then).
    void saveState (juce::MemoryBlock& destination, const juce::NamedValueSet& extras = {});
    bool loadState (const void* data, int sizeInBytes, juce::NamedValueSet* extras = nullptr);

    void storeSlot (int index);
    int toggleSlot();

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return state; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

    // What an editor keeps while the instance lives, between one window and
    // the next (a panel left open, say): never saved with the project.
    // Message thread only.
    juce::NamedValueSet& editorSession() noexcept { return editorSessionValues; }

    float getEditorScale() const noexcept { return editorScale.load(); }
    void setEditorScale (float scale) noexcept { editorScale.store (scale); }

    int getActiveSlot() const noexcept { return activeSlot; }
    const juce::ValueTree& getSlot (int index) const { return slots[(size_t) juce::jlimit (0, 1, index)]; }

    int getStateVersion() const noexcept { return stateVersion; }

    // Serialises everything that touches the state tree or the undo history:
    // the host's state calls, made on whatever thread the host likes, and the
    // timers, presets and editor on the message thread. Never taken on the
    // audio thread.
    juce::CriticalSection& getLock() noexcept { return treeLock; }

protected:
    // Version-dependent upgrades of a loaded tree whose stored version is
    // older than the current one. Nothing to do by default.
    virtual void upgradeState (juce::ValueTree& tree, int storedVersion);

private:
    void flushParameters();

    int stateVersion;
    bool undoTracking;
    juce::StringArray slotKeepIds;
    std::function<void (juce::ValueTree&)> migration;
    stateTree::ExtraChild extraChild;
    juce::CriticalSection treeLock;
    juce::UndoManager undoManager { undoMaxUnits, undoMinTransactions };
    juce::AudioProcessorValueTreeState state;
    std::atomic<float> editorScale { 1.0f };
    juce::NamedValueSet editorSessionValues;
    std::unique_ptr<juce::AudioParameterFloat> missingParameter;
    std::array<juce::ValueTree, 2> slots;
    int activeSlot = 0;
};
} // namespace zo::core
