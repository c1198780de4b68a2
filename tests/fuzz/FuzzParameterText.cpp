// Text a user types into a host's parameter field: the first byte picks the
// parameter, the rest is the text. Any text gives a value within [0, 1], and
// the text shown for that value, typed back in, shows the same again.
#include "plugins/zuv/Processor.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>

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

    const auto shown = parameter->getText (value, 64);
    const float retyped = parameter->getValueForText (shown);
    const auto shownAgain = parameter->getText (retyped, 64);
    if (! (retyped >= 0.0f && retyped <= 1.0f) || shownAgain != shown)
    {
        fprintf (stderr, "%s: \"%s\" -> %f shows as \"%s\" -> %f shows as \"%s\"\n", parameter->getName (64).toRawUTF8(),
                 text.toRawUTF8(), (double) value, shown.toRawUTF8(), (double) retyped, shownAgain.toRawUTF8());
        std::abort();
    }
    return 0;
}
