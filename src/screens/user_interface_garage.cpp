// The garage operations of the screen controller: the main screen lists the vehicles and the
// characters, shows the selected vehicle's stat bars and prices, and buys, upgrades and tries
// them for diamonds or a video.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "src/economy/quests/quest_event.hpp"
#include "src/economy/quests/quests_window.hpp"
#include "src/economy/ui_vehicle_component.hpp"
#include "src/economy/ui_vehicles_controller.hpp"
#include "src/economy/vehicle_wheels.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/foundation/values/values.hpp"
#include "src/monetization/bridge/analytics.hpp"
#include "src/monetization/bridge/services.hpp"
#include "src/screens/format/display_format.hpp"
#include "src/screens/map/map.hpp"
#include "src/screens/shake.hpp"
#include "src/screens/user_interface.hpp"

namespace game {

namespace {

// Vehicle ids index the saved arrays in Values from 0 to kVehicleCount - 1, so code that touches
// those arrays tests the range first.
bool IsVehicle(int id) { return id >= 0 && id < Values::kVehicleCount; }
bool IsCharacter(int id) { return id >= 0 && id < Values::kCharacterCount; }
// The cast checks nothing: a negative id would turn into a huge index, so callers pass only ids
// that IsVehicle or IsCharacter accepted.
std::size_t At(int id) { return static_cast<std::size_t>(id); }

// An id outside the catalogue reads as locked here and as level 0 below, so callers get a plain
// answer instead of an out-of-range access.
bool VehicleUnlocked(int id) { return IsVehicle(id) && Values::vehicleUnlocked[At(id)].Value(); }
int VehicleLevel(int id) { return IsVehicle(id) ? Values::vehicleLevel[At(id)].Value() : 0; }
bool OnTrial(int id) { return std::ranges::find(Values::trialCharacters, id) != Values::trialCharacters.end(); }

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* each = label.Get()) each->text = text;
}

// The shake helpers skip a button that is not set on the scene object, which keeps the callers
// free of null checks.
void StopShake(const engine::Ref<Shake>& button) {
  if (Shake* each = button.Get()) each->StopAnimation();
}

void PlayShake(const engine::Ref<Shake>& button, float delay) {
  if (Shake* each = button.Get()) each->PlayAnimation(delay);
}

void ShowShake(const engine::Ref<Shake>& button, bool shown) {
  if (Shake* each = button.Get()) each->GetGameObject().SetActive(shown);
}

// The shown garage vehicle's wheels, which also dress its rider.
void DressShownVehicle(int character) {
  const UIVehiclesController* garage = UIVehiclesController::Instance();
  const UIVehicleComponent* shown = garage ? garage->ActualVehicle() : nullptr;
  // The character id is cast straight to a WheelType, so the two numberings have to stay in step.
  // With no garage, no shown vehicle or no wheels nothing is dressed.
  if (VehicleWheels* wheels = shown ? shown->wheels.Get() : nullptr) wheels->SetWheels(static_cast<WheelType>(character));
}

// Moves the bar by a share of the gap that is left, so repeated calls slow down near the target:
// from 0.5 towards 1.0 a blend of 0.1 gives 0.55, and a blend of 1 lands on the target.
void EaseFill(const engine::Ref<engine::Image>& bar, float target, float blend) {
  if (engine::Image* image = bar.Get()) image->fillAmount = engine::Mathf::Lerp(image->fillAmount, target, blend);
}

}  // namespace

// ParamSteps steps of 0.06 make up ParamTotalDelta (5 x 0.06 = 0.3), so the three values must
// change together. Level 4 still yields 0.06, level 5 yields 0.
float UserInterface::ParamDelta() { return VehicleLevel(Values::selectedVehicle) < ParamSteps ? 0.06f : 0.0f; }
// The ceiling counts from the default speed, not the current one, so it stays put while the
// vehicle is upgraded.
float UserInterface::VehicleMaxSpeed() { return Conf::GetVehicleDefaultSpeed(Values::selectedVehicle) + ParamTotalDelta; }
float UserInterface::VehicleMaxHandling() {
  return Conf::GetVehicleDefaultHandling(Values::selectedVehicle) + ParamTotalDelta;
}

void UserInterface::ShowObject(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* each = object.Get()) each->SetActive(shown);
}

void UserInterface::SetParamsHeight(const engine::Ref<engine::RectTransform>& panel, float height) {
  if (engine::RectTransform* rect = panel.Get()) rect->SetSizeDelta({rect->SizeDelta().x, height});
}

