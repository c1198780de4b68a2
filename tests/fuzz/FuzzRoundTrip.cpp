// Whatever loads saves as something that loads again, to the same
// parameters: a preset file with any content (first byte even) or a host's
// state (first byte odd). The preset saved from it, and the host's copy of
// the state after it, must both load back to every value.
#include "tests/fuzz/FuzzProcessor.h"

#include <cmath>
#include <map>

namespace
{
std::map<juce::String, float> valuesOf (juce::AudioProcessor& processor)
{
    std::map<juce::String, float> values;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->paramID] = ranged->getValue();
    return values;
}

void expectSame (const std::map<juce::String, float>& a, const std::map<juce::String, float>& b)
{
    for (const auto& [id, value] : a)
        if (std::abs (value - b.at (id)) > 1.0e-5f)
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    auto& proc = zuvfuzz::sharedProcessor();
    const zuvfuzz::InputScope scope (proc);
    auto& presets = proc.getPresetManager();
    const bool asPreset = (data[0] & 1) == 0;
    if (asPreset)
    {
        static const auto file = presets.fileForPreset ("In");
        zuvfuzz::writeFile (file, data + 1, size - 1);
        if (! presets.loadPreset ("In"))
            return 0;
    }
    else
        proc.setStateInformation (data + 1, (int) (size - 1));
    const auto loaded = valuesOf (proc);

    // The preset a user saves next.
    if (! presets.savePreset ("Out") || ! presets.loadPreset ("Out"))
        std::abort();
    const auto fromPreset = valuesOf (proc);
    for (auto& [id, value] : fromPreset)
        if (id != "bypass" && id != "delta") // presets leave these as they are
            expectSame ({ { id, loaded.at (id) } }, { { id, value } });

    // The host's copy, read back into the same instance, twice the same.
    juce::MemoryBlock first, second;
    proc.getStateInformation (first);
    proc.setStateInformation (first.getData(), (int) first.getSize());
    expectSame (fromPreset, valuesOf (proc));
    proc.getStateInformation (second);
    if (first != second)
        std::abort();
    return 0;
}
