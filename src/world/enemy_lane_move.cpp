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
  if (elementsToMove.size() > 1) more_.reserve(elementsToMove.size() - 1);
  // The subscription ends with this component.
  if (EnemyCarControler* car = Controller()) car->OnLaneChange.Add(this, [this] { LaneChanged(); });
}

void EnemyLaneMove::Start() {
  LaneChanged();
  shift = targetShift;
  partCount_ = 0;
  more_.clear();
  for (const auto& element : elementsToMove) {
    const engine::Transform* each = element.Get();
    const MovedPart moved{element, each ? each->LocalPosition() : engine::Vector3::Zero()};
    if (partCount_ == 0) {
      first_ = moved;
    } else {
      more_.push_back(moved);
    }
    ++partCount_;
  }
}

engine::Vector3 EnemyLaneMove::DefaultPosition(std::size_t index) const {
  if (index >= partCount_) return engine::Vector3::Zero();
  return index == 0 ? first_.defaultPosition : more_[index - 1].defaultPosition;
}

void EnemyLaneMove::LaneChanged() {
  EnemyCarControler* car = Controller();
  const PlayerTrackController* mover = car ? car->TrackController() : nullptr;
  const bool nearLanes = mover && (mover->lane == 1 || mover->lane == 2);
  targetShift = nearLanes ? engine::Random::Range(-0.85f, 0.5f) : engine::Random::Range(-0.5f, 0.5f);
}

// Once the shift has come to rest the part already stands where it is moved to: writing the same
// position again would change nothing but mark the part's subtree, so it is left alone.
void EnemyLaneMove::Move(const MovedPart& moved, float shift) {
  if (engine::Transform* each = moved.part.Get()) {
    const engine::Vector3 to = moved.defaultPosition + engine::Vector3{shift, 0.0f, 0.0f};
    if (!engine::SameBits(each->LocalPosition(), to)) each->SetLocalPosition(to);
  }
}

void EnemyLaneMove::Update() {
  shift = engine::Mathf::Lerp(shift, targetShift, engine::Time::DeltaTime());
  if (partCount_ == 0) return;
  Move(first_, shift);
  for (const MovedPart& moved : more_) Move(moved, shift);
}

}  // namespace game
