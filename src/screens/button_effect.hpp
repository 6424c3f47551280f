#pragma once

#include "engine/engine.hpp"

namespace game {

// The press feedback of a legacy button: scale it, swap its released and pressed frames, light
// a frame, or squash it vertically (eased per frame). A missing setting is logged at info level
// and leaves the button as it is.
class ButtonEffect : public engine::Component {
 public:
  enum class EffectType { Scale = 0, SwitchFrames = 1, TurnOnFrame = 2, ScaleY = 3, None = 4 };

  EffectType effectType = EffectType::Scale;
  float scaleMultiplier = 0.0f;
  engine::Ref<engine::GameObject> offFrame;  // the released look
  engine::Ref<engine::GameObject> onFrame;   // the pressed look
  engine::Ref<engine::Transform> transformToScale;  // the own transform when empty

  void ButtonDown();
  void ButtonUp();

  [[nodiscard]] engine::Vector3 OrigScale() const { return origScale_; }

  void Awake() override;

 private:
  [[nodiscard]] bool FramesSet() const { return offFrame && onFrame; }
  void Show(const engine::Ref<engine::GameObject>& frame, bool shown);
  // Closes in on `goal` by a quarter of the way each frame until within 0.01.
  engine::Routine ScaleTowards(engine::Vector3 goal);

  engine::Ref<engine::Transform> trans_;
  engine::Vector3 origScale_;
  engine::Vector3 destScaleY_;
};

}  // namespace game
