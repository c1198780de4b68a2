// What a host hands back to setStateInformation: any bytes at all. The state
// is read, written out again and read back, then a few blocks are played so
// a restored frozen cut or odd parameters reach the engine.
#include "plugins/zuv/Processor.h"
#include "tests/fuzz/FuzzProcessor.h"
#include "tests/support/ZuvRig.h"

namespace
{
zo::plugins::zuv::Processor& processor()
{
    static auto* p = [] {
        zuvfuzz::startOnce();
        auto* proc = new zo::plugins::zuv::Processor();
        zuvtest::connectSidechain (*proc);
        proc->prepareToPlay (48000.0, 64);
        return proc;
    }();
    return *p;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto& proc = processor();
    const zuvfuzz::InputScope scope (proc);
    proc.setStateInformation (data, (int) size);

    juce::MemoryBlock saved;
    proc.getStateInformation (saved);
    proc.setStateInformation (saved.getData(), (int) saved.getSize());

    juce::AudioBuffer<float> buffer (4, 64);
    juce::MidiBuffer midi;
    for (int block = 0; block < 3; ++block)
    {
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < 64; ++i)
                buffer.setSample (c, i, 0.25f * std::sin (0.07f * (float) (i + 64 * block) * (float) (c + 1)));
        proc.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 64; ++i)
                if (! std::isfinite (buffer.getSample (c, i)))
                    std::abort();
    }
    return 0;
}
