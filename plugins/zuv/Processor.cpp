#include "plugins/zuv/Processor.h"

#include "plugins/zuv/Migration.h"
#include "plugins/zuv/Params.h"

namespace zo::plugins::zuv
{
namespace
{
core::ProcessorConfig zuvConfig()
{
    core::ProcessorConfig config;
    config.name = "ZUV";
    config.version = "1.2.1";
    config.stateVersion = 2;
    config.stereoOnly = false;
    config.hasSidechain = true;
    config.wantsMidi = false;
    config.company = "zorvane";
    return config;
}
} // namespace

Processor::Processor()
    : core::ProcessorBase (zuvConfig(), params::createLayout(), params::createFactoryPresets(),
                           params::createExtraParameters())
{
    auto& state = getStateManager();
    auto& presets = getPresetManager();
    state.undoTracking = true;
    presets.undoablePresets = true;
    state.slotKeepIds = { params::id::bypass, params::id::scAudition };
    params::installMigration (state, presets);
    presets.extraChildName = "ZUVFREEZE";
}

Processor::~Processor() = default;

void Processor::prepareDsp (double, int)
{
    setLatencySamples (0);
}

void Processor::processDsp (juce::AudioBuffer<float>&, juce::AudioBuffer<float>&) {}

void Processor::processDsp (juce::AudioBuffer<float>&) {}

juce::AudioProcessorEditor* Processor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
} // namespace zo::plugins::zuv

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new zo::plugins::zuv::Processor();
}
