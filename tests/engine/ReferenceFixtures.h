#pragma once

// Reference renders kept as files: 24-bit little-endian integers at 2^22 per
// unit (so +-2 fits), a step of -132 dBFS, far below the limits held; and how
// far a render lies from its reference.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zuvtest::reference
{
inline constexpr double fixtureScale = 4194304.0;

// fixtures/<folder>/<slug>.s24
inline std::string fixtureFile (const char* folder, const char* slug)
{
    return std::string (ZUV_ENGINE_FIXTURES) + "/" + folder + "/" + slug + ".s24";
}

inline bool writeFixture (const std::string& path, const std::vector<float>& audio)
{
    std::string bytes;
    bytes.reserve (audio.size() * 3);
    for (float x : audio)
    {
        const auto v = (std::int32_t) std::lround (std::clamp ((double) x, -2.0, 2.0 - 1.0 / fixtureScale) * fixtureScale);
        for (int i = 0; i < 3; ++i)
            bytes.push_back ((char) ((std::uint32_t) v >> (8 * i)));
    }
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (bytes.data(), (std::streamsize) bytes.size());
    return (bool) out;
}

inline std::vector<float> readFixture (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    std::vector<float> audio (bytes.size() / 3);
    for (size_t i = 0; i < audio.size(); ++i)
    {
        // Sign-extended from the third byte.
        const std::uint32_t u = bytes[3 * i] | (bytes[3 * i + 1] << 8) | ((std::uint32_t) bytes[3 * i + 2] << 16);
        const auto v = (std::int32_t) (u << 8) >> 8;
        audio[i] = (float) (v / fixtureScale);
    }
    return audio;
}

inline double dbfs (double x)
{
    return 20.0 * std::log10 (std::max (x, 1.0e-20));
}

// The difference's peak and RMS, in dBFS (same lengths assumed).
struct Difference
{
    double peakDb, rmsDb;
};

inline Difference differenceOf (const std::vector<float>& audio, const std::vector<float>& reference)
{
    double peak = 0.0, energy = 0.0;
    const size_t n = std::min (audio.size(), reference.size());
    for (size_t i = 0; i < n; ++i)
    {
        const double d = (double) audio[i] - (double) reference[i];
        peak = std::max (peak, std::abs (d));
        energy += d * d;
    }
    return { dbfs (peak), dbfs (std::sqrt (energy / (double) std::max<size_t> (n, 1))) };
}
} // namespace zuvtest::reference
