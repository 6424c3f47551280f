#pragma once

#include "engine/engine.hpp"

namespace engine {
class Text;
}

namespace game {

// One tile of the garage's vehicle list: a highlighter on the ridden or selected vehicle, a
// padlock while it is locked, and its diamond price.
class VehicleButton : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  // Bound to the tile's button: selects this vehicle.
  void Clicked();
  void UnlockStateChanged(bool unlocked);
  void VehicleChanged(int selected);

  engine::Ref<engine::GameObject> highlighter;
  engine::Ref<engine::GameObject> locked;
  engine::Ref<engine::Text> price;
  int id = 0;
};

}  // namespace game
