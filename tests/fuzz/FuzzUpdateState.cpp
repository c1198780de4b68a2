// "update.txt" with any content, read from the product's folder as the
// editor reads it: the defaults or sane values, written back and read again
// to the same state, and a schedule that never fails on odd numbers.
#include "plugins/zuv/update/UpdateState.h"
#include "plugins/zuv/update/Release.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zo::plugins::zuv::update;
    static const auto folder = [] {
        zuvfuzz::startOnce();
        return zuvfuzz::appDataFolder().getChildFile ("update-state");
    }();
    static const auto file = folder.getChildFile (stateFileName);
    zuvfuzz::writeFile (file, data, size);

    const auto state = readState (folder);
    if (state.lastSeen.isNotEmpty() && ! Version::parse (state.lastSeen).valid)
        std::abort();
    if (parseState (formatState (state)) != state)
        std::abort();

    for (juce::int64 now : { (juce::int64) 0, (juce::int64) 1800000000, std::numeric_limits<juce::int64>::max() })
        (void) isCheckDue (state, state.lastCheck, now);
    return 0;
}
