// A user preset file with any content, loaded the way the preset list loads
// it; a load that succeeds leaves every parameter within its range.
#include "plugins/zuv/Processor.h"
#include "tests/fuzz/FuzzSupport.h"

namespace
{
zo::plugins::zuv::Processor& processor()
{
    static auto* p = []
    {
        zuvfuzz::startOnce();
        return new zo::plugins::zuv::Processor();
    }();
    return *p;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto& proc = processor();
    auto& presets = proc.getPresetManager();
    zuvfuzz::writeFile (presets.fileForPreset ("Fuzzed"), data, size);
    presets.loadPreset ("Fuzzed");

    for (auto* parameter : proc.getParameters())
    {
        const float v = parameter->getValue();
        if (! (v >= 0.0f && v <= 1.0f))
            std::abort();
    }
    return 0;
}
