// Text a user types into a host's parameter field: the first byte picks the
// parameter, the rest is the text. Any text gives a value within [0, 1], and
// that value's own text reads back to (nearly) the same value.
#include "plugins/zuv/Processor.h"
#include "tests/fuzz/FuzzSupport.h"

namespace
{
const juce::Array<juce::AudioProcessorParameter*>& parameters()
{
    static auto* p = []
    {
        zuvfuzz::startOnce();
        return new zo::plugins::zuv::Processor();
    }();
    return p->getParameters();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const auto& all = parameters();
    auto* parameter = all[(int) (data[0] % (unsigned) all.size())];
    const auto text = zuvfuzz::textOf (data + 1, size - 1);

    const float value = parameter->getValueForText (text);
    if (! (value >= 0.0f && value <= 1.0f))
        std::abort();

    // A typed value shows as a text that, typed again, lands on a nearby value.
    const auto shown = parameter->getText (value, 64);
    const float retyped = parameter->getValueForText (shown);
    if (! (retyped >= 0.0f && retyped <= 1.0f) || std::abs (retyped - value) > 0.02f)
        std::abort();
    return 0;
}
