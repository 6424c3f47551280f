#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

// The garage's wheels. So far only the wheels of the bike in use: the first set.
class WheelsController : public engine::Component {
 public:
  static WheelsController* Instance();

  [[nodiscard]] int ActualVehicleWheels() const { return 0; }

 private:
  static engine::Ref<WheelsController> instance_;
};

}  // namespace game
