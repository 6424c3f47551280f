#pragma once

namespace engine {
class Engine;
}

namespace game {
class CoinsSpawner;
class EnemyCarsManager;
}

namespace content {

// Registers the road population's templates: the traffic cars ("World/Traffic/<kind>"), the coin
// and its pick effect ("World/Coins/..."), and the police car ("World/Police/PoliceCar"); and,
// once the project's layer table is set, keeps the drive-control and coin layers out of contacts
// nothing reacts to (`CreateTraffic` does that again for a host that registers earlier).
void RegisterWorldTemplates(engine::Engine& engine);

// Builds the traffic pool's object into the scene being built, with the car kinds and counts of
// the content. Call it after the road (`CreateTrack`) and the run's hub, so the pool subscribes
// to their notifications when it is created.
game::EnemyCarsManager* CreateTraffic();

// Builds the coin spawner's object into the scene being built.
game::CoinsSpawner* CreateCoins();

}  // namespace content