void UserInterface::ChangeVehicle(int id, float scrollSpeed) {
  if (!IsVehicle(id)) {
    engine::Debug::LogError("UserInterface.ChangeVehicle: no vehicle " + std::to_string(id) + "; nothing selected");
    return;
  }
  // Only an owned vehicle becomes the saved one. A locked one is merely selected for display, so
  // looking at it does not change what the next run rides.
  if (VehicleUnlocked(id)) Values::vehicle.SetValue(id);
  // Must be set before UpdateUpgrade below, which reads the selection from here and not from an
  // argument.
  Values::selectedVehicle = id;
  if (UIVehicleModels* models = UIVehicleModels::Instance()) models->Set(id);
  DressShownVehicle(Values::selectedCharacter);
  UpdateButtons(Values::level.Value(), id);
  UpdateUpgrade();
  SetText(vehiclePrice, DisplayFormat::N0(Conf::GetVehiclePrice(id)));
  // Spreads ids 0 to 9 over the scroll range: id 0 gives 0, id 3 gives about 0.33, id 9 gives 1.
  // The clamp holds higher ids at the end of the list.
  bikeScrollerTarget_ = engine::Mathf::Clamp01(static_cast<float>(id) / 9.0f);
  StartBikeScrollerFocus(scrollSpeed);
  // Raised last, so listeners find the selection, buttons and prices already updated.
  OnVehicleChange.Raise(id);
}

void UserInterface::UpdateButtons(int levelNumber, int vehicle) {
  SetText(level, kLevelPrefix + DisplayFormat::N0(levelNumber));
  // Every fifth level is a chase (10 is, 11 is not), by the same test FinalizePlay uses to pick
  // the side lanes.
  const bool chase = levelNumber % 5 == 0;
  const bool unlocked = VehicleUnlocked(vehicle);
  ShowObject(playLevel, unlocked && !chase);
  ShowObject(playChase, unlocked && chase);
  ShowObject(unlockVehicle, !unlocked);
  ShowObject(tryLevel, !chase);
  ShowObject(tryChase, chase);
}

void UserInterface::UpdateUpgrade(int) {
  const int vehicle = Values::selectedVehicle;
  const int levelNow = VehicleLevel(vehicle);
  const int price = Conf::GetUpgradePrice(levelNow);
  const bool offer = levelNow < ParamSteps && VehicleUnlocked(vehicle);
  SetParamsHeight(vehicleParams, offer ? kVehicleParamsOffer : kVehicleParamsPlain);
  SetText(vehicleUpgradePrice, DisplayFormat::N0(price));
  ShowShake(upgradeVehicleDiamonds, offer);
  ShowShake(upgradeVehicleFree, offer);
  // Both shakes stop before either is started again, so a button that is no longer affordable does
  // not keep an earlier shake.
  StopShake(upgradeVehicleDiamonds);
  StopShake(upgradeVehicleFree);
  if (!offer) return;
  const bool affordable = Values::diamonds.Value() >= price;
  if (affordable) PlayShake(upgradeVehicleDiamonds, 0.0f);
  // When both buttons shake, the free one starts half a second later. With too few diamonds it is
  // the only one and starts at once.
  PlayShake(upgradeVehicleFree, affordable ? 0.5f : 0.0f);
}

void UserInterface::UnlockVehicle() {
  const int vehicle = Values::selectedVehicle;
  const int price = Conf::GetVehiclePrice(vehicle);
  // A balance equal to the price is enough. A vehicle already owned is refused, so a second tap
  // does not pay twice.
  if (!IsVehicle(vehicle) || Values::diamonds.Value() < price || VehicleUnlocked(vehicle)) return;
  {
    // The price paid and the bike bought are stored together.
    engine::Settings::WriteGroup group;
    // UpdateUpgrade listens to this value and may run while the vehicle still counts as locked;
    // the ChangeVehicle call at the end redraws the panel from the final state.
    Values::diamonds.SetValue(Values::diamonds.Value() - price);
    Values::vehicleUnlocked[At(vehicle)].SetValue(true);
    Values::vehicle.SetValue(vehicle);
  }
  Analytics::ReportVehicleUnlocked(vehicle);
  ChangeVehicle(vehicle, 5.0f);
}

void UserInterface::TryVehicle() {
  Services::ShowVideo(Video::Placement::TryVehicle, [this](VideoResult result) { TryVehicleVideoCallback(result); });
}

// Works on the vehicle selected when the video ends, since the request does not carry the id
// along.
void UserInterface::TryVehicleVideoCallback(VideoResult result) {
  if (result == VideoResult::Fail || !IsVehicle(Values::selectedVehicle)) return;
  // The tried bike rides the next run only: it is not saved as the ridden one.
  triedVehicle_ = Values::selectedVehicle;
  Analytics::ReportVehicleTried(Values::selectedVehicle);
  // The tried vehicle has to be stored before this call, because FinalizePlay asks RiddenVehicle
  // for the one to load. Menu clears it after the run.
  Play();
}

