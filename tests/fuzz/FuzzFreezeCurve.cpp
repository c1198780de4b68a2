// The frozen cut's text from a saved state: any text reads as 32 values
// within the cut's range, and what is written back reads the same again.
#include "plugins/zuv/FreezeCurveText.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zo::plugins::zuv;
    const auto curve = parseFreezeCurve (zuvfuzz::textOf (data, size));
    for (float v : curve)
        if (! (v >= -132.0f && v <= 0.0f))
            std::abort();

    const auto again = parseFreezeCurve (formatFreezeCurve (curve));
    for (size_t i = 0; i < curve.size(); ++i)
        if (std::abs (again[i] - curve[i]) > 0.0051f) // two decimals, rounded
            std::abort();
    return 0;
}
