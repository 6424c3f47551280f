#pragma once

namespace engine {
class Engine;
}

namespace content {

// The bike templates "Vehicles/Bike0" to "Vehicles/Bike9".
//
// Each bike is a root object with the driving controller, the run score, the collision rules,
// the model tilt, the wheels and the respawn; its physics body sits on a child ("Body"), so that
// contacts reach the body's components and never the driving controller's object (whose mover
// would stop on a trigger contact). Below the body: the model, the overtake trigger and the ghost
// trigger of the respawn. The camera target is a second child of the root.
void RegisterVehicleTemplates(engine::Engine& engine);

// Values a real bike of this game has where the driving code leaves them to the template.
// The bike rides the line halfway between its lane and its target lane: here between the
// traffic lanes 1 (oncoming in the two-way mode) and 2, so that its shift positions of half a
// lane to either side put it on lane 1 while the screen is held and on lane 2 when it is
// released, in the way of the traffic there.
inline constexpr int kBikeBaseLane = 1;
inline constexpr int kBikeTargetLane = 2;
inline constexpr float kBikeStartSpeed = 0.0f; // the bike starts standing and accelerates
inline constexpr float kBikeBodyWidth = 1.0f;  // metres
inline constexpr float kBikeBodyHeight = 1.6f;
inline constexpr float kBikeBodyLength = 2.2f;

}  // namespace content
