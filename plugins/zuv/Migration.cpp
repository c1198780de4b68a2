#include "plugins/zuv/Migration.h"

#include "plugins/zuv/Params.h"

namespace zo::plugins::zuv::params
{
namespace
{
const juce::Identifier paramType ("PARAM");
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

juce::ValueTree findParam (const juce::ValueTree& tree, const juce::String& paramId)
{
    for (const auto& child : tree)
        if (child.getProperty (idProperty).toString() == paramId)
            return child;
    return {};
}

void appendParam (juce::ValueTree& tree, const juce::String& paramId, double value)
{
    juce::ValueTree child (paramType);
    child.setProperty (idProperty, paramId, nullptr);
    child.setProperty (valueProperty, value, nullptr);
    tree.appendChild (child, nullptr);
}
} // namespace

void upgradeTree (juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;

    if (! findParam (tree, id::engine).isValid())
        appendParam (tree, id::engine, 0.0);

    const auto engine = findParam (tree, id::engine);
    if (! engine.isValid() || (double) engine.getProperty (valueProperty, 0.0) < 0.5)
        return;

    struct Carry { const char* source; const char* target; double lowest, highest; };
    for (const auto& c : { Carry { id::attack, id::levelAttack, 0.01, 100.0 },
                           Carry { id::release, id::levelRelease, 1.0, 700.0 } })
    {
        if (findParam (tree, c.target).isValid())
            continue;
        const auto source = findParam (tree, c.source);
        if (! source.isValid())
            continue;
        const double value = (double) source.getProperty (valueProperty, c.lowest);
        appendParam (tree, c.target, juce::jlimit (c.lowest, c.highest, std::isfinite (value) ? value : c.lowest));
    }
}

void installMigration (core::StateManager& stateManager, core::PresetManager& presetManager)
{
    stateManager.migration = upgradeTree;
    presetManager.migration = upgradeTree;
}
} // namespace zo::plugins::zuv::params
