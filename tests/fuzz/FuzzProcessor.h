#pragma once

#include "plugins/zuv/Processor.h"
#include "tests/fuzz/FuzzSupport.h"

namespace zuvfuzz
{
// One ZUV processor for the whole fuzz run, made after JUCE has started and
// never destroyed (see startOnce).
inline zo::plugins::zuv::Processor& sharedProcessor()
{
    static auto* p = [] {
        startOnce();
        return new zo::plugins::zuv::Processor();
    }();
    return *p;
}

// Held for one input: at its end the processor's undo history and the names
// JUCE pools (every property and element name an input brings) are let go.
// Each input then starts from the same state whatever came before, and
// libFuzzer's leak check, which looks for inputs that allocate more than
// they free, sees only what an input itself keeps.
class InputScope
{
public:
    explicit InputScope (zo::plugins::zuv::Processor& p) : processor (p) { }
    ~InputScope()
    {
        processor.getStateManager().getUndoManager().clearUndoHistory();
        juce::StringPool::getGlobalPool().garbageCollect();
    }

private:
    zo::plugins::zuv::Processor& processor;
    JUCE_DECLARE_NON_COPYABLE (InputScope)
};
} // namespace zuvfuzz
