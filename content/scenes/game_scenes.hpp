#pragma once

namespace engine {
class Engine;
}

namespace content {

// The number of HUD life icons: enough for the largest vitality plus a continue.
inline constexpr int kLifeIcons = 4;

// What lives on the road besides the bike: the game's traffic and coins, or nothing (the run's
// own tests drive an empty road and place the cars they need).
enum class RoadPopulation { TrafficAndCoins, None };

// Builds the run's objects of game scene `gameScene` (1 to 5) into the scene being built: first
// the start-up object that creates the sound controller, the hand-off record and the quality
// object when they do not exist yet; then the scene loader, the road, the run controller with
// the game state and the bike loader, the power-up state, the traffic pool and coin spawner, the
// economy and bridge services, the board router and HUD pieces, the touch input, the chase
// camera and the world-space GUI with its camera switch.
void BuildGameScene(int gameScene, RoadPopulation population = RoadPopulation::TrafficAndCoins);

// Registers the game scenes "Game1" to "Game5".
void RegisterGameScenes(engine::Engine& engine, RoadPopulation population = RoadPopulation::TrafficAndCoins);

}  // namespace content
