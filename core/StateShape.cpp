#include "core/StateShape.h"

#include "core/StateTree.h"
#include "core/TextBytes.h"

#include <set>

namespace zo::core::stateTree
{
bool isValidText (const juce::String& text)
{
    return isStrictUtf8 (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

namespace
{
bool isUsableText (const juce::var& value, int maxBytes)
{
    return value.isString() && isValidText (value.toString()) && (int) value.toString().getNumBytesAsUTF8() <= maxBytes;
}

// Removes every property but the listed ones; a listed one must pass `keep`.
template <typename Keep>
int keepProperties (juce::ValueTree& node, const juce::Array<juce::Identifier>& known, Keep&& keep)
{
    int dropped = 0;
    for (int i = node.getNumProperties(); --i >= 0;)
    {
        const auto name = node.getPropertyName (i);
        if (! known.contains (name) || ! isValidText (name.toString()) || ! keep (name, node.getProperty (name)))
        {
            node.removeProperty (name, nullptr);
            ++dropped;
        }
    }
    return dropped;
}
} // namespace

int keepKnownShape (juce::ValueTree& tree, const ExtraChild& extra, const std::function<bool (const juce::String&)>& isParameter)
{
    if (! tree.isValid())
        return 0;

    juce::Array<juce::Identifier> extraProperties;
    for (const auto& name : extra.textProperties)
        extraProperties.add (name);
    const auto keepParameterProperty = [] (const juce::Identifier& name, const juce::var& value) {
        return name == idProperty || ! value.isString() || isValidText (value.toString());
    };
    const auto keepExtraProperty = [&extra] (const juce::Identifier&, const juce::var& value) {
        return isUsableText (value, extra.maxTextBytes);
    };

    // A new tree of the kept children: removing one by one from a tree with
    // a hundred thousand children would take minutes.
    juce::ValueTree kept (tree.getType());
    int dropped = tree.getNumProperties();
    bool extraSeen = false;
    std::set<juce::String> parametersSeen;
    for (const auto& child : tree)
    {
        // One child per parameter the product has: the first, which JUCE's
        // value-tree state reads.
        const bool parameter = child.hasType (parameterType) && isUsableText (child.getProperty (idProperty), 256)
            && isParameter (idOf (child)) && parametersSeen.insert (idOf (child)).second;
        // The first extra child is the one the product reads; a duplicate goes.
        const bool extraChild = ! parameter && extra.type.isValid() && child.hasType (extra.type) && ! extraSeen;
        if (! parameter && ! extraChild)
        {
            ++dropped;
            continue;
        }
        juce::ValueTree copy (child.getType());
        copy.copyPropertiesFrom (child, nullptr);
        dropped += child.getNumChildren();
        if (parameter)
            dropped += keepProperties (copy, { idProperty, valueProperty }, keepParameterProperty);
        else
        {
            extraSeen = true;
            dropped += keepProperties (copy, extraProperties, keepExtraProperty);
        }
        kept.appendChild (copy, nullptr);
    }
    tree = kept;
    return dropped;
}
} // namespace zo::core::stateTree
