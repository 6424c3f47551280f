#pragma once

#include <array>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "src/foundation/bases/alpha_anim.hpp"
#include "src/run/driving/tutorial_state.hpp"

namespace game {

class PlayerVehicleController;

// The first level's overlay: "TAP & HOLD" or "RELEASE" with an animated hand and circle,
// following the hint the driving controller computes from the car ahead.
//
// Layout: the component sits on the overlay's root; below it, an `AlphaAnim` fader (on a child,
// so that fading out does not switch this component off) holding the label text, and the
// `hand` and `circle` objects, the circle with an image.
//
// Each frame while the hint stands, the animation restarts every 2.5 s, the overlay fades out
// 2 s after each restart, and from 0.5 s on hand and circle ease toward their end sizes.
class Tutorial : public engine::Component {
 public:
  // Uniform scales of the hand and the circle at the start and the end of one animation.
  struct AnimData {
    float handStartSize;
    float handEndSize;
    float circleStartSize;
    float circleEndSize;
  };
  static constexpr float kRepeatSeconds = 2.5f;
  static constexpr float kFadeOutSeconds = 2.0f;
  static constexpr float kEaseFromSeconds = 0.5f;
  static constexpr float kEaseRate = 10.0f;

  // [0] TapAndHold, [1] Release.
  std::array<engine::Color, 2> colors{engine::Color::White(), engine::Color::White()};
  engine::Ref<engine::Transform> hand;
  engine::Ref<engine::Transform> circle;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Show(TutorialState state);
  // Restarts the animation and fades the overlay in.
  void Show();
  // Fades the overlay out.
  void Hide();

  // The driving controller whose hint the overlay follows.
  [[nodiscard]] PlayerVehicleController* Vehicle() const;
  [[nodiscard]] const AnimData& CurrentData() const { return animData_[static_cast<std::size_t>(currentState_)]; }
  // Seconds of game time since the animation last restarted.
  [[nodiscard]] float CurrentTime() const;
  [[nodiscard]] TutorialState CurrentState() const { return currentState_; }

 private:
  static constexpr std::array<AnimData, 2> animData_{{
      {1.0f, 0.8f, 0.0f, 1.0f},  // TapAndHold
      {0.8f, 1.0f, 1.0f, 0.8f},  // Release
  }};

  [[nodiscard]] bool Shown() const;

  engine::Ref<engine::Image> circleImage_;
  engine::Ref<engine::Text> label_;
  engine::Ref<AlphaAnim> content_;
  engine::Ref<PlayerVehicleController> vehicle_;
  float tick_ = 0.0f;
  TutorialState currentState_ = TutorialState::TapAndHold;
};

}  // namespace game
