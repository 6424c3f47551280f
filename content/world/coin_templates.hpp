#pragma once

#include "engine/core/game_object.hpp"

namespace content {

inline constexpr const char* kCoinPath = "World/Coins/Coin";
inline constexpr const char* kCoinPickEffectPath = "World/Coins/CoinPickEffect";
// Clones of the coin template in a scene's pool: enough for a pattern on each of the eight pieces
// ahead of the bike and the four behind it before their coins come back.
inline constexpr int kCoinsPerTemplate = 120;
inline constexpr int kCoinAmount = 1;
inline constexpr float kCoinRadius = 0.8f;      // metres; the trigger around a coin
inline constexpr float kCoinHeight = 1.0f;      // metres above the road
inline constexpr float kPickEffectSeconds = 1.0f;
// Pattern opportunities skipped after the run's start: none, the run starts 3.5 s in, with the
// bike already under way.
inline constexpr int kEmptyCoinSegments = 0;

// A coin (layer "Coin"): a trigger sphere, a body without gravity and the `Coin` component.
engine::GameObject* BuildCoin();
// The short-lived effect shown where a coin was picked.
engine::GameObject* BuildCoinPickEffect();

}  // namespace content
