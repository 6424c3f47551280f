#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "src/run/track/terrain_helper.hpp"

namespace game {

// A demonstration of chaining joints: "Generate" puts joint 0 at the origin and then, every 2 s,
// moves the next joint (cycling through six) to where the joint placed last says the next piece
// goes. Needs at least six joints; with fewer it logs and does not run.
class Controller : public engine::Component {
 public:
  std::vector<engine::Ref<TerrainHelper>> terrainElements;

  void Start() override;

 private:
  engine::Routine Generate();

  int num = 6;
};

}  // namespace game
