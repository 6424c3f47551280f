#pragma once

#include "engine/core/component.hpp"

namespace game {

// Marks a pooled copy with the number of the pool that made it, so the copy can be given back
// without naming its pool.
class IDTag : public engine::Component {
 public:
  int ID = -1;
};

}  // namespace game
