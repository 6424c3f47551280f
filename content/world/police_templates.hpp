#pragma once

#include "engine/core/game_object.hpp"
#include "engine/math/vector3.hpp"

namespace game {
class TrackElement;
}

namespace content {

inline constexpr const char* kPoliceCarPath = "World/Police/PoliceCar";
inline constexpr engine::Vector3 kPoliceCarSize{2.0f, 1.6f, 4.8f};  // width, height, length in metres
// The police car waits on the lane right of the traffic lanes, a third of the way into its piece.
inline constexpr int kPoliceLane = 3;
inline constexpr float kPoliceProgress = 1.0f / 3.0f;

// The police car (layer "EnemyCar"): the `Police` component on a body that moves by its velocity
// (no gravity: the road has no ground colliders), a trigger box, two light bars, the extra lights
// of the chase and four wheels, the front two steering.
engine::GameObject* BuildPoliceCar();

// Puts a police car on a police piece template, as a child of the piece on `kPoliceLane` (the
// last lane when the piece has fewer), facing along the piece. The piece's lanes must be laid out.
engine::GameObject* AttachPoliceCar(game::TrackElement& piece);

}  // namespace content
