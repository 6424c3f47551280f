#pragma once

#include "engine/core/ref.hpp"
#include "engine/math/color.hpp"
#include "engine/math/gradient.hpp"
#include "src/foundation/bases/alpha_anim.hpp"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class PlayerVehicleController;

// The in-race HUD panel: the level-progress bar with its sliding pointer, and the vitality bar
// (lives out of 3), which drains smoothly with a flash towards `deltaColor` and shakes when a
// life is lost. It reads the run's state and changes nothing in it.
class HeadUpDisplay : public AlphaAnim {
 public:
  engine::Ref<engine::RectTransform> levelPointer;
  engine::Ref<engine::RectTransform> vitalityBar;
  engine::Ref<engine::Image> levelProgress;
  engine::Ref<engine::Image> vitality;
  engine::Gradient vitalityGradient;
  engine::Color deltaColor = engine::Color::White();

  static PlayerVehicleController* Vehicle();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The bar runs from 5.5 % to 94.5 % of its length; the pointer from x -300 to 300 with it.
  void SetLevelProgress(float value);
  void SetVitality(float value);
  void ShakeVitalityBar(int lives);
};

}  // namespace game
