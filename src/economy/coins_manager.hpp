#pragma once

#include "engine/engine.hpp"

namespace game {

class Coin;

// The coin wallet of the scene: the balance, kept in the settings store under "my_coins", and
// the coins earned in the running run. The balance is read when the wallet is created, so that
// saving never overwrites a stored balance with an unread one.
class CoinsManager : public engine::Component {
 public:
  static constexpr const char* kCoinsKey = "my_coins";

  static CoinsManager* Instance();

  // Reads the balance from "my_coins", starts the run's count at 0 and raises the change.
  void Awake() override;

  [[nodiscard]] int CoinsAmount() const { return coinsAmount; }
  [[nodiscard]] int CoinsAmountInGame() const { return coinsAmountInGame; }
  // Raise the change without changing anything.
  void UpdateCounter() { eventCoinsAmountChanged.Raise(); }
  void OnCoinsAmounChanged() { eventCoinsAmountChanged.Raise(); }

  // Stores the balance under "my_coins".
  void SaveMyCoins();
  // Credits a picked coin: its amount times the bridge's coin multiplier, to the balance and to
  // the coins of this run; does not save.
  void CoinPicked(const Coin& coin);
  // Adds `coin` to the balance only (the flag changes nothing); raises the change; does not save.
  void IncreaseCoins(int coin, bool isCoinPicked);
  // Takes `amount` from the balance, never below 0; raises the change; does not save.
  void DecreaseCoins(int amount);

  int coinsAmount = 0;
  int coinsAmountInGame = 0;
  engine::Event<> eventCoinsAmountChanged{"eventCoinsAmountChanged"};

 private:
  static engine::Ref<CoinsManager> instance_;
};

}  // namespace game
