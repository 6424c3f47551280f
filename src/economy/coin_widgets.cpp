/*
 * Writes coin prices, reward amounts and padlock states into scene objects whose data may become
 * ready later than the objects themselves. Price and reward labels are cleared in Awake, then a
 * routine polls a ready flag and writes the number; upgrade, vehicle and board events write it
 * again. The padlock reads the stored unlock state anew whenever a purchase or a ShowPanel message
 * reaches it.
 */
#include "src/economy/coin_widgets.hpp"

#include "engine/render/sprite_font.hpp"
#include "src/economy/ui_vehicles_controller.hpp"
#include "src/economy/vehicle_upgrades.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/screens/format/display_format.hpp"
#include "src/screens/widgets/object_size_adjuster.hpp"

namespace game {

void ProductCoinsPrice::Awake() {
  if (engine::SpriteFont* label = spriteFont.Get()) label->text.clear();
}

void ProductCoinsPrice::Start() {
  StartRoutine("WaitForPrices", WaitForPrices());
  if (VehicleUpgrades* upgrades = VehicleUpgrades::Instance()) upgrades->UpgradeVehicleEvent.Add(this, [this] { UpdatePrice(); });
  if (UIVehiclesController* garage = UIVehiclesController::Instance())
    garage->UIVehicleChangeEvent.Add(this, [this] { UpdatePrice(); });
}

engine::Routine ProductCoinsPrice::WaitForPrices() {
  co_await engine::NextFrame{};
  for (;;) {
    // The shop is looked up again on each pass, so the wait also covers a shop that does not exist
    // yet.
    const CoinsShop* shop = CoinsShop::Instance();
    if (shop && shop->pricesReady) break;
    co_await engine::WaitForSeconds{0.25f};
  }
  Draw();
}

void ProductCoinsPrice::UpdatePrice() {
  const CoinsShop* shop = CoinsShop::Instance();
  if (shop && shop->pricesReady) {
    Draw();
  } else if (GetGameObject().ActiveInHierarchy()) {
    // The wait ends in a draw, so an active label still gets its price; an inactive one skips this
    // event.
    StartRoutine("WaitForPrices", WaitForPrices());
  }
}

void ProductCoinsPrice::Draw() {
  const CoinsShop* shop = CoinsShop::Instance();
  engine::SpriteFont* label = spriteFont.Get();
  ObjectSizeAdjuster* adjuster = sizeAdjuster.Get();
  if (!shop || !label || !adjuster) return;
  using Parameter = VehicleUpgrades::ParameterType;
  int price = 0;
  const VehicleUpgrades* upgrades = VehicleUpgrades::Instance();
  const UIVehiclesController* garage = UIVehiclesController::Instance();
  // Without upgrades or garage the level is 0, whose built-in price is 0. A next level of 3 shows
  // 3000 from the built-in vehicle list.
  auto next = [&](Parameter parameter) {
    return upgrades && garage ? upgrades->GetNextLevel(garage->Vehicle(), parameter) : 0;
  };
  switch (productType) {
    case CoinsShop::ProductType::VehicleUpgradeSpeed: price = shop->GetVehicleUpgradePrice(next(Parameter::Speed)); break;
    case CoinsShop::ProductType::VehicleUpgradeHandling: price = shop->GetVehicleUpgradePrice(next(Parameter::Handling)); break;
    case CoinsShop::ProductType::VehicleUpgradeBraking: price = shop->GetVehicleUpgradePrice(next(Parameter::Braking)); break;
    default: price = shop->GetPrice(productType); break;
  }
  adjuster->Adjust(*label, DisplayFormat::N0(price));
}

void RewardCoinsAmount::Awake() {
  // A reference set in the scene wins; only an empty one is looked up on the same object.
  if (!font) font = GetGameObject().GetComponent<engine::SpriteFont>();
  if (!fontSize) fontSize = GetGameObject().GetComponent<ObjectSizeAdjuster>();
  if (engine::SpriteFont* label = font.Get()) label->text.clear();
  RegisterMessage("ShowPanel", [this](std::string_view) { ShowPanel(); });
  RegisterMessage("HidePanel", [this](std::string_view) { HidePanel(); });
}

void RewardCoinsAmount::Start() { StartRoutine("WaitForAmounts", WaitForAmounts()); }

engine::Routine RewardCoinsAmount::WaitForAmounts() {
  co_await engine::NextFrame{};
  while (!PluginsBinding::videoCoinsAmountReady) co_await engine::EndOfFrame{};
  SetAmount(BridgeAmount());
}

// Does not test the ready flag: it writes whatever amount the bridge holds now, possibly before
// WaitForAmounts has finished.
void RewardCoinsAmount::ShowPanel() { SetAmount(BridgeAmount()); }

void RewardCoinsAmount::SetAmount(int amount) {
  engine::SpriteFont* label = font.Get();
  ObjectSizeAdjuster* adjuster = fontSize.Get();
  if (label && adjuster) adjuster->Adjust(*label, prefix + DisplayFormat::N0(amount) + suffix);
}

int RateMeCoinsAmount::BridgeAmount() const { return PluginsBinding::rateMeCoinsAmount; }
int VideoCoinsAmount::BridgeAmount() const { return PluginsBinding::videoVariantCoinsAmount; }

void CoinsProductPadlock::Awake() {
  // The shop is remembered so that OnDestroy unsubscribes from the very object subscribed to here,
  // without asking Instance() again during teardown.
  shop_ = CoinsShop::Instance();
  if (CoinsShop* shop = shop_.Get()) shop->PurchaseProductForCoinsEvent.Add(this, &CoinsProductPadlock::SetPadlock);
  RegisterMessage("ShowPanel", [this](std::string_view) { ShowPanel(); });
  RegisterMessage("HidePanel", [this](std::string_view) { HidePanel(); });
}

void CoinsProductPadlock::OnDestroy() {
  if (CoinsShop* shop = shop_.Get()) shop->PurchaseProductForCoinsEvent.Remove(this, &CoinsProductPadlock::SetPadlock);
}

// The product carried by the event is ignored: any purchase makes the padlock check its own
// productType, which is also why ShowPanel can call this without an argument. With no shop the
// product counts as not bought.
void CoinsProductPadlock::SetPadlock(CoinsShop::ProductType) {
  const CoinsShop* shop = CoinsShop::Instance();
  const bool bought = shop && shop->IsProductUnlocked(productType);
  if (engine::GameObject* lock = padlock.Get()) lock->SetActive(!bought);
  if (engine::GameObject* open = objectToUnock.Get()) open->SetActive(bought);
}

}  // namespace game
