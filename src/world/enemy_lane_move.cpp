#include "src/world/enemy_lane_move.hpp"

#include "src/world/enemy_car_controler.hpp"

namespace game {

EnemyCarControler* EnemyLaneMove::Controller() {
  if (!controller_) controller_ = GetGameObject().GetComponent<EnemyCarControler>();
  return controller_.Get();
}

void EnemyLaneMove::Start() {
  LaneChanged();
  shift = targetShift;
  defaultPositions.clear();
  for (const auto& element : elementsToMove) {
    const engine::Transform* each = element.Get();
    defaultPositions.push_back(each ? each->LocalPosition() : engine::Vector3::Zero());
  }
  // The subscription ends with this component.
  if (EnemyCarControler* car = Controller()) car->OnLaneChange.Add(this, [this] { LaneChanged(); });
}

void EnemyLaneMove::LaneChanged() {
  EnemyCarControler* car = Controller();
  const PlayerTrackController* mover = car ? car->TrackController() : nullptr;
  const bool nearLanes = mover && (mover->lane == 1 || mover->lane == 2);
  targetShift = nearLanes ? engine::Random::Range(-0.85f, 0.5f) : engine::Random::Range(-0.5f, 0.5f);
}

void EnemyLaneMove::Update() {
  shift = engine::Mathf::Lerp(shift, targetShift, engine::Time::DeltaTime());
  for (std::size_t i = 0; i < elementsToMove.size() && i < defaultPositions.size(); ++i)
    if (engine::Transform* each = elementsToMove[i].Get()) each->SetLocalPosition(defaultPositions[i] + engine::Vector3{shift, 0.0f, 0.0f});
}

}  // namespace game
