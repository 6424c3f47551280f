#pragma once

#include "src/foundation/bases/base_object.hpp"

namespace game {

// Switches its own object off whenever it is switched on.
class DisableWhenEnabled : public BaseObject {
 public:
  void OnEnable() override;
};

}  // namespace game
