/*
 * Sells upgrade levels and one-use boosts for coins, holding both counts in memory and mirroring
 * them to the settings store. Awake loads the counts and subscribes to the touch registry, so a
 * released button ends in ButtonAction, which turns the object's name into Upgrade or
 * BuyTimeOffer. Both purchases take the same path: check the index, find the shop, pay inside a
 * write group, change the array and save, then raise UpdateUpgradesEvent after the group has
 * closed. The scroller's notification sets the ignoreButtons flag that ButtonAction tests first.
 * The getters read only the arrays, so they answer 0 until Load has run.
 */
#include "src/economy/upgrades_controller.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/physics/collider.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/screens/scrollers/scroller.hpp"
#include "src/screens/scrollers/scroller_horizontal.hpp"
#include "src/touchui/touch_observer.hpp"

namespace game {

engine::Ref<UpgradesController> UpgradesController::instance_;

namespace {

// A stored level or stock read back: out of range values are reported and clamped.
int LoadCount(const char* key, int max) {
  // A key that was never written reads as 0, so a new player starts with no levels and no stock.
  const int stored = engine::Settings::GetInt(key, 0);
  if (stored >= 0 && stored <= max) return stored;
  // With a maximum of 5, a stored 9 becomes 5 and a stored -2 becomes 0. Only the returned value
  // is corrected here; the settings entry changes at the next save.
  const int clamped = std::clamp(stored, 0, max);
  engine::Debug::LogWarning(std::string("UpgradesController: stored value ") + std::to_string(stored) + " under \"" +
                            key + "\" is out of range; using " + std::to_string(clamped));
  return clamped;
}

// 2^30 is 1,073,741,824, which a 32-bit int holds with room to spare, so adding one below this cap
// cannot overflow.
constexpr int kMaxStock = 1 << 30;

}  // namespace

UpgradesController* UpgradesController::Instance() { return CachedInstance(instance_); }

// The text doubles as the settings key in Load and SaveLevels, so changing one of these strings
// would detach the levels already stored under it.
const char* UpgradesController::UpgradeTypeName(UpgradeType type) {
  switch (type) {
    case UpgradeType::CoinMagnet: return "CoinMagnet";
    case UpgradeType::Shield: return "Shield";
    case UpgradeType::SmallCar: return "SmallCar";
    case UpgradeType::Nitro: return "Nitro";
  }
  return "";
}

// These strings are settings keys too, for the stock. They must also stay different from the
// upgrade names, or two counts would share one entry.
const char* UpgradesController::TimeOfferTypeName(TimeOfferType type) {
  switch (type) {
    case TimeOfferType::JetStartBoost: return "JetStartBoost";
    case TimeOfferType::SecondChanceBoost: return "SecondChanceBoost";
    case TimeOfferType::DoubleScoreBoost: return "DoubleScoreBoost";
  }
  return "";
}

CoinsShop::ProductType UpgradesController::GetTimeOfferProductType(TimeOfferType timeOffer) {
  switch (timeOffer) {
    case TimeOfferType::JetStartBoost: return CoinsShop::ProductType::JetStart;
    case TimeOfferType::SecondChanceBoost: return CoinsShop::ProductType::SecondChance;
    default: return CoinsShop::ProductType::DoubleScore;
  }
}

void UpgradesController::Awake() {
  // Without a registry this component hooks no buttons itself, and purchases come only from direct
  // calls.
  if (TouchObserver* registry = TouchObserver::Instance()) {
    registry->RegisteredButtonEvent.Add(this, [this](ButtonObserver& button) { Register(button); });
    registry->UnregisteredButtonEvent.Add(this, [this](ButtonObserver& button) { Unregister(button); });
  }
  if (ScrollerHorizontal* strip = scroller.Get())
    strip->eventIgnoreButtonsEvent.Add(this, &UpgradesController::SetIgnoreButtons);
  Load();
}

// The loop counter is cast straight to the enum and also indexes the array, so the kinds must stay
// numbered from 0 without gaps and agree with the two count constants.
void UpgradesController::Load() {
  for (int i = 0; i < kUpgradeTypeCount; ++i)
    upgradesLevel_[static_cast<std::size_t>(i)] = LoadCount(UpgradeTypeName(static_cast<UpgradeType>(i)), kMaxLevel);
  for (int i = 0; i < kTimeOfferTypeCount; ++i)
    timeOffersOwned_[static_cast<std::size_t>(i)] =
        LoadCount(TimeOfferTypeName(static_cast<TimeOfferType>(i)), kMaxStock);
}

// Writes all four levels, not just the changed one, so a level that Load clamped is also corrected
// in the store.
void UpgradesController::SaveLevels() const {
  for (int i = 0; i < kUpgradeTypeCount; ++i)
    engine::Settings::SetInt(UpgradeTypeName(static_cast<UpgradeType>(i)), upgradesLevel_[static_cast<std::size_t>(i)]);
}

void UpgradesController::SaveStock() const {
  for (int i = 0; i < kTimeOfferTypeCount; ++i)
    engine::Settings::SetInt(TimeOfferTypeName(static_cast<TimeOfferType>(i)),
                             timeOffersOwned_[static_cast<std::size_t>(i)]);
}

int UpgradesController::GetActualLevel(UpgradeType upgrade) const {
  const int index = static_cast<int>(upgrade);
  if (index < 0 || index >= kUpgradeTypeCount) return 0;
  return upgradesLevel_[static_cast<std::size_t>(index)];
}

int UpgradesController::GetNextLevel(UpgradeType upgrade) const {
  // From level 5 the sum 6 is clamped back to 5. Upgrade relies on that: a next level equal to the
  // actual one means there is nothing left to buy.
  return std::clamp(GetActualLevel(upgrade) + 1, 0, kMaxLevel);
}

void UpgradesController::Upgrade(UpgradeType upgrade) {
  const int index = static_cast<int>(upgrade);
  // Must come before the price: for a value outside the kinds GetNextLevel answers 0 + 1 = 1,
  // which would pass the test below, be paid for and then index outside the array.
  if (index < 0 || index >= kUpgradeTypeCount) return;
  const int next = GetNextLevel(upgrade);
  if (next == GetActualLevel(upgrade)) return;
  CoinsShop* shop = CoinsShop::Instance();
  if (!shop) return engine::Debug::LogError("UpgradesController.Upgrade: no coin shop in the scene; nothing bought");
  {
    // The group spans the payment and the new level so both are written together. Its scope closes
    // before the event, so listeners run after the group has ended.
    engine::Settings::WriteGroup group;
    // The price is that of the level being bought, and false selects the power-up price where
    // VehicleUpgrades passes true. A refusal returns before the array changes, so memory and store
    // still agree.
    if (!shop->UpgradeForCoins(next, false)) return;
    upgradesLevel_[static_cast<std::size_t>(index)] = next;
    SaveLevels();
  }
  UpdateUpgradesEvent.Raise();
}

int UpgradesController::GetTimeOffersAmount(TimeOfferType timeOffer) const {
  const int index = static_cast<int>(timeOffer);
  if (index < 0 || index >= kTimeOfferTypeCount) return 0;
  return timeOffersOwned_[static_cast<std::size_t>(index)];
}

void UpgradesController::UseTimeOffer(TimeOfferType timeOffer) {
  const int index = static_cast<int>(timeOffer);
  if (index < 0 || index >= kTimeOfferTypeCount) return;
  // A reference into the array, so the new count is already in place when SaveStock reads it.
  int& stock = timeOffersOwned_[static_cast<std::size_t>(index)];
  stock = std::max(stock - 1, 0);
  SaveStock();
  UpdateUpgradesEvent.Raise();
}

void UpgradesController::BuyTimeOffer(TimeOfferType timeOffer) {
  const int index = static_cast<int>(timeOffer);
  if (index < 0 || index >= kTimeOfferTypeCount) return;
  CoinsShop* shop = CoinsShop::Instance();
  if (!shop) return engine::Debug::LogError("UpgradesController.BuyTimeOffer: no coin shop in the scene; nothing bought");
  {
    engine::Settings::WriteGroup group;
    // Payment goes first; a refused purchase leaves the stock as it was and raises no event.
    if (!shop->UnlockProductWithResult(GetTimeOfferProductType(timeOffer))) return;
    int& stock = timeOffersOwned_[static_cast<std::size_t>(index)];
    if (stock < kMaxStock) ++stock;
    SaveStock();
  }
  UpdateUpgradesEvent.Raise();
}

// Asks the shop about the product and does not look at the stock; without a shop the answer is
// false.
bool UpgradesController::IsTimeOfferAvailable(TimeOfferType timeOffer) const {
  const CoinsShop* shop = CoinsShop::Instance();
  return shop && shop->IsProductAvailable(GetTimeOfferProductType(timeOffer));
}

void UpgradesController::ButtonAction(engine::Collider* button) {
  if (ignoreButtons || !button) return;  // a release without a collider presses nothing
  // The match is exact and an unknown name does nothing, so renaming a scene object disconnects
  // its button. Object names differ from the settings keys: "CoinsMagnetBoost" buys CoinMagnet,
  // "HeadStartBoost" buys JetStartBoost.
  const std::string_view name = button->GetGameObject().Name();
  if (name == "CoinsMagnetBoost") return Upgrade(UpgradeType::CoinMagnet);
  if (name == "ShieldBoost") return Upgrade(UpgradeType::Shield);
  if (name == "SmallCarBoost") return Upgrade(UpgradeType::SmallCar);
  if (name == "NitroBoost") return Upgrade(UpgradeType::Nitro);
  if (name == "HeadStartBoost") return BuyTimeOffer(TimeOfferType::JetStartBoost);
  if (name == "SecondChanceBoost") return BuyTimeOffer(TimeOfferType::SecondChanceBoost);
  if (name == "DoubleScoreBoost") return BuyTimeOffer(TimeOfferType::DoubleScoreBoost);
  if (name == "UpgradesUp")
    if (Scroller* carousel = Scroller::Instance()) carousel->MoveLeft();
  if (name == "UpgradesDown")
    if (Scroller* carousel = Scroller::Instance()) carousel->MoveRight();
}

void UpgradesController::SetIgnoreButtons(bool ignore) {
  // The scroller repeats its notification every frame it runs; only a change releases the
  // buttons, so a press is not cancelled while the scroller rests.
  if (ignore == ignoreButtons) return;
  // The flag is set before the releases go out. They carry a null collider, which ButtonAction
  // rejects whatever the flag says, so a forced release buys nothing.
  ignoreButtons = ignore;
  for (const engine::Ref<ButtonObserver>& ref : buttons)
    if (ButtonObserver* button = ref.Get()) button->OnTouchUp(nullptr);
}

// A button announced twice is kept once; hooking it twice could make one tap buy two levels.
void UpgradesController::Register(ButtonObserver& button) {
  for (const engine::Ref<ButtonObserver>& ref : buttons)
    if (ref.Get() == &button) return;
  button.TouchUp.Add(this, &UpgradesController::ButtonAction);
  buttons.emplace_back(&button);
}

void UpgradesController::Unregister(ButtonObserver& button) {
  button.TouchUp.Remove(this, &UpgradesController::ButtonAction);
  // Also sweeps out references whose button no longer exists, so the list does not collect dead
  // entries.
  std::erase_if(buttons, [&](const engine::Ref<ButtonObserver>& ref) { return ref.Get() == &button || !ref.Get(); });
}

// Translates the run's kinds into the shop's: Invincible is governed by Shield and MegaSpeed by
// Nitro.
bool UpgradesController::IsUpgraded(PowerUpType type) const {
  switch (type) {
    case PowerUpType::CoinsMagnet: return GetActualLevel(UpgradeType::CoinMagnet) > 0;
    case PowerUpType::Invincible: return GetActualLevel(UpgradeType::Shield) > 0;
    case PowerUpType::SmallCar: return GetActualLevel(UpgradeType::SmallCar) > 0;
    case PowerUpType::MegaSpeed: return GetActualLevel(UpgradeType::Nitro) > 0;
    default: return true;
  }
}

float UpgradesController::GetDuration(UpgradeType upgrade) const {
  // With the default fields, level 3 gives 5 + 2 x 3 = 11.
  return baseDuration + upgradeDuration * static_cast<float>(GetActualLevel(upgrade));
}

}  // namespace game
