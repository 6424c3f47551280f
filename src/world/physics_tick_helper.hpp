#pragma once

#include <cstdint>

#include "engine/engine.hpp"

namespace game {

// Counts physics steps (wrapping at 2^32), so the lane world's traffic can share the re-planning
// out over the steps. It steps before the cars.
class PhysicsTickHelper : public engine::Component {
 public:
  static constexpr int kExecutionOrder = -10;

  static PhysicsTickHelper* Instance();

  void Awake() override;
  void FixedUpdate() override { ++tickNumber_; }

  [[nodiscard]] std::uint32_t TickNumber() const { return tickNumber_; }

 private:
  static engine::Ref<PhysicsTickHelper> instance_;
  std::uint32_t tickNumber_ = 0;
};

}  // namespace game
