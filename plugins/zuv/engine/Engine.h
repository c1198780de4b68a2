#pragma once

namespace zo::plugins::zuv::engine
{
// Which cut runs: the shape engine (a bell per band that follows the
// sidechain's spectrum) or the level engine (band-pass detectors and a
// subtractive cascade). The numbers are the ones the engine parameter and a
// saved frozen curve use.
enum class Engine : int
{
    shape = 0,
    level = 1
};

inline constexpr Engine bothEngines[] = { Engine::shape, Engine::level };

constexpr int storedIndex (Engine engine) noexcept
{
    return static_cast<int> (engine);
}

// Any number but the level engine's is the shape engine.
constexpr Engine engineAt (int index) noexcept
{
    return index == storedIndex (Engine::level) ? Engine::level : Engine::shape;
}
} // namespace zo::plugins::zuv::engine
