#pragma once

#include "engine/engine.hpp"

namespace game {

// Marks the level button of the game-over board; the router's "Vehicle" row acts only on a
// button that carries it.
class TypeIAP : public engine::Component {};

}  // namespace game
