#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "plugins/zuv/engine/Engine.h"
#include "plugins/zuv/engine/EngineDefaults.h"

// Every ZUV parameter, described once. The host's layout, the processor's
// value pointers, what presets and A/B leave alone and the migration of older
// states are all read from this table; the engine's times and smoothing
// start where the engine's own defaults say.
namespace zo::plugins::zuv::params
{
// Parameter identifiers, as stored in states and presets.
namespace id
{
inline constexpr const char* amount = "amount";
inline constexpr const char* lowCut = "lowCut";
inline constexpr const char* highCut = "highCut";
inline constexpr const char* freeze = "freeze";
inline constexpr const char* attack = "attack";
inline constexpr const char* release = "release";
inline constexpr const char* mode = "mode";
inline constexpr const char* pan = "pan";
inline constexpr const char* scAudition = "scAudition";
inline constexpr const char* smooth = "smooth";
inline constexpr const char* bypass = "bypass";
inline constexpr const char* engine = "engine";
inline constexpr const char* levelAttack = "levelAttack";
inline constexpr const char* levelRelease = "levelRelease";
inline constexpr const char* delta = "delta";
inline constexpr const char* focusAttack = "focusAttack";
inline constexpr const char* focusRelease = "focusRelease";
} // namespace id

// What a parameter is: a continuous value in one of the units below, a
// switch, or a choice among named entries.
enum class Kind
{
    percent,         // "15 %"
    hertz,           // "250 Hz", "1.2 kHz"
    milliseconds,    // "5.0 ms", `centre` mid-travel
    logMilliseconds, // "0.25 ms", "30.0 ms"
    pan,             // "+30 %"
    toggle,          // off or on
    choice,          // one of `choices`
};

// A continuous unit is put together from parts: how its value spreads over
// the control's travel, its step, and how it reads and is typed. A new unit
// is a new kind and one line of unitOf combining them.
enum class Travel
{
    linear,
    geometricCentre, // the limits' geometric mean sits mid-travel
    centreMidTravel, // the row's `centre` sits mid-travel
    exponential,     // v = min * e^(k p), k = ln (max / min)
};

enum class Reading
{
    wholeNumber,       // rounded: "15 %"
    signedWholeNumber, // rounded with its sign: "+30 %"
    frequency,         // "632 Hz", "1.2 kHz"; "1.2k" is typed as 1200
    time,              // two decimals under 1, one under 10, then none
    fineTime,          // two decimals under 10, one under 100, then none
};

struct Unit
{
    Travel travel = Travel::linear;
    float step = 0.0f; // 0: continuous
    Reading reading = Reading::wholeNumber;
    const char* suffix = ""; // after the number, for the readings that have none of their own
};

constexpr Unit unitOf (Kind kind) noexcept
{
    switch (kind)
    {
        case Kind::percent: return { Travel::linear, 0.1f, Reading::wholeNumber, " %" };
        case Kind::hertz: return { Travel::geometricCentre, 0.1f, Reading::frequency };
        case Kind::milliseconds: return { Travel::centreMidTravel, 0.01f, Reading::time, " ms" };
        case Kind::logMilliseconds: return { Travel::exponential, 0.0f, Reading::fineTime, " ms" };
        case Kind::pan: return { Travel::linear, 0.1f, Reading::signedWholeNumber, " %" };
        case Kind::toggle:
        case Kind::choice: break;
    }
    return {};
}

constexpr bool isContinuous (Kind kind) noexcept
{
    return kind != Kind::toggle && kind != Kind::choice;
}

// Where a parameter stands in the host's list: the main ones, then the
// host's bypass (the processor base adds it), then the later additions.
enum class Place
{
    main,
    hostBypass,
    later,
};

struct ParamSpec
{
    const char* id = nullptr;
    const char* name = nullptr; // as the host lists it
    Kind kind = Kind::percent;
    Place place = Place::main;
    int versionHint = 1;
    float minimum = 0.0f;
    float maximum = 1.0f;
    float defaultValue = 0.0f;
    float centre = 0.0f;                     // milliseconds only
    std::span<const char* const> choices {}; // a choice's entries, in the order of their stored index
    // Monitoring switches: A/B leaves them as they are, and so (where set) do presets.
    bool abLeavesIt = false;
    bool presetsLeaveIt = false;
    // What a state saved before this parameter existed meant by its absence,
    // when that is not the default.
    std::optional<float> olderStatesMean {};
};

// The entries of the choices, as stored (by index) and as the host shows them.
inline constexpr const char* modeChoices[] = { "L/R", "M/S" };
inline constexpr const char* engineChoices[] = { "Shape", "Level", "Focus" };

// In the host's order.
inline constexpr std::array table {
    ParamSpec { .id = id::amount, .name = "Amount", .maximum = 100.0f, .defaultValue = 15.0f },
    ParamSpec {
        .id = id::lowCut, .name = "Low Cut", .kind = Kind::hertz, .minimum = 20.0f, .maximum = 20000.0f, .defaultValue = 20.0f },
    ParamSpec { .id = id::highCut,
                .name = "High Cut",
                .kind = Kind::hertz,
                .minimum = 20.0f,
                .maximum = 20000.0f,
                .defaultValue = 20000.0f },
    ParamSpec { .id = id::freeze, .name = "Freeze", .kind = Kind::toggle },
    ParamSpec { .id = id::attack,
                .name = "Shape Attack",
                .kind = Kind::milliseconds,
                .minimum = 5.0f,
                .maximum = 200.0f,
                .defaultValue = engine::defaults::shapeAttackMs,
                .centre = 20.0f },
    ParamSpec { .id = id::release,
                .name = "Shape Release",
                .kind = Kind::milliseconds,
                .minimum = 10.0f,
                .maximum = 2000.0f,
                .defaultValue = engine::defaults::shapeReleaseMs,
                .centre = 150.0f },
    ParamSpec { .id = id::mode, .name = "Mode", .kind = Kind::choice, .choices = modeChoices },
    ParamSpec { .id = id::pan, .name = "Pan", .kind = Kind::pan, .minimum = -100.0f, .maximum = 100.0f },
    ParamSpec { .id = id::scAudition, .name = "SC Audition", .kind = Kind::toggle, .abLeavesIt = true },
    ParamSpec { .id = id::smooth, .name = "Smooth", .maximum = 100.0f, .defaultValue = engine::defaults::smoothPercent },
    ParamSpec { .id = id::bypass, .name = "Bypass", .kind = Kind::toggle, .place = Place::hostBypass, .abLeavesIt = true },
    // States from before the level engine were all shape-engine states.
    ParamSpec { .id = id::engine,
                .name = "Engine",
                .kind = Kind::choice,
                .place = Place::later,
                .versionHint = 2,
                .defaultValue = 1.0f,
                .choices = engineChoices,
                .olderStatesMean = 0.0f },
    ParamSpec { .id = id::levelAttack,
                .name = "Attack",
                .kind = Kind::logMilliseconds,
                .place = Place::later,
                .versionHint = 2,
                .minimum = 0.01f,
                .maximum = 100.0f,
                .defaultValue = engine::defaults::levelAttackMs },
    ParamSpec { .id = id::levelRelease,
                .name = "Release",
                .kind = Kind::logMilliseconds,
                .place = Place::later,
                .versionHint = 2,
                .minimum = 1.0f,
                .maximum = 700.0f,
                .defaultValue = engine::defaults::levelReleaseMs },
    // Monitoring: hear what the cut takes out of the track (input minus output).
    ParamSpec { .id = id::delta,
                .name = "Delta",
                .kind = Kind::toggle,
                .place = Place::later,
                .versionHint = 3,
                .abLeavesIt = true,
                .presetsLeaveIt = true },
    ParamSpec { .id = id::focusAttack,
                .name = "Focus Attack",
                .kind = Kind::logMilliseconds,
                .place = Place::later,
                .versionHint = 4,
                .minimum = 0.5f,
                .maximum = 100.0f,
                .defaultValue = engine::defaults::focusAttackMs },
    ParamSpec { .id = id::focusRelease,
                .name = "Focus Release",
                .kind = Kind::logMilliseconds,
                .place = Place::later,
                .versionHint = 4,
                .minimum = 5.0f,
                .maximum = 1000.0f,
                .defaultValue = engine::defaults::focusReleaseMs },
};

inline constexpr std::size_t count = table.size();

// A parameter's row by its id, worked out while compiling.
consteval std::size_t rowOf (std::string_view paramId)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (paramId == table[i].id)
            return i;
    throw "no parameter with this id"; // not a constant expression: the build stops here
}

