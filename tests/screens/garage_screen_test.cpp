/*
 * Drives the garage part of the menu: choosing, unlocking, upgrading and trying vehicles and
 * characters. A test puts diamonds or levels into the static Values, starts the menu, selects an
 * entry with ChangeVehicle or ChangeCharacter, and then calls an action that works on that
 * selection. Selecting a locked entry doesn't make it the ridden or worn one; unlocking does, and
 * a trial does so for one run without saving it. The last tests cover the shaking buttons and the
 * diamond counter, which both run on unscaled time.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "flow_fixture.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "src/economy/diamonds.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/screens/shake.hpp"
#include "src/screens/vehicle_button.hpp"

namespace {

using game::Values;
using game::UserInterface;
using screens_testing::FlowFixture;

class GarageScreen : public FlowFixture {
 protected:
  // The balance is set before the menu starts, so the first drawing already uses it. Level 2 keeps
  // the player in the menu, because at level 1 the game starts a run by itself.
  void BeginWith(int diamonds) {
    Values::diamonds.SetValue(diamonds);
    Begin(2);
    Step();
  }
  static bool ObjectShown(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveSelf(); }
  static bool ShakeShown(const engine::Ref<game::Shake>& shake) { return shake && shake->GetGameObject().ActiveSelf(); }
  static float Height(const engine::Ref<engine::RectTransform>& rect) { return rect->SizeDelta().y; }
  // Returns null when no tile has this id. The callers use the result unchecked, so they must pass
  // the id of an existing tile.
  game::VehicleButton* Tile(int id) {
    for (auto* tile : Screens().GetGameObject().GetComponentsInChildren<game::VehicleButton>(true))
      if (tile->id == id) return tile;
    return nullptr;
  }
  // Ends a run on the game-over screen and goes back to the menu.
  void GameOverAndMenu() {
    Screens().GameOver();
    Screens().Menu();
    Step();
  }
};

TEST_F(GarageScreen, UnlockingAVehicleNeedsItsWholePrice) {
  const struct {
    int diamonds;
    bool unlocks;
  } cases[] = {{1999, false}, {2000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diamonds);
    // Unlocks and balances live in static Values, so without a fresh start the second case would
    // inherit the first one's state. BeginWith has to follow, as the reset would wipe the diamonds
    // it sets.
    NewEngine();
    BeginWith(c.diamonds);
    Screens().ChangeVehicle(2, 5.0f);
    EXPECT_TRUE(ObjectShown(Screens().unlockVehicle));
    EXPECT_FALSE(ObjectShown(Screens().playLevel));
    EXPECT_EQ(Screens().vehiclePrice->text, "2,000");
    Screens().UnlockVehicle();
    EXPECT_EQ(Values::vehicleUnlocked[2].Value(), c.unlocks);
    EXPECT_EQ(Values::diamonds.Value(), c.unlocks ? 0 : c.diamonds);
    EXPECT_EQ(Values::vehicle.Value(), c.unlocks ? 2 : 0);
    EXPECT_EQ(engine::Settings::GetInt("diamonds"), c.unlocks ? 0 : c.diamonds);
    EXPECT_EQ(Tile(2)->locked->ActiveSelf(), !c.unlocks);
    EXPECT_EQ(ObjectShown(Screens().playLevel), c.unlocks);
    EXPECT_EQ(Tile(2)->highlighter->ActiveSelf(), true);  // selected either way
    EXPECT_FALSE(Tile(0)->highlighter->ActiveSelf());
  }
  // An owned bike is never paid for twice.
  Values::diamonds.SetValue(5000);
  // Vehicle 2 is still selected and owned from the last case. The 5000 diamonds would cover its
  // price of 2,000, so only the ownership check can stop the payment.
  Screens().UnlockVehicle();
  EXPECT_EQ(Values::diamonds.Value(), 5000);
}

TEST_F(GarageScreen, TheLastUpgradeCostsTwelveThousandFiveHundredAndClosesTheOffer) {
  // Level 4 is the last one with an upgrade to sell. It is set before the menu starts, so the
  // offer is drawn for it from the beginning.
  Values::vehicleLevel[0].SetValue(4);
  BeginWith(12500);
  int upgraded = 0;
  Screens().vehicleUpgraded->Invoked.Add([&](int) { ++upgraded; });
  EXPECT_EQ(Height(Screens().vehicleParams), UserInterface::kVehicleParamsOffer);
  EXPECT_EQ(Screens().vehicleUpgradePrice->text, "12,500");
  EXPECT_TRUE(Screens().upgradeVehicleDiamonds->IsPlaying());
  EXPECT_FLOAT_EQ(UserInterface::ParamDelta(), 0.06f);
  Screens().UpgradeVehicle();
  EXPECT_EQ(Values::vehicleLevel[0].Value(), 5);
  EXPECT_EQ(Values::diamonds.Value(), 0);
  EXPECT_EQ(upgraded, 1);
  EXPECT_EQ(Height(Screens().vehicleParams), UserInterface::kVehicleParamsPlain);
  EXPECT_FALSE(ShakeShown(Screens().upgradeVehicleDiamonds));
  EXPECT_FALSE(ShakeShown(Screens().upgradeVehicleFree));
  EXPECT_EQ(UserInterface::ParamDelta(), 0.0f);
  // With ParamDelta at zero there is no next level to preview, so the target bars must end exactly
  // where the current ones do.
  Screens().UpdateStatBars(1.0f);
  EXPECT_EQ(Screens().targetSpeed->fillAmount, Screens().currentSpeed->fillAmount);
  EXPECT_EQ(Screens().targetHandling->fillAmount, Screens().currentHandling->fillAmount);
  EXPECT_FLOAT_EQ(Screens().maxSpeed->fillAmount, (0.7f + 0.3f) / 1.3f);
  // Past the last level even a free upgrade does nothing.
  Screens().UpgradeVehicle(0);
  // A price of 0 is covered even by an empty balance, so the level limit alone must refuse this
  // upgrade, and the event must not fire a second time.
  EXPECT_EQ(Values::vehicleLevel[0].Value(), 5);
  EXPECT_EQ(upgraded, 1);
}

TEST_F(GarageScreen, UpgradePricesAndTheShakesFollowTheDiamonds) {
  BeginWith(400);
  // The prices follow 500 * (level + 1) squared: level 0 costs 500 * 1, level 2 costs 500 * 9 =
  // 4500 and level 4 costs 500 * 25 = 12500.
  const int prices[] = {500, 2000, 4500, 8000, 12500};
  for (int level = 0; level < 5; ++level) EXPECT_EQ(game::Conf::GetUpgradePrice(level), prices[level]);
  // Short of the 500: only the video upgrade shakes, at once.
  EXPECT_FALSE(Screens().upgradeVehicleDiamonds->IsPlaying());
  EXPECT_TRUE(Screens().upgradeVehicleFree->IsPlaying());
  Screens().UpgradeVehicle();
  EXPECT_EQ(Values::vehicleLevel[0].Value(), 0);
  // The diamonds' change notification redraws the offer.
  Values::diamonds.SetValue(500);
  // No frame is stepped after the balance changes, so the redraw has to happen inside SetValue.
  // Tick gives the time at which a wobble starts: the diamond button goes first and the video
  // button half a second later.
  EXPECT_EQ(Screens().upgradeVehicleDiamonds->Tick(), engine::Time::UnscaledTime());
  EXPECT_EQ(Screens().upgradeVehicleFree->Tick(), engine::Time::UnscaledTime() + 0.5f);
  // A locked vehicle has no upgrade offer.
  Screens().ChangeVehicle(4, 5.0f);
  EXPECT_EQ(Height(Screens().vehicleParams), UserInterface::kVehicleParamsPlain);
  EXPECT_FALSE(ShakeShown(Screens().upgradeVehicleDiamonds));
}

TEST_F(GarageScreen, CharacterShakesByDiamonds) {
  const struct {
    int diamonds;
    bool unlockShakes;
    float tryDelay;
  } cases[] = {{2500, false, 0.0f}, {3000, true, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diamonds);
    NewEngine();
    BeginWith(c.diamonds);
    Screens().ChangeCharacter(6, 5.0f);
    const float now = engine::Time::UnscaledTime();
    EXPECT_EQ(Screens().unlockCharacter->IsPlaying(), c.unlockShakes);
    if (c.unlockShakes) {
      EXPECT_EQ(Screens().unlockCharacter->Tick(), now);
    }
    EXPECT_EQ(Screens().tryCharacter->Tick(), now + c.tryDelay);
    EXPECT_EQ(Height(Screens().characterParams), UserInterface::kCharacterParamsOffer);
    EXPECT_EQ(Screens().characterPrice->text, "3,000");
    EXPECT_EQ(Values::character.Value(), 0);  // a locked character is not worn
  }
  Screens().UnlockCharacter();
  EXPECT_TRUE(Values::characterUnlocked[6].Value());
  EXPECT_EQ(Values::character.Value(), 6);
  EXPECT_EQ(Values::diamonds.Value(), 0);
  EXPECT_EQ(Height(Screens().characterParams), UserInterface::kCharacterParamsPlain);
  EXPECT_FALSE(ShakeShown(Screens().unlockCharacter));
}

TEST_F(GarageScreen, ListsGlideToTheSelection) {
  BeginWith(0);
  Screens().ChangeVehicle(9, 5.0f);
  Screens().ChangeCharacter(5, 5.0f);
  // Index 9 is the last vehicle, as 10 is refused as out of range, so its target is the right end
  // of the list, 1.0.
  EXPECT_EQ(Screens().BikeScrollerTarget(), 1.0f);
  EXPECT_EQ(Screens().CharacterScrollerTarget(), 0.5f);
  Step(120);
  EXPECT_NEAR(Screens().bikeScroller->horizontalNormalizedPosition, 1.0f, 1e-3f);
  EXPECT_NEAR(Screens().characterScroller->horizontalNormalizedPosition, 0.5f, 1e-3f);
  // A run's HUD stops both lists' focus.
  Screens().EndBikeScrollerFocus();
  Screens().ChangeVehicle(0, 5.0f);
  Screens().EndBikeScrollerFocus();
  Step(30);
  // Selecting vehicle 0 would pull the list back from the right end. The focus ended before any
  // frame was stepped, so the list must stay near 1.0.
  EXPECT_NEAR(Screens().bikeScroller->horizontalNormalizedPosition, 1.0f, 0.2f);
}

TEST_F(GarageScreen, ATriedCharacterIsWornForOneRun) {
  BeginWith(0);
  Screens().ChangeCharacter(4, 5.0f);
  Screens().TryCharacterVideoCallback(game::VideoResult::Fail);
  EXPECT_TRUE(Values::trialCharacters.empty());
  Screens().TryCharacterVideoCallback(game::VideoResult::Success);
  // A second success for the same character must not add a second entry. The worn character comes
  // from ProperCharacter, while the saved choice in Values::character stays 0.
  Screens().TryCharacterVideoCallback(game::VideoResult::Success);
  EXPECT_EQ(Values::trialCharacters, std::vector<int>{4});
  EXPECT_EQ(Values::ProperCharacter(), 4);
  EXPECT_EQ(Height(Screens().characterParams), UserInterface::kCharacterParamsPlain);
  EXPECT_EQ(Values::character.Value(), 0);
  GameOverAndMenu();
  EXPECT_TRUE(Values::trialCharacters.empty());
  EXPECT_EQ(Values::ProperCharacter(), 0);
}

// Mended: the tried bike rides the run without being saved as the ridden one, and the menu
// drops it.
TEST_F(GarageScreen, ATriedVehicleRidesOneRunAndIsNotSaved) {
  BeginWith(0);
  Screens().ChangeVehicle(3, 5.0f);
  Screens().TryVehicleVideoCallback(game::VideoResult::Success);
  EXPECT_EQ(Screens().RiddenVehicle(), 3);
  PlayToTheHud();
  // The vehicle types count from one and the indices from zero, so index 3 loads Vehicle4.
  EXPECT_EQ(game::LoadingSettings::vehicleType, game::PlayerVehicleType::Vehicle4);
  EXPECT_EQ(Values::vehicle.Value(), 0);
  EXPECT_FALSE(engine::Settings::HasKey("vehicle"));
  GameOverAndMenu();
  EXPECT_EQ(Screens().RiddenVehicle(), 0);
}

// Mended: an index outside the catalogue is logged and changes nothing.
TEST_F(GarageScreen, OutOfRangeSelectionsAreLoggedAndIgnored) {
  BeginWith(100000);
  // The capture starts after the menu is up, so the count of two covers just the two refused calls
  // below.
  engine::LogCapture log;
  Screens().ChangeVehicle(10, 5.0f);
  Screens().ChangeCharacter(-1, 5.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_EQ(Values::selectedVehicle, 0);
  EXPECT_EQ(Values::selectedCharacter, 0);
  // With 100000 diamonds the price can't be what prevents a payment: the selection stayed on
  // vehicle 0, which is already owned.
  Screens().UnlockVehicle();
  EXPECT_EQ(Values::diamonds.Value(), 100000);
}

TEST_F(GarageScreen, AShakeWobblesForItsDurationEveryInterval) {
  BeginWith(0);
  auto& shake = *engine::GameObject::Create("Button")->AddComponent<game::Shake>();
  shake.shakeCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 3.0f);
  shake.amplitude = -2.0f;
  // The tilt of 30 degrees is there to show that a stopped shake sets the rotation back to zero.
  shake.GetTransform().SetLocalEulerAngles({0, 0, 30});
  Step();
  EXPECT_NEAR(shake.GetTransform().LocalEulerAngles().z, 0.0f, 1e-4f);  // stopped: no rotation
  const float start = engine::Time::UnscaledTime() + 0.5f;
  shake.PlayAnimation(0.5f);
  shake.PlayAnimation(0.0f);  // a running wobble keeps its timing
  EXPECT_EQ(shake.Tick(), start);
  Step();
  EXPECT_NEAR(shake.GetTransform().LocalEulerAngles().z, 360.0f - 2.0f, 1e-3f);  // the curve's start
  // This leads to just over 0.5 seconds past the start. The linear curve from 1 to 3 is then near
  // 2, and 2 * -2 gives -4 degrees, read as 356.
  Host().StepSeconds(1.0f);
  EXPECT_NEAR(shake.GetTransform().LocalEulerAngles().z, 360.0f - 4.0f, 0.1f);  // halfway
  Host().StepSeconds(0.6f);
  // The clock is now about 1.1 seconds past the start, so the one-second wobble is over. The next
  // one is timed from the start of the last, not from its end.
  EXPECT_FLOAT_EQ(*shake.Tick(), start + 2.0f);  // one wobble done, the next in two seconds
  shake.SetAnimationState(false, 0.0f);
  EXPECT_FALSE(shake.IsPlaying());
}

TEST_F(GarageScreen, TheDiamondCounterCountsOverHalfASecondOfRealTime) {
  Values::diamonds.SetValue(100);
  Begin(2);
  auto* counter = Screens().GetGameObject().GetComponentInChildren<game::Diamonds>(true);
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->Value(), 100);
  engine::Time::SetTimeScale(0.0f);  // paused: the count goes on
  Values::diamonds.SetValue(160);
  // Half of the 0.5 seconds must show a value strictly between the two ends, and the 0.3 seconds
  // after it carry the count safely past its end.
  Host().StepSeconds(0.25f);
  EXPECT_GT(counter->Value(), 100);
  EXPECT_LT(counter->Value(), 160);
  Host().StepSeconds(0.3f);
  EXPECT_EQ(counter->Value(), 160);
  // A change while hidden is counted once shown again; a decrease counts down.
  counter->GetGameObject().SetActive(false);
  Values::diamonds.SetValue(40);
  Step();
  EXPECT_EQ(counter->Value(), 160);
  counter->GetGameObject().SetActive(true);
  Host().StepSeconds(0.25f);
  EXPECT_LT(counter->Value(), 160);
  EXPECT_GT(counter->Value(), 40);
  Host().StepSeconds(0.3f);
  EXPECT_EQ(counter->Value(), 40);
}

}  // namespace
