#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
class Renderer;
class SpriteFont;
class Transform;
}  // namespace engine

namespace game {

class UIPointsText;

// Floating sprite-kit words ("NEAR MISS", ...) rising from a traffic lane in the scene, from a
// small pool of texts under `textsParent`. Nothing in the current flow asks for them.
class UIAdditionalPoints : public engine::Component {
 public:
  static UIAdditionalPoints* Instance();

  std::vector<engine::Ref<engine::Transform>> lanePositions;
  engine::Ref<engine::Transform> textsParent;

  void Awake() override;
  // Shows the first free text at the lane (at most one per 0.5 s of game time); `amount` is not
  // shown. A lane outside `lanePositions` shows nothing.
  void AdditionalPoints(float amount, int enemyVehicleLane);

 private:
  static engine::Ref<UIAdditionalPoints> instance_;
  std::vector<engine::Ref<UIPointsText>> textPointers_;
  float tick_ = -1.0e9f;
};

// One floating text: rises 0.2 units per frame for 10 units, growing and fading as it goes.
class UIPointsText : public engine::Component {
 public:
  engine::Vector3 move{0.0f, 0.2f, 0.0f};
  std::vector<std::string> texts = {"NEAR MISS", "WELL DONE", "GOOD JOB"};

  void Awake() override;
  void Start() override;

  void SetPointer(float score, engine::Vector3 position);
  [[nodiscard]] bool IsInUse() const { return inUse_; }

 private:
  engine::Routine PointerAnimation(engine::Vector3 position);
  void ShowRenderer(bool shown);

  engine::Ref<engine::Renderer> renderer_;
  engine::Ref<engine::SpriteFont> font_;
  engine::Vector3 targetScale_{1.0f, 1.0f, 1.0f};
  engine::Color textColor_;
  bool inUse_ = false;
};

}  // namespace game
