/*
 * Collects the animators below the bike once in Awake and writes the bike type into each; OnEnable
 * repeats the write over that same list.
 */
#include "src/run/presentation/bike_menu_animations.hpp"

namespace game {

void BikeMenuAnimations::Awake() {
  for (engine::AnimationStateController* animator :
       GetGameObject().GetComponentsInChildren<engine::AnimationStateController>(true))
    animators.emplace_back(animator);
  ApplyType();
}

void BikeMenuAnimations::OnEnable() { ApplyType(); }

void BikeMenuAnimations::ApplyType() {
  for (const auto& animator : animators)
    if (engine::AnimationStateController* each = animator.Get()) each->SetFloat("Bike_Type", static_cast<float>(type));
}

}  // namespace game
