#include "core/SafeValueTreeReader.h"

#include <cstdint>
#include <cstring>

#include "core/TextBytes.h"

namespace zo::core
{
namespace
{
class Walker
{
public:
    // Walks a copy of the bytes, mending invalid texts in it as it goes.
    Walker (std::uint8_t* d, std::size_t n) : data (d), size (n) { }

    bool tree (int depth)
    {
        if (depth > maxDepth)
            return false;
        std::size_t typeLength = 0;
        if (! string (typeLength) || typeLength == 0)
            return false;

        std::int64_t numProps = 0;
        // A property takes at least three bytes (a one-letter name, its NUL and an empty value),
        // so a count above the bytes left cannot be true and is refused before the loop starts.
        if (! compressedInt (numProps) || numProps < 0 || numProps > (std::int64_t) remaining())
            return false;
        for (std::int64_t i = 0; i < numProps; ++i)
        {
            std::size_t nameLength = 0;
            // Values count their nesting from zero again, so arrays inside a property have their
            // own limit, apart from the tree's depth.
            if (! string (nameLength) || nameLength == 0 || ! var (0))
                return false;
        }

        std::int64_t numChildren = 0;
        if (! compressedInt (numChildren) || numChildren < 0 || numChildren > (std::int64_t) remaining())
            return false;
        for (std::int64_t i = 0; i < numChildren; ++i)
            if (! tree (depth + 1))
                return false;
        return true;
    }

private:
    static constexpr int maxDepth = 64;
    static constexpr std::uint8_t binaryMarker = 8;

    std::size_t remaining() const { return size - pos; }

    bool skip (std::size_t n)
    {
        // Compared with what is left rather than as pos + n, which could wrap round for a huge n.
        if (n > remaining())
            return false;
        pos += n;
        return true;
    }

    bool string (std::size_t& length)
    {
        const void* end = std::memchr (data + pos, 0, remaining());
        if (end == nullptr)
            return false;
        length = (std::size_t) ((const std::uint8_t*) end - (data + pos));
        // JUCE's string functions trust their text to be UTF-8; its own test
        // lets over-long forms through, so the check is the strict one.
        if (! isStrictUtf8 (data + pos, length))
            std::memset (data + pos, '?', length);
        pos += length + 1;
        return true;
    }

    // The first byte holds the number of bytes that follow in its low seven bits and the sign in
    // its top bit; the magnitude comes lowest byte first. So 02 00 01 is 256, 81 05 is -5 and a
    // lone 00 is 0.
    bool compressedInt (std::int64_t& value)
    {
        if (remaining() < 1)
            return false;
        const std::uint8_t sizeByte = data[pos++];
        const int numBytes = sizeByte & 0x7f;
        if (numBytes > 4 || (std::size_t) numBytes > remaining())
            return false;
        std::uint32_t v = 0;
        for (int i = 0; i < numBytes; ++i)
            v |= (std::uint32_t) data[pos + (std::size_t) i] << (8 * i);
        pos += (std::size_t) numBytes;
        // Four bytes ff come out as -1 through the 32-bit cast, which the callers' tests for
        // negative counts refuse. Widening before the negation keeps the smallest 32-bit value
        // from overflowing.
        value = (sizeByte & 0x80) ? -(std::int64_t) (std::int32_t) v : (std::int64_t) (std::int32_t) v;
        return true;
    }

    bool var (int depth)
    {
        if (depth > maxDepth)
            return false;
        std::int64_t numBytes = 0;
        if (! compressedInt (numBytes) || numBytes < 0)
            return false;
        if (numBytes == 0)
            return true; // an empty var
        if (remaining() < 1)
            return false;
        const std::uint8_t marker = data[pos++];
        switch (marker)
        {
            case 1: return skip (4); // int
            case 2:
            case 3:
                return true; // bools
            // An undefined value falls to JUCE's default case, which skips
            // the rest of its bytes; so must this walk, or the two part ways.
            case 4:
            case 6: return skip (8); // double, int64
            case 7:                  // array
            {
                std::int64_t count = 0;
                if (! compressedInt (count) || count < 0 || count > (std::int64_t) remaining())
                    return false;
                for (std::int64_t i = 0; i < count; ++i)
                    if (! var (depth + 1))
                        return false;
                return true;
            }
            case 5: // string, up to its terminating NUL
                if ((std::size_t) (numBytes - 1) > remaining())
                    return false;
                if (! isStrictUtf8 (data + pos, (std::size_t) (numBytes - 1)))
                    data[pos - 1] = binaryMarker; // the same bytes, read as data
                return skip ((std::size_t) (numBytes - 1));
            default: return skip ((std::size_t) (numBytes - 1)); // binary, undefined, unknown
        }
    }

    std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};
} // namespace

juce::ValueTree readValueTreeSafely (const void* data, std::size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return {};
    juce::MemoryBlock copy (data, numBytes);
    if (! Walker (static_cast<std::uint8_t*> (copy.getData()), numBytes).tree (0))
        return {};
    return juce::ValueTree::readFromData (copy.getData(), numBytes);
}
} // namespace zo::core
