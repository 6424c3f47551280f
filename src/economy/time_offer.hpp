#pragma once

#include "engine/engine.hpp"
#include "src/economy/upgrades_controller.hpp"

namespace game {

// One boost button of the pre-race board and its three looks: the price to pay, "use" from
// stock, and "used" once taken for this run. Once enabled for the run its look is frozen.
class TimeOffer : public engine::Component {
 public:
  // Waits for the shop's prices, then keeps the look in step with the wallet and the stock.
  void Start() override;

  // The look for the current wallet and stock (nothing once enabled).
  void CheckAvailablility();
  // true: the "used" look; false does nothing.
  void MarkActive(bool active);

  bool isAvailable = false;  // the wallet holds the boost's price
  bool isBought = false;     // at least one in stock
  bool isEnabled = false;    // taken for this run
  UpgradesController::TimeOfferType offerType = UpgradesController::TimeOfferType::JetStartBoost;
  engine::Ref<engine::GameObject> price;
  engine::Ref<engine::GameObject> use;
  engine::Ref<engine::GameObject> used;

 private:
  engine::Routine WaitForPrices();
};

}  // namespace game
