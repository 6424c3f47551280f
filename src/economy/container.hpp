#pragma once

#include "engine/engine.hpp"
#include "engine/ui/text.hpp"

namespace game {

// One element of a panel that pops when shown: its object, its transform and the first text
// label among its children. During the 0.2 s of game time after `Show` the element grows toward
// 1.25 at rate 10 per second, otherwise it settles toward 1 at rate 5 per second; the owner calls
// `UpdateScale` every rendered frame.
class Container {
 public:
  static constexpr float kPopTime = 0.2f;
  static constexpr float kPopScale = 1.25f;
  static constexpr float kPopRate = 10.0f;
  static constexpr float kSettleRate = 5.0f;

  explicit Container(engine::GameObject& element);

  void Show();
  void UpdateScale();

  [[nodiscard]] engine::GameObject* SceneObject() const { return sceneObject_.Get(); }
  [[nodiscard]] engine::Text* Label() const { return label_.Get(); }

 private:
  engine::Ref<engine::GameObject> sceneObject_;
  engine::Ref<engine::Transform> transform_;
  engine::Ref<engine::Text> label_;
  float shownAt_ = -1.0e9f;
};

}  // namespace game
