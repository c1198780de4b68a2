#pragma once

// The engine's settings before anyone has set them: what it runs with before
// its first block, and the defaults the product's parameters offer.
namespace zo::plugins::zuv::engine::defaults
{
inline constexpr float shapeAttackMs = 10.0f;
inline constexpr float shapeReleaseMs = 150.0f;
inline constexpr float levelAttackMs = 5.0f;
inline constexpr float levelReleaseMs = 30.0f;
inline constexpr float focusAttackMs = 3.0f;
inline constexpr float focusReleaseMs = 15.0f;
// The share of each band's cut spread to its neighbours, in per cent.
inline constexpr float smoothPercent = 30.0f;
} // namespace zo::plugins::zuv::engine::defaults
