#pragma once

namespace engine {
class Engine;
}

namespace game {
class TrackManager;
}

namespace content {

// Registers the templates of the road: for every scenery its start, straight, left-turn,
// right-turn, police and end pieces ("Track/<Scenery>/<Piece>"), and the track obstacle
// ("Track/Obstacles/RoadBarrier").
void RegisterTrackTemplates(engine::Engine& engine);

// Builds the road of game scene `gameScene` (1 to 5) into the scene being built: the piece
// templates of its two sceneries and of the level-1 tutorial scenery as scene objects, and the
// streaming component that pools and lays them. Returns the streaming component; a scene number
// out of range is logged and builds scene 1's road.
game::TrackManager* CreateTrack(int gameScene);

}  // namespace content
