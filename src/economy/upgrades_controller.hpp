#pragma once

#include <array>
#include <vector>

#include "engine/engine.hpp"
#include "src/economy/coins_shop.hpp"
#include "src/run/powerups/power_up_type.hpp"

namespace engine {
class Collider;
}

namespace game {

class ButtonObserver;
class ScrollerHorizontal;

// The two small inventories of the coin economy: the upgrade level (0-5) of each road boost,
// which lengthens it, and the stock of the three pre-race boosts (the time offers), each stored
// under its kind's name. It also serves the upgrade screen, whose legacy buttons buy levels and
// boosts by their object names.
class UpgradesController : public engine::Component {
 public:
  // The boost kinds; also the argument of the power-up state's picked and finished events.
  enum class UpgradeType { CoinMagnet = 0, Shield = 1, SmallCar = 2, Nitro = 3 };
  // The pre-race boosts.
  enum class TimeOfferType { JetStartBoost = 0, SecondChanceBoost = 1, DoubleScoreBoost = 2 };
  static constexpr int kUpgradeTypeCount = 4;
  static constexpr int kTimeOfferTypeCount = 3;
  static constexpr int kMaxLevel = 5;

  static UpgradesController* Instance();
  static const char* UpgradeTypeName(UpgradeType type);
  static const char* TimeOfferTypeName(TimeOfferType type);
  // JetStartBoost buys JetStart, SecondChanceBoost SecondChance, any other value DoubleScore.
  static CoinsShop::ProductType GetTimeOfferProductType(TimeOfferType timeOffer);

  // Loads levels and stock and follows the legacy buttons the touch registry announces and the
  // scroller's ignore-buttons notification.
  void Awake() override;

  // The stored level of `upgrade`; 0 for a value outside the four kinds.
  [[nodiscard]] int GetActualLevel(UpgradeType upgrade) const;
  // Level + 1, clamped to 0..5.
  [[nodiscard]] int GetNextLevel(UpgradeType upgrade) const;
  // Buys the next level with the power-up upgrade price; stored with the payment.
  void Upgrade(UpgradeType upgrade);

  [[nodiscard]] int GetTimeOffersAmount(TimeOfferType timeOffer) const;
  // Stock − 1, never below 0; stores and raises the event even with an empty stock.
  void UseTimeOffer(TimeOfferType timeOffer);
  // Buys one boost with its product's price (which also stores the product's unlock flag).
  void BuyTimeOffer(TimeOfferType timeOffer);
  [[nodiscard]] bool IsTimeOfferAvailable(TimeOfferType timeOffer) const;
  void OnUpdateUpgradesEvent() { UpdateUpgradesEvent.Raise(); }

  // The upgrade screen's touch-up: the released button's object name picks the purchase.
  void ButtonAction(engine::Collider* button);
  // The scroller's ignore-buttons notification: keeps the flag and, when it changes, releases
  // every button.
  void SetIgnoreButtons(bool ignore);

  void Load();

  engine::Event<> UpdateUpgradesEvent{"UpdateUpgradesEvent"};
  std::vector<engine::Ref<ButtonObserver>> buttons;
  engine::Ref<ScrollerHorizontal> scroller;  // the upgrade screen's strip
  bool ignoreButtons = false;

  // True when the matching boost has been upgraded at least once; true for every other kind.
  [[nodiscard]] bool IsUpgraded(PowerUpType type) const;
  // How long a boost of `upgrade` lasts: 5 s plus 2 s per upgrade level (5 s to 15 s).
  [[nodiscard]] float GetDuration(UpgradeType upgrade) const;

  float baseDuration = 5.0f;
  float upgradeDuration = 2.0f;

 private:
  void Register(ButtonObserver& button);
  void Unregister(ButtonObserver& button);
  void SaveLevels() const;
  void SaveStock() const;

  static engine::Ref<UpgradesController> instance_;
  std::array<int, kUpgradeTypeCount> upgradesLevel_{};
  std::array<int, kTimeOfferTypeCount> timeOffersOwned_{};
};

}  // namespace game
