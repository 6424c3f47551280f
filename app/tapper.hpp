#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace app {

// The player's finger on the screen's buttons: it knows the screen controller's buttons by
// object name and taps one at its rectangle's centre through the touch input, pressing on one
// frame and lifting on the next. A button is ready to tap 0.5 s (real time) after it is active,
// interactable and every fading group above it is opaque, interactable and catching touches,
// and while no full-screen ad covers the screen.
class Tapper {
 public:
  enum class Readiness { NotYet, Ready, Covered };

  static constexpr float kReadyDelaySeconds = 0.5f;
  // A ready button that something else keeps covering this long cannot be tapped.
  static constexpr float kCoveredSeconds = 10.0f;

  void Attach(engine::Engine& host);
  [[nodiscard]] Readiness Ready(const std::string& name);
  void Tap(const std::string& name);
  // Taps the screen point `at` (pixels), as `Tap` does a button's centre.
  void TapAt(engine::Vector2 at);
  [[nodiscard]] bool Busy() const { return phase_ != Phase::Idle; }
  // Feeds this frame's touch (call before stepping the frame).
  void BeforeFrame();

 private:
  enum class Phase { Idle, Press, Release };
  struct Known {
    std::string name;
    engine::Ref<engine::Button> button;
    float readySince = -1.0f;
  };
  Known* Find(const std::string& name);
  [[nodiscard]] static bool Shown(const engine::Button& button);

  engine::Engine* host_ = nullptr;
  std::vector<Known> buttons_;
  engine::Vector2 at_;
  Phase phase_ = Phase::Idle;
};

}  // namespace app
