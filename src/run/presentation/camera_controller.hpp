#pragma once

#include "engine/engine.hpp"

namespace game {

// The chase camera, as far as the run drives it: the share of the bike's sideways shift that the
// camera target follows, the framing blend `Delta` that the driving controller writes every
// physics step, and the stop at the end of a race.
class CameraController : public engine::Component {
 public:
  static CameraController* Instance();

  [[nodiscard]] float Delta() const { return delta_; }
  void SetDelta(float delta) { delta_ = delta; }
  void StartCamera() { stopCamera = false; }
  void StopCamera() { stopCamera = true; }

  float followVehiclePercentage = 0.0f;
  bool stopCamera = false;

 private:
  static engine::Ref<CameraController> instance_;
  float delta_ = 0.0f;  // 0 far framing .. 1 close framing
};

}  // namespace game
