#pragma once

#include <array>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/math/vector3.hpp"

namespace content {

// One kind of traffic car: its template name, body size in metres and the copies the pool makes.
struct TrafficCarType {
  const char* name;
  engine::Vector3 bodySize;  // width, height, length
  int copies;
};

// The road's traffic: four car kinds in the proportions of a town road. The pool holds more cars
// than the busiest level keeps out at once (45 over the limit check plus nine on one piece).
inline constexpr std::array<TrafficCarType, 4> kTrafficCarTypes{{
    {"Sedan", {1.9f, 1.5f, 4.6f}, 18},
    {"Hatchback", {1.8f, 1.5f, 4.0f}, 18},
    {"Van", {2.1f, 2.2f, 5.2f}, 12},
    {"Truck", {2.5f, 3.4f, 8.5f}, 8},
}};

// "World/Traffic/<name>".
std::string TrafficCarPath(const TrafficCarType& type);

// Builds a traffic car. The root holds the controller, the track mover and the presentation; the
// kinematic body ("Body") holds every trigger of the car below it:
// - "BodyTrigger" (layer "EnemyCar"): the car's body, for crashes and the placing overlap;
// - "FrontTrigger" and "SideTrigger" (layer "EnemyDriveControl"): the speed exchange with the car
//   ahead and the neighbours beside;
// - "CloseOvertakeTrigger" (layer "CloseOvertake"): the close-overtake volume;
// - "CarTrigger" (layer "CarTrigger"): the car's body once more, for the bike's respawn ghost.
engine::GameObject* BuildTrafficCar(const TrafficCarType& type);

// A trigger box of the car's size on the layer "CarTrigger", under `carBody`: the volume the
// respawn ghost of the bike waits to be clear of. That layer meets only itself (the ghost is on
// it too), so nothing else hears it.
engine::GameObject* AddCarTriggerVolume(engine::Transform& carBody, engine::Vector3 size);

// The trigger that follows the player's vehicle behind it and sends passed traffic back to the
// pool: a child of `vehicleBody` (the bike's moving body) with a kinematic body of its own, so
// that its contacts reach only its own object, never the bike's. It spans the whole road from
// any sideways position of the bike.
engine::GameObject* AddTriggerBehindCar(engine::Transform& vehicleBody);

inline constexpr engine::Vector3 kTriggerBehindCarSize{52.0f, 4.0f, 12.0f};
inline constexpr float kTriggerBehindCarDistance = 20.0f;  // behind the bike's body, metres

}  // namespace content
