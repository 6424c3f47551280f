/*
 * Writes fixed values without probing the device; a component whose Start runs afterwards reads
 * Medium, not Low.
 */
#include "src/world/quality_set.hpp"

#include "engine/render/display.hpp"

namespace game {

void QualitySet::Awake() {
  DevicePerformance = PerformanceType::Medium;
  auto& display = engine::Engine::Current().GetModule<engine::Display>();
  display.targetFrameRate = kTargetFrameRate;
  display.sleepTimeout = kSleepTimeoutSeconds;
}

}  // namespace game
