/*
 * Holds the balance and the run's earnings in memory and raises one event after each change. Only
 * Awake reads the store and only SaveMyCoins writes it, so a change lasts beyond the scene only if
 * a caller saves it.
 */
#include "src/economy/coins_manager.hpp"

#include <string>

#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/foundation/util/saturating.hpp"
#include "src/world/coin.hpp"

namespace game {

engine::Ref<CoinsManager> CoinsManager::instance_;

CoinsManager* CoinsManager::Instance() { return CachedInstance(instance_); }

void CoinsManager::Awake() {
  const int stored = engine::Settings::GetInt(kCoinsKey, 0);
  if (stored < 0) {
    engine::Debug::LogError("CoinsManager: stored balance " + std::to_string(stored) +
                            " under \"my_coins\" is negative; the wallet starts at 0");
  }
  coinsAmount = stored < 0 ? 0 : stored;
  coinsAmountInGame = 0;
  eventCoinsAmountChanged.Raise();
}

void CoinsManager::SaveMyCoins() { engine::Settings::SetInt(kCoinsKey, coinsAmount); }

void CoinsManager::CoinPicked(const Coin& coin) {
  const PluginsBinding* bridge = PluginsBinding::Instance();
  // Without a bridge the multiplier is 1; with 2, a coin of 5 adds 10 to both counters. Saturation
  // keeps a huge sum from wrapping to a negative balance.
  const int credited = SaturatingMultiply(coin.amount, bridge ? bridge->GetCoinsMultiplier() : 1);
  coinsAmount = SaturatingAdd(coinsAmount, credited);
  coinsAmountInGame = SaturatingAdd(coinsAmountInGame, credited);
  eventCoinsAmountChanged.Raise();
}

void CoinsManager::IncreaseCoins(int coin, bool) {
  coinsAmount = SaturatingAdd(coinsAmount, coin);
  eventCoinsAmountChanged.Raise();
}

void CoinsManager::DecreaseCoins(int amount) {
  coinsAmount -= amount;
  // An excessive charge is cut, not refused: 30 less 50 gives 0. Callers that need full payment
  // compare first, as CoinsShop::Pay does.
  if (coinsAmount < 0) coinsAmount = 0;
  eventCoinsAmountChanged.Raise();
}

}  // namespace game
