#include "src/world/enemy_lane_move.hpp"

#include "engine/math/same_bits.hpp"
#include "src/world/enemy_car_controler.hpp"

namespace game {

EnemyCarControler* EnemyLaneMove::Controller() {
  if (!controller_) controller_ = GetGameObject().GetComponent<EnemyCarControler>();
  return controller_.Get();
}

// The pool makes its cars at scene load and each car starts the first time it is placed, during
// the run: what allocates (the subscription and the room for the stored positions) is done when
// the car is made. A lane change before the start only draws a target that the start draws again.
void EnemyLaneMove::Awake() {
  defaultPositions.reserve(elementsToMove.size());
  // The subscription ends with this component.
  if (EnemyCarControler* car = Controller()) car->OnLaneChange.Add(this, [this] { LaneChanged(); });
}

void EnemyLaneMove::Start() {
  LaneChanged();
  shift = targetShift;
  defaultPositions.clear();
  for (const auto& element : elementsToMove) {
    const engine::Transform* each = element.Get();
    defaultPositions.push_back(each ? each->LocalPosition() : engine::Vector3::Zero());
  }
}

void EnemyLaneMove::LaneChanged() {
  EnemyCarControler* car = Controller();
  const PlayerTrackController* mover = car ? car->TrackController() : nullptr;
  const bool nearLanes = mover && (mover->lane == 1 || mover->lane == 2);
  targetShift = nearLanes ? engine::Random::Range(-0.85f, 0.5f) : engine::Random::Range(-0.5f, 0.5f);
}

// Once the shift has come to rest the part already stands where it is moved to: writing the same
// position again would change nothing but mark the part's subtree, so it is left alone.
void EnemyLaneMove::Update() {
  shift = engine::Mathf::Lerp(shift, targetShift, engine::Time::DeltaTime());
  for (std::size_t i = 0; i < elementsToMove.size() && i < defaultPositions.size(); ++i)
    if (engine::Transform* each = elementsToMove[i].Get()) {
      const engine::Vector3 moved = defaultPositions[i] + engine::Vector3{shift, 0.0f, 0.0f};
      if (!engine::SameBits(each->LocalPosition(), moved)) each->SetLocalPosition(moved);
    }
}

}  // namespace game
