/*
 * Turns taps on the boost buttons into boosts for the run: from stock if possible, else for coins,
 * else by opening the board for getting coins. The start of the game slides the offers out and, if
 * the jet start was taken, runs it as a timed routine. waitForTimeOffers stays true until that
 * routine ends.
 */
#include "src/economy/time_offers_controller.hpp"

#include "src/screens/scrollers/side_menu_sliding.hpp"

#include <string_view>

#include "engine/physics/collider.hpp"
#include "src/economy/coins_shop.hpp"
#include "src/economy/time_offer.hpp"
#include "src/economy/upgrades_controller.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/gameplay/gameplay_state.hpp"
#include "src/run/powerups/power_ups_manager_new.hpp"
#include "src/run/presentation/sound_controller.hpp"
#include "src/screens/gui_controller.hpp"
#include "src/screens/scrollers/side_menu_sliding.hpp"
#include "src/touchui/touch_observer.hpp"
#include "src/world/coins_spawner.hpp"

namespace game {

engine::Ref<TimeOffersController> TimeOffersController::instance_;

namespace {

// The check and the start must use the same name, or a running jet start would not be found.
constexpr const char* kJetStartRoutine = "JetStart";

}  // namespace

TimeOffersController* TimeOffersController::Instance() { return CachedInstance(instance_); }

void TimeOffersController::Awake() {
  for (const engine::Ref<ButtonObserver>& ref : buttons)
    if (ButtonObserver* button = ref.Get()) button->TouchDown.Add(this, &TimeOffersController::ButtonAction);
  if (GameplayController* run = GameplayController::Instance())
    run->eventStartGame.Add(this, &TimeOffersController::HandleGameStartedEvent);
}

void TimeOffersController::Start() {
  // Lets pausing hide and show the board again until the game starts.
  hideAndNeverShowThisBoardOnThisSceneAgain = false;
  if (SideMenuSliding* board = timeOffersBoard.Get()) board->ShowImmediate();
}

// The name of the collider's object selects the offer, so renaming a button object in the scene
// makes its taps do nothing.
void TimeOffersController::ButtonAction(engine::Collider* button) {
  if (!button) return;
  const std::string_view name = button->GetGameObject().Name();
  TimeOffer* offer = nullptr;
  bool* flag = nullptr;
  // The jet start is the default product, which is why its branch below sets none.
  CoinsShop::ProductType product = CoinsShop::ProductType::JetStart;
  if (name == "JetStart") {
    offer = jetStart.Get();
    flag = &jetStartEnabled;
  } else if (name == "SecondChance") {
    offer = secondChance.Get();
    flag = &secondChanceEnabled;
    product = CoinsShop::ProductType::SecondChance;
  } else if (name == "DoubleScore") {
    offer = doubleScore.Get();
    flag = &doubleScoreEnabled;
    product = CoinsShop::ProductType::DoubleScore;
  } else {
    return;
  }
  if (!offer) return engine::Debug::LogWarning("TimeOffersController: no offer for the button \"" + std::string(name) + "\"");
  // A second tap on a taken boost must not use up stock or coins again.
  if (offer->isEnabled) return;
  UpgradesController* upgrades = UpgradesController::Instance();
  CoinsShop* shop = CoinsShop::Instance();
  // Shared by the stock and coin paths and run after the payment, so a refresh set off by the
  // payment cannot replace the used look. Setting isEnabled then freezes it.
  const auto take = [&] {
    *flag = true;
    offer->isEnabled = true;
    if (SoundController* sounds = SoundController::Instance()) sounds->PlaySound(SoundController::SoundType::Button);
    offer->MarkActive(true);
  };
  // Stock goes before coins: with one in stock and a full wallet, the stock is used and no coins
  // are spent.
  if (upgrades && upgrades->GetTimeOffersAmount(offer->offerType) >= 1) {
    upgrades->UseTimeOffer(offer->offerType);
    take();
  } else if (upgrades && shop && upgrades->IsTimeOfferAvailable(offer->offerType)) {
    // The wallet is asked now, not the look's last answer, which may be older than the wallet.
    shop->ChargeProductFee(product);
    take();
    // The purchase lowered the wallet, so the other two offers may no longer be affordable.
    for (TimeOffer* other : {jetStart.Get(), secondChance.Get(), doubleScore.Get()})
      if (other && other != offer) other->CheckAvailablility();
  } else {
    // Neither stock nor coins suffice: time stops while the player is sent to the other board, and
    // the boost is not taken.
    engine::Time::SetTimeScale(0.0f);
    if (GameplayState* state = GameplayState::Instance()) state->OnSteerStateChange(true);
    if (GuiController* router = GuiController::Instance()) router->SwitchBoard(GuiController::BoardType::GetSomeCoins);
  }
}

void TimeOffersController::HandleGameStartedEvent() {
  // From here on, pausing and resuming leave the board alone, so it cannot reappear during the
  // run.
  hideAndNeverShowThisBoardOnThisSceneAgain = true;
  SlideBoardOut();
  HideTimeOffers();
}

void TimeOffersController::HideTimeOffers() {
  SlideBoardOut();
  if (jetStartEnabled) {
    // A second hide (the run's start and the lane vehicle's delay both hide) must not restart it.
    if (!IsRoutineRunning(kJetStartRoutine)) StartRoutine(kJetStartRoutine, JetStart());
    // The wait flag is left to the routine, which clears it when the boost ends.
    return;
  }
  waitForTimeOffers = false;
}

void TimeOffersController::SwitchBoardForPause(bool isPause) {
  if (hideAndNeverShowThisBoardOnThisSceneAgain) return;
  SideMenuSliding* board = timeOffersBoard.Get();
  if (!board) return;
  if (isPause) board->HideImmediate();
  else board->ShowImmediate();
}

void TimeOffersController::SlideBoardOut() {
  if (SideMenuSliding* board = timeOffersBoard.Get()) board->HideBoard();
}

engine::Routine TimeOffersController::JetStart() {
  waitForTimeOffers = true;
  if (PowerUpsManagerNew* powerUps = PowerUpsManagerNew::Instance())
    powerUps->OnPowerUpPicked(UpgradesController::UpgradeType::Nitro);
  if (CoinsSpawner* coins = CoinsSpawner::Instance()) {
    coins->maxCoinsLevel = true;
    coins->EnableCoinsMagnet();
  }
  if (GameplayState* state = GameplayState::Instance()) state->SetHighSpeedTimeScaleActive(true);
  co_await engine::WaitForSeconds{jetStartTime};
  // The objects are looked up again after the wait, because those found before it may be gone by
  // now.
  if (GameplayState* state = GameplayState::Instance()) state->SetHighSpeedTimeScaleActive(false);
  PowerUpsManagerNew* powerUps = PowerUpsManagerNew::Instance();
  if (CoinsSpawner* coins = CoinsSpawner::Instance()) {
    // With isMagnetTurnOn set, the magnet is still wanted by the power-ups and stays on;
    // otherwise, or without a manager, it goes off with the boost.
    if (!powerUps || !powerUps->isMagnetTurnOn) coins->DisableCoinsMagnet();
    coins->maxCoinsLevel = false;
  }
  // In the same way, isMegaSpeed keeps the nitro from being finished here.
  if (powerUps && !powerUps->isMegaSpeed) powerUps->OnPowerUpFinished(UpgradesController::UpgradeType::Nitro);
  // Cleared so that a later hide does not start the boost a second time.
  jetStartEnabled = false;
  if (TimeOffer* offer = jetStart.Get()) offer->SetEnabled(false);
  waitForTimeOffers = false;
}

}  // namespace game