void UserInterface::UpgradeVehicle() { UpgradeVehicle(Conf::GetUpgradePrice(VehicleLevel(Values::selectedVehicle))); }

void UserInterface::UpgradeVehicle(int price) {
  const int vehicle = Values::selectedVehicle;
  // Level 4 passes and becomes 5, the last level; level 5 is refused. A refusal changes nothing
  // and raises no event.
  if (!IsVehicle(vehicle) || VehicleLevel(vehicle) > ParamSteps - 1 || Values::diamonds.Value() < price) return;
  const int next = VehicleLevel(vehicle) + 1;
  {
    engine::Settings::WriteGroup group;
    Values::diamonds.SetValue(Values::diamonds.Value() - price);
    Values::vehicleLevel[At(vehicle)].SetValue(next);
  }
  Raise(vehicleUpgraded, 1);
  Analytics::ReportVehicleUpgraded(next);
  // Needed even though diamond changes refresh the panel too: that refresh can come before the new
  // level is written, and a free upgrade leaves the balance as it was.
  UpdateUpgrade();
}

void UserInterface::UpgradeVehicleForFree() {
  Services::ShowVideo(Video::Placement::UpgradeVehicle, [this](VideoResult result) { UpgradeVehicleVideoCallback(result); });
}

void UserInterface::UpgradeVehicleVideoCallback(VideoResult result) {
  // The video stands in for the price: at 0 the upgrade takes the same path as a paid one, with
  // the same level limit and quest event.
  if (result != VideoResult::Fail) UpgradeVehicle(0);
}

void UserInterface::ChangeCharacter(int id, float scrollSpeed) {
  if (!IsCharacter(id)) {
    engine::Debug::LogError("UserInterface.ChangeCharacter: no character " + std::to_string(id) + "; nothing selected");
    return;
  }
  const bool unlocked = Values::characterUnlocked[At(id)].Value();
  const bool trial = OnTrial(id);
  const int price = Conf::GetCharacterPrice(id);
  StopShake(unlockCharacter);
  StopShake(tryCharacter);
  // Three cases: an owned character is saved as the worn one, one on trial is selected without
  // being saved, and a locked one gets the offer with its shaking buttons.
  if (unlocked) {
    Values::character.SetValue(id);
  } else if (!trial) {
    const bool affordable = Values::diamonds.Value() >= price;
    if (affordable) PlayShake(unlockCharacter, 0.0f);
    PlayShake(tryCharacter, affordable ? 0.5f : 0.0f);
  }
  Values::selectedCharacter = id;
  DressShownVehicle(id);
  const bool offer = !unlocked && !trial;
  SetParamsHeight(characterParams, offer ? kCharacterParamsOffer : kCharacterParamsPlain);
  SetText(characterPrice, DisplayFormat::N0(price));
  ShowShake(unlockCharacter, offer);
  ShowShake(tryCharacter, offer);
  // Ids 0 to 10 span this list, so id 5 sits at 0.5; the vehicle list divides by 9 instead.
  characterScrollerTarget_ = engine::Mathf::Clamp01(static_cast<float>(id) / 10.0f);
  StartCharacterScrollerFocus(scrollSpeed);
  OnCharacterChange.Raise(id);
}

void UserInterface::UnlockCharacter() {
  const int character = Values::selectedCharacter;
  const int price = Conf::GetCharacterPrice(character);
  if (!IsCharacter(character) || Values::diamonds.Value() < price || Values::characterUnlocked[At(character)].Value()) return;
  {
    engine::Settings::WriteGroup group;
    Values::diamonds.SetValue(Values::diamonds.Value() - price);
    Values::characterUnlocked[At(character)].SetValue(true);
  }
  Analytics::ReportCharacterUnlocked(character);
  // The unlock must be written first: ChangeCharacter then finds the character owned, saves it as
  // the worn one and hides the offer.
  ChangeCharacter(character, 5.0f);
}

void UserInterface::TryCharacter() {
  Services::ShowVideo(Video::Placement::TryCharacter, [this](VideoResult result) { TryCharacterVideoCallback(result); });
}

void UserInterface::TryCharacterVideoCallback(VideoResult result) {
  const int character = Values::selectedCharacter;
  if (result == VideoResult::Fail || !IsCharacter(character)) return;
  // Trying the same character again adds no second entry to the list.
  if (!OnTrial(character)) Values::trialCharacters.push_back(character);
  Analytics::ReportCharacterTried(character);
  // Unlike a tried vehicle, this starts no run. The character is selected again, now as a trial,
  // which removes the offer.
  ChangeCharacter(character, 5.0f);
}

