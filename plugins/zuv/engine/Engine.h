#pragma once

namespace zo::plugins::zuv::engine
{
// Which cut runs: the shape engine (a bell per band that follows the
// sidechain's spectrum), the level engine (band-pass detectors and a
// subtractive cascade) or the focus engine (band detectors and flat band
// bells: the cut where the key plays and nowhere else). The numbers are the
// ones the engine parameter and a saved frozen curve use.
enum class Engine : int
{
    shape = 0,
    level = 1,
    focus = 2
};

inline constexpr Engine allEngines[] = { Engine::shape, Engine::level, Engine::focus };
inline constexpr int engineCount = 3;

constexpr int storedIndex (Engine engine) noexcept
{
    return static_cast<int> (engine);
}

// A number that names no engine is the shape engine.
constexpr Engine engineAt (int index) noexcept
{
    for (Engine engine : allEngines)
        if (index == storedIndex (engine))
            return engine;
    return Engine::shape;
}
} // namespace zo::plugins::zuv::engine
