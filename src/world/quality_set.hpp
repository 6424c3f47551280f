#pragma once

#include "engine/engine.hpp"

namespace game {

// Device performance classes.
enum class PerformanceType { Low = 0, Medium = 1, High = 2 };

// The quality object's component: when created it publishes the device class `Medium`, asks
// for 60 frames per second and keeps the screen lit for 180 s without a touch. The class is
// `Low` until the first quality object exists.
class QualitySet : public engine::Component {
 public:
  static constexpr int kTargetFrameRate = 60;
  static constexpr int kSleepTimeoutSeconds = 180;

  static inline PerformanceType DevicePerformance = PerformanceType::Low;

  void Awake() override;
};

}  // namespace game
