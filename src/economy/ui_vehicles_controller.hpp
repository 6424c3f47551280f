#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "src/economy/player_vehicle_type.hpp"

namespace game {

// The garage's vehicle models. So far only the bike the player rides: the saved one.
class UIVehiclesController : public engine::Component {
 public:
  static UIVehiclesController* Instance();

  [[nodiscard]] PlayerVehicleType Vehicle() const;

 private:
  static engine::Ref<UIVehiclesController> instance_;
};

}  // namespace game
