#pragma once

#include "engine/engine.hpp"

namespace game {

// The root of a coin's pick effect: switches its object off `lifetime` seconds of game time after
// it was switched on, so each coin reuses one effect object.
class CoinPickEffect : public engine::Component {
 public:
  void OnEnable() override;
  void Update() override;

  float lifetime = 1.0f;  // seconds of game time

 private:
  float shownAt_ = 0.0f;
};

}  // namespace game
