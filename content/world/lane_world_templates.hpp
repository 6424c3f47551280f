#pragma once

#include <string>

#include "engine/engine.hpp"

namespace game {
class EnemyVehicle;
class Obstacle;
class TerrainElement;
class VehicleBehaviour;
}  // namespace game

namespace content {

// A straight block of the lane-block world, built along +z from its origin: the road slab (collider
// and renderer on "Road"), `lanes` traffic lanes of `waypoints` waypoints each, the player's path
// (one lane of `waypoints` along the middle), the entry and exit trigger volumes two levels down
// ("Triggers/Entry", "Triggers/Exit"), barriers along both edges and the joint at its far end.
struct LaneBlockShape {
  float length = 50.0f;
  float laneWidth = 3.5f;
  int lanes = 4;
  int waypoints = 6;
  float waypointSpeed = 60.0f;
};
game::TerrainElement* BuildLaneBlock(const std::string& name, const LaneBlockShape& shape);

// A waypoint-traffic car: body with four wheels, its driver, hit points and model.
struct LaneCarShape {
  std::string name = "Car";
  engine::Vector3 size{1.8f, 1.4f, 4.2f};
  float maxVelocity = 50.0f;  // km/h; it drives at 1.2 x this
};
game::EnemyVehicle* BuildLaneCar(const LaneCarShape& shape);

// A static obstacle with hit points: one piece, no body.
game::Obstacle* BuildLaneObstacle(const std::string& name, engine::Vector3 size);

// The bullet template's object.
engine::GameObject* BuildLaneBullet();

// The player's lane-switching bike on the layer "Car": main body on two wheels with the lane
// driver, the model on a slider (sideways travel `slide` each way) carrying the collider, the
// road's trigger observer, the impact observer and the rider model, and the two muzzles.
struct LaneBikeShape {
  float minVelocity = 100.0f;  // km/h; it cruises here
  float maxVelocity = 120.0f;
  float slide = 6.0f;
};
struct LaneBike {
  game::VehicleBehaviour* vehicle = nullptr;
  engine::GameObject* model = nullptr;
  engine::Transform* leftMuzzle = nullptr;
  engine::Transform* rightMuzzle = nullptr;
};
LaneBike BuildLaneBike(const LaneBikeShape& shape, engine::Transform* parent);

inline constexpr const char* kLaneBulletPath = "LaneWorld/Bullet";

// The blocks' volumes ("EnterTrigger", "ExitTrigger", "Barrier") meet only the cars ("Car",
// "EnemyCar"): they touch the road, the obstacles and each other all the time, and nothing hears
// those contacts.
void KeepBlockVolumesApart(engine::Engine& engine);

// Registers the bullet template.
void RegisterLaneWorldTemplates(engine::Engine& engine);

}  // namespace content