void UserInterface::StartBikeScrollerFocus(float speed) {
  // The routine gets the target's address, so a later selection also steers a glide that is
  // already running.
  StartRoutine("BikeScrollerFocus", ScrollerFocus(bikeScroller, &bikeScrollerTarget_, speed));
}

void UserInterface::StartCharacterScrollerFocus(float speed) {
  StartRoutine("CharacterScrollerFocus", ScrollerFocus(characterScroller, &characterScrollerTarget_, speed));
}

void UserInterface::EndBikeScrollerFocus() {
  StopRoutine("BikeScrollerFocus");
  // ShowBikes has to stop as well: it may still be waiting, and would then call ChangeVehicle and
  // start the glide again during the run.
  StopRoutine("ShowBikes");
}

void UserInterface::EndCharacterScrollerFocus() {
  StopRoutine("CharacterScrollerFocus");
  StopRoutine("ShowCharacters");
}

// Glides the list towards its target every frame, for as long as it runs.
engine::Routine UserInterface::ScrollerFocus(engine::Ref<engine::ScrollRect> scroller, const float* target, float speed) {
  for (;;) {
    // Looked up anew each frame, so a list that is missing is skipped while the loop goes on.
    // Unscaled time keeps it moving while the game is paused.
    if (engine::ScrollRect* list = scroller.Get())
      list->horizontalNormalizedPosition =
          engine::Mathf::Lerp(list->horizontalNormalizedPosition, *target, engine::Time::UnscaledDeltaTime() * speed);
    co_await engine::NextFrame{};
  }
}

bool UserInterface::MenuCovered() const {
  const Map* levels = map.Get();
  const Quests::UI::QuestsWindow* quests = questsWindow.Get();
  // A map or quests window that is not set counts as closed, so the routines waiting on this do
  // not hang.
  return (levels && levels->Active()) || (quests && quests->Active());
}

// After a run: once the map and the quests window are gone, the list jumps to its end and glides
// back to the ridden vehicle or the worn character.
engine::Routine UserInterface::ShowList(bool bikes) {
  co_await engine::NextFrame{};
  while (MenuCovered()) co_await engine::NextFrame{};
  if (engine::ScrollRect* list = (bikes ? bikeScroller : characterScroller).Get()) list->horizontalNormalizedPosition = 1.0f;
  // Real time, because the finished run stays paused under the menu and a wait on game time could
  // not end.
  co_await engine::WaitForSecondsRealtime{0.3f};
  if (bikes) {
    // Goes back to the saved vehicle, so a locked one that was only tried or looked at loses the
    // selection here.
    ChangeVehicle(Values::vehicle.Value(), 2.0f);
  } else {
    ChangeCharacter(Values::character.Value(), 2.0f);
  }
}

void UserInterface::UpdateStatBars(float blend) {
  const int vehicle = Values::selectedVehicle;
  const float speed = Conf::GetVehicleSpeed(vehicle);
  const float handling = Conf::GetVehicleHandling(vehicle);
  // Vitality is shown as a share of 3, so a value of 2 fills two thirds of the bar.
  EaseFill(vitality, static_cast<float>(Conf::GetCharacterVitality(Values::selectedCharacter)) / 3.0f, blend);
  EaseFill(currentSpeed, speed / ParamMax, blend);
  // Shows what one more upgrade would give: a speed of 1.0 aims at 1.06 / 1.3, about 0.82. At the
  // top level the step is 0 and this bar meets the current one.
  EaseFill(targetSpeed, (speed + ParamDelta()) / ParamMax, blend);
  EaseFill(maxSpeed, VehicleMaxSpeed() / ParamMax, blend);
  EaseFill(currentHandling, handling / ParamMax, blend);
  EaseFill(targetHandling, (handling + ParamDelta()) / ParamMax, blend);
  EaseFill(maxHandling, VehicleMaxHandling() / ParamMax, blend);
  // The sine's -1 to 1 is shifted and halved to 0 to 1, so the colour swings fully between the
  // two, once in about 1.26 seconds.
  const engine::Color pulse =
      engine::Color::Lerp(defColor, altColor, (std::sin(engine::Time::UnscaledTime() * 5.0f) + 1.0f) * 0.5f);
  for (const engine::Ref<engine::Image>* bar : {&targetSpeed, &targetHandling})
    if (engine::Image* image = bar->Get()) image->color = pulse;
}

}  // namespace game
