// Text a user types into a host's parameter field: the first byte picks the
// parameter, the rest is the text. Any text gives a value within [0, 1], and
// the text shown for it, typed back in, settles after one round.
#include "plugins/zuv/Processor.h"
#include "tests/fuzz/FuzzProcessor.h"

#include <cstdio>

namespace
{
const juce::Array<juce::AudioProcessorParameter*>& parameters()
{
    return zuvfuzz::sharedProcessor().getParameters();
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

    // Shown texts round (9.99 ms shows as "10.0 ms", which reads back as
    // 10 ms), so the text may change once; after that it must hold still.
    const auto shown = parameter->getText (value, 64);
    const float retyped = parameter->getValueForText (shown);
    const auto shownAgain = parameter->getText (retyped, 64);
    const float retypedAgain = parameter->getValueForText (shownAgain);
    const auto shownThird = parameter->getText (retypedAgain, 64);
    if (! (retyped >= 0.0f && retyped <= 1.0f) || shownThird != shownAgain)
    {
        fprintf (stderr, "%s: \"%s\" -> %f shows as \"%s\", then \"%s\", then \"%s\"\n", parameter->getName (64).toRawUTF8(),
                 text.toRawUTF8(), (double) value, shown.toRawUTF8(), shownAgain.toRawUTF8(), shownThird.toRawUTF8());
        std::abort();
    }
    return 0;
}
