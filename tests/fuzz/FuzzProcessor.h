#pragma once

#include "plugins/zuv/Processor.h"
#include "tests/fuzz/FuzzSupport.h"

namespace zuvfuzz
{
// One ZUV processor for the whole fuzz run, made after JUCE has started and
// never destroyed (see startOnce).
inline zo::plugins::zuv::Processor& sharedProcessor()
{
    static auto* p = [] {
        startOnce();
        return new zo::plugins::zuv::Processor();
    }();
    return *p;
}
} // namespace zuvfuzz
