/*
 * Keeps a boost button's look in step with the stock. It refreshes at the start, when coins or
 * upgrades change, and once the prices are ready, until isEnabled is set from outside.
 */
#include "src/economy/time_offer.hpp"

#include "src/economy/coins_manager.hpp"
#include "src/economy/coins_shop.hpp"

namespace game {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* target = object.Get()) target->SetActive(shown);
}

}  // namespace

void TimeOffer::Start() {
  // The look follows the stock from the start; the routine refreshes the availability once the
  // shop's prices are ready.
  CheckAvailablility();
  StartRoutine(WaitForPrices());
  if (CoinsManager* wallet = CoinsManager::Instance())
    wallet->eventCoinsAmountChanged.Add(this, &TimeOffer::CheckAvailablility);
  if (UpgradesController* upgrades = UpgradesController::Instance())
    upgrades->UpdateUpgradesEvent.Add(this, &TimeOffer::CheckAvailablility);
}

engine::Routine TimeOffer::WaitForPrices() {
  co_await engine::NextFrame{};
  for (;;) {
    // The shop is looked up on each turn, since it may not exist yet when the wait begins.
    const CoinsShop* shop = CoinsShop::Instance();
    if (shop && shop->pricesReady) break;
    co_await engine::WaitForSeconds{0.25f};
  }
  CheckAvailablility();
}

void TimeOffer::CheckAvailablility() {
  if (isEnabled) return;
  const UpgradesController* upgrades = UpgradesController::Instance();
  // Without an upgrades controller both flags are false and the price is shown.
  isAvailable = upgrades && upgrades->IsTimeOfferAvailable(offerType);
  isBought = upgrades && upgrades->GetTimeOffersAmount(offerType) >= 1;
  // Stock alone chooses between price and use; isAvailable does not alter the look.
  SetShown(price, !isBought);
  SetShown(use, isBought);
  SetShown(used, false);
}

// Does not set isEnabled. The caller must do so, or the next refresh replaces the used look.
void TimeOffer::MarkActive(bool active) {
  if (!active) return;
  SetShown(price, false);
  SetShown(use, false);
  SetShown(used, true);
}

}  // namespace game
