/*
 * Fills in parameters that a saved tree lacks, editing the tree in place. The engine choice is
 * settled first, because it decides whether the level times are looked at. Those are then copied
 * one by one from the shared times, each only if it has no entry yet.
 */
#include "plugins/zuv/Migration.h"

#include "plugins/zuv/Params.h"
#include "core/StateTree.h"
#include "core/TextNumbers.h"

namespace zo::plugins::zuv::params
{
namespace
{
using core::stateTree::findParameter;
using core::stateTree::idProperty;
using core::stateTree::valueProperty;

void appendParam (juce::ValueTree& tree, const juce::String& paramId, double value)
{
    juce::ValueTree child (core::stateTree::parameterType);
    child.setProperty (idProperty, paramId, nullptr);
    child.setProperty (valueProperty, value, nullptr);
    tree.appendChild (child, nullptr);
}
} // namespace

void upgradeTree (juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;

    if (! findParameter (tree, id::engine).isValid())
        appendParam (tree, id::engine, 0.0);

    // Looked up again to include an entry appended just above; its 0.0 is below 0.5, so such a
    // tree leaves here without level times.
    const auto engine = findParameter (tree, id::engine);
    // Stored values are read with our own number reader: JUCE's overflows an
    // int on a long exponent (found by fuzzing a preset file).
    if (! engine.isValid() || core::storedNumber (engine.getProperty (valueProperty)).value_or (0.0) < 0.5)
        return;

    // The limits equal the ranges of the level parameters in createExtraParameters and must change
    // with them.
    struct Carry
    {
        const char* source;
        const char* target;
        double lowest, highest;
    };
    for (const auto& c :
         { Carry { id::attack, id::levelAttack, 0.01, 100.0 }, Carry { id::release, id::levelRelease, 1.0, 700.0 } })
    {
        if (findParameter (tree, c.target).isValid())
            continue;
        const auto source = findParameter (tree, c.source);
        if (! source.isValid())
            continue;
        // A shared release of 2000 ms becomes 700 ms; an unreadable one becomes 1 ms.
        const double value = core::storedNumber (source.getProperty (valueProperty)).value_or (c.lowest);
        appendParam (tree, c.target, juce::jlimit (c.lowest, c.highest, value));
    }
}

} // namespace zo::plugins::zuv::params
