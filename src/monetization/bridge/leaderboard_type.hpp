#pragma once

namespace game {

// The platform leaderboards, one per scored game mode.
enum class LeaderboardType { OneWay = 0, TwoWay = 1, TimeTrial = 2 };

}  // namespace game
