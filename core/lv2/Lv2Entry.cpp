// The LV2 module's entry point, around JUCE's own (which this target compiles
// under another name). It adds what JUCE 7.0.5's LV2 wrapper leaves out:
//
// - Optional sidechain ports the host leaves unconnected. JUCE copies from
//   whatever pointer it was given, so a port never connected (or connected to
//   nothing) is pointed at silence of our own. And since LV2 has no bus
//   layouts, a sidechain the host feeds nothing must be told apart from one
//   that is merely quiet: a port never connected, or connected to nothing, or
//   every sidechain port on one shared buffer of digital silence (what a host
//   hands pins it routed nothing to) counts as unrouted, and the processor
//   then listens to the track itself, exactly as without a sidechain bus.
// - The parameters' values right after instantiation: JUCE tells the host of
//   a value only when it changes, so a host showed every parameter at 0.
//
// Everything else (the handle, the state interface, the UI's instance
// access) is JUCE's own: the host holds JUCE's handle, and our per-instance
// record is found by it.
#undef lv2_descriptor

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include "core/ProcessorBase.h"

extern "C" const LV2_Descriptor* juceLv2Descriptor (uint32_t index);

namespace
{
constexpr size_t maxSidechainPorts = 8;

struct Instance
{
    LV2_Handle handle = nullptr; // JUCE's
    zo::core::ProcessorBase* processor = nullptr;
    uint32_t firstSidechainPort = 0, sidechainPorts = 0;
    std::array<const float*, maxSidechainPorts> connected {}; // what the host gave; null: nothing
    std::vector<float> silence;
};

// Instances by JUCE's handle. Found without a lock on the audio thread; added
// and removed under one, off it (LV2 never runs an instance while it is
// being made or cleaned up).
constexpr size_t maxInstances = 512;
std::array<std::atomic<Instance*>, maxInstances> instances {};
std::mutex instancesLock;

Instance* find (LV2_Handle handle) noexcept
{
    for (auto& slot : instances)
        if (auto* instance = slot.load (std::memory_order_acquire); instance != nullptr && instance->handle == handle)
            return instance;
    return nullptr;
}

const LV2_Descriptor& juceEntry()
{
    return *juceLv2Descriptor (0);
}

// The largest block the host will run, from its options; 0 when it names none.
size_t maxBlockLength (const LV2_Feature* const* features)
{
    const LV2_URID_Map* map = nullptr;
    const LV2_Options_Option* options = nullptr;
    for (auto feature = features; feature != nullptr && *feature != nullptr; ++feature)
    {
        if (std::strcmp ((*feature)->URI, LV2_URID__map) == 0)
            map = static_cast<const LV2_URID_Map*> ((*feature)->data);
        else if (std::strcmp ((*feature)->URI, LV2_OPTIONS__options) == 0)
            options = static_cast<const LV2_Options_Option*> ((*feature)->data);
    }
    if (map == nullptr || options == nullptr)
        return 0;
    const auto key = map->map (map->handle, LV2_BUF_SIZE__maxBlockLength);
    const auto intType = map->map (map->handle, LV2_ATOM__Int);
    const auto longType = map->map (map->handle, LV2_ATOM__Long);
    for (auto* option = options; option->key != 0 || option->value != nullptr; ++option)
    {
        if (option->key != key || option->value == nullptr)
            continue;
        if (option->type == intType && option->size == sizeof (int32_t))
            return (size_t) std::max<int32_t> (0, *static_cast<const int32_t*> (option->value));
        if (option->type == longType && option->size == sizeof (int64_t))
            return (size_t) std::max<int64_t> (0, *static_cast<const int64_t*> (option->value));
    }
    return 0;
}

LV2_Handle instantiate (const LV2_Descriptor* descriptor, double rate, const char* bundle, const LV2_Feature* const* features)
{
    const std::lock_guard<std::mutex> lock (instancesLock);
    zo::core::ProcessorBase* processor = nullptr;
    zo::core::ProcessorBase::constructionWitness = &processor;
    auto* handle = juceEntry().instantiate (descriptor, rate, bundle, features);
    zo::core::ProcessorBase::constructionWitness = nullptr;
    if (handle == nullptr || processor == nullptr)
        return handle;

    auto instance = std::make_unique<Instance>();
    instance->handle = handle;
    instance->processor = processor;
    instance->firstSidechainPort = (uint32_t) processor->getChannelCountOfBus (true, 0);
    instance->sidechainPorts = (uint32_t) std::min<int> (
        processor->getBusCount (true) > 1 ? processor->getChannelCountOfBus (true, 1) : 0, (int) maxSidechainPorts);
    // At least the host's largest block (JUCE reads a whole block from it).
    instance->silence.assign (std::max<size_t> (maxBlockLength (features), 8192), 0.0f);
    // Until the host connects them, the sidechain ports hear silence of our own.
    for (uint32_t i = 0; i < instance->sidechainPorts; ++i)
        juceEntry().connect_port (handle, instance->firstSidechainPort + i, instance->silence.data());

    for (auto& slot : instances)
        if (slot.load (std::memory_order_relaxed) == nullptr)
        {
            slot.store (instance.release(), std::memory_order_release);
            break;
        }
    // The host shows each parameter's real value from the start.
    processor->announceParametersToHost();
    return handle;
}

void connectPort (LV2_Handle handle, uint32_t port, void* data)
{
    auto* instance = find (handle);
    if (instance != nullptr && port >= instance->firstSidechainPort
        && port < instance->firstSidechainPort + instance->sidechainPorts)
    {
        instance->connected[port - instance->firstSidechainPort] = static_cast<const float*> (data);
        if (data == nullptr)
            data = instance->silence.data();
    }
    juceEntry().connect_port (handle, port, data);
}

// True when the host routes nothing to the sidechain (see the top of this file).
bool isUnrouted (const Instance& instance, uint32_t frames) noexcept
{
    if (instance.sidechainPorts == 0)
        return false;
    const float* first = instance.connected[0];
    for (uint32_t i = 0; i < instance.sidechainPorts; ++i)
        if (instance.connected[i] == nullptr)
            return true;
        else if (instance.connected[i] != first)
            return false;
    if (instance.sidechainPorts < 2)
        return false; // one port alone may be a quiet key
    return std::all_of (first, first + frames, [] (float s) { return s == 0.0f; });
}

void run (LV2_Handle handle, uint32_t frames)
{
    if (auto* instance = find (handle))
        instance->processor->setSidechainRouted (
            ! isUnrouted (*instance, std::min<uint32_t> (frames, (uint32_t) instance->silence.size())));
    juceEntry().run (handle, frames);
}

void cleanup (LV2_Handle handle)
{
    {
        const std::lock_guard<std::mutex> lock (instancesLock);
        for (auto& slot : instances)
            if (auto* instance = slot.load (std::memory_order_relaxed); instance != nullptr && instance->handle == handle)
            {
                slot.store (nullptr, std::memory_order_release);
                delete instance;
            }
    }
    juceEntry().cleanup (handle);
}
} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    if (index != 0 || juceLv2Descriptor (0) == nullptr)
        return nullptr;
    static const LV2_Descriptor descriptor {
        juceEntry().URI,           instantiate, connectPort, juceEntry().activate, run, juceEntry().deactivate, cleanup,
        juceEntry().extension_data
    };
    return &descriptor;
}
