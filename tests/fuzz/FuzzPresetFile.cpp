// A user preset file with any content, loaded the way the preset list loads
// it; a load that succeeds leaves every parameter within its range.
#include "tests/fuzz/FuzzProcessor.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto& proc = zuvfuzz::sharedProcessor();
    const zuvfuzz::InputScope scope (proc);
    auto& presets = proc.getPresetManager();
    static const auto file = presets.fileForPreset ("Fuzzed");
    zuvfuzz::writeFile (file, data, size);
    presets.loadPreset ("Fuzzed");

    for (auto* parameter : proc.getParameters())
    {
        const float v = parameter->getValue();
        if (! (v >= 0.0f && v <= 1.0f))
            std::abort();
    }
    return 0;
}
