#pragma once

#include "src/foundation/bases/base_object.hpp"

namespace game {

// The police car that chases the bike on every fifth level. So far only the chase flag, which
// the scene loader clears before every load.
class Police : public BaseObject {
 public:
  static bool present;  // a chase is under way
};

}  // namespace game
