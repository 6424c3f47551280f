#include "src/world/police.hpp"

namespace game {

bool Police::present = false;

}  // namespace game
