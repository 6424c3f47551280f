#pragma once

#include <vector>

#include "engine/animation/animation_state_controller.hpp"
#include "src/run/presentation/bike_animations.hpp"

namespace game {

// The rider's bike-type parameter on a bike shown outside a run: set when created and again
// whenever the object is switched on.
class BikeMenuAnimations : public engine::Component {
 public:
  void Awake() override;
  void OnEnable() override;

  BikeAnimations::BikeType type = BikeAnimations::BikeType::SportBike;
  std::vector<engine::Ref<engine::AnimationStateController>> animators;

 private:
  void ApplyType();
};

}  // namespace game
