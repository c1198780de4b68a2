#include "plugins/zuv/params/Migration.h"

#include "plugins/zuv/params/Params.h"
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

    for (const auto& row : table)
        if (row.olderStatesMean && ! findParameter (tree, row.id).isValid())
            appendParam (tree, row.id, *row.olderStatesMean);

    const auto engine = findParameter (tree, id::engine);
    // Stored values are read with our own number reader: JUCE's overflows an
    // int on a long exponent (found by fuzzing a preset file).
    if (! engine.isValid() || core::storedNumber (engine.getProperty (valueProperty)).value_or (0.0) < 0.5)
        return;

    // A level-engine state from before the level engine had times of its
    // own kept them in the shape engine's.
    struct Carry
    {
        const char* source;
        const ParamSpec& target;
    };
    for (const auto& c : { Carry { id::attack, spec (id::levelAttack) }, Carry { id::release, spec (id::levelRelease) } })
    {
        if (findParameter (tree, c.target.id).isValid())
            continue;
        const auto source = findParameter (tree, c.source);
        if (! source.isValid())
            continue;
        const double lowest = c.target.minimum, highest = c.target.maximum;
        const double value = core::storedNumber (source.getProperty (valueProperty)).value_or (lowest);
        appendParam (tree, c.target.id, juce::jlimit (lowest, highest, value));
    }
}

} // namespace zo::plugins::zuv::params