// The same while running; none for an unknown id.
constexpr const ParamSpec* find (std::string_view paramId)
{
    for (const auto& row : table)
        if (paramId == row.id)
            return &row;
    return nullptr;
}

consteval const ParamSpec& spec (std::string_view paramId)
{
    return table[rowOf (paramId)];
}

consteval float defaultOf (std::string_view paramId)
{
    return spec (paramId).defaultValue;
}

// A parameter's plain value as the code reads it, by its kind: a toggle is a
// bool, a choice its index, a percentage and a pan the share of their unit
// (0..1, -1..1), the times and frequencies as they are.
template <Kind kind>
constexpr auto typedValue (float plain) noexcept
{
    if constexpr (kind == Kind::toggle)
        return plain > 0.5f;
    else if constexpr (kind == Kind::choice)
        return (int) (plain + 0.5f);
    else if constexpr (kind == Kind::percent || kind == Kind::pan)
        return plain / 100.0f;
    else
        return plain;
}

// State saved with the project beside the parameters: a child of the state
// tree and its one text property.
struct StateChild
{
    const char* type;
    const char* property;
};

// The frozen cut: 32 values in dB, as FreezeCurveText writes them. Presets
// carry it along.
inline constexpr StateChild frozenCut { "ZUVFREEZE", "curve" };

// The rows of each engine's own attack and release.
struct EngineTimes
{
    std::size_t attack, release;
};

constexpr EngineTimes timesOf (engine::Engine e) noexcept
{
    switch (e)
    {
        case engine::Engine::level: return { rowOf (id::levelAttack), rowOf (id::levelRelease) };
        case engine::Engine::focus: return { rowOf (id::focusAttack), rowOf (id::focusRelease) };
        case engine::Engine::shape: break;
    }
    return { rowOf (id::attack), rowOf (id::release) };
}
} // namespace zo::plugins::zuv::params
