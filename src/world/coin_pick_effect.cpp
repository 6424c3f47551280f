/*
 * Stamps the game time on each enabling, so switching the effect on again restarts its lifetime.
 */
#include "src/world/coin_pick_effect.hpp"

namespace game {

void CoinPickEffect::OnEnable() { shownAt_ = engine::Time::GameTime(); }

void CoinPickEffect::Update() {
  if (engine::Time::GameTime() - shownAt_ >= lifetime) GetGameObject().SetActive(false);
}

}  // namespace game
