/*
 * Shows a short banner for overtakes, near misses and wheelies and pays a bonus that grows with
 * the combo. Events from the bike and score code call Show, while Update detects wheelies by
 * polling. Both the combo and the banner's lifetime hang on tick_, the game time of the last shown
 * event. Awake must fill containers_ before any label is set.
 */
#include "src/run/gameplay/game_events.hpp"
#include "engine/core/routine_reserve.hpp"

#include "src/economy/quests/quest_event.hpp"
#include "src/foundation/bases/alpha_anim.hpp"
#include "src/foundation/values/values.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"
#include "src/run/presentation/bike_animations.hpp"
#include "src/run/score/player_vehicle_controler.hpp"

namespace game {

namespace {

// A whole number with "," between groups of three digits.
std::string Grouped(int value) {
  // Widened before negating because the lowest int has no positive counterpart.
  std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  // Works from the right so that earlier insertions don't move later positions: 1234567 becomes
  // 1234,567 and then 1,234,567.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return value < 0 ? "-" + digits : digits;
}

void Raise(Quests::Event* channel, int value) {
  if (channel) channel->Invoke(value);
}

}  // namespace

void GameEvents::Awake() {
  engine::ReserveRoutineFrames(1, [this] { return ShowAnimation(); });
  // SetLabel indexes containers_ by Slot, so this order has to match the Slot values.
  const engine::Ref<engine::GameObject>* elements[] = {&icon, &name, &combo, &reward};
  for (std::size_t i = 0; i < containers_.size(); ++i)
    if (engine::GameObject* element = elements[i]->Get()) containers_[i].emplace(*element);
  BikeAnimations::OnStuntEnd.Add(this, [this] { ++stuntIndex_; });
  PlayerVehicleController::OnOvertake.Add(this, [this] { Show(EventType::Overtake); });
  PlayerVehicleControler::OnCloseOvertake.Add(this, [this] { Show(EventType::NearMiss); });
  PlayerVehicleController::OnLevelCompleted.Add(this, [this] { FadeOut(); });
  GameplayController::OnGameOver.Add(this, [this] { FadeOut(); });
  GameplayController::OnGameStart.Add(this, [this] { GameStarted(); });
  if (AlphaAnim* fader = anim.Get()) fader->SetActive(false, true);
}

void GameEvents::Start() { score_ = PlayerVehicleControler::Instance(); }

void GameEvents::GameStarted() {
  Values::bonusDiamonds = 0;
  comboCount_ = 0;
}

void GameEvents::FadeOut() {
  if (AlphaAnim* fader = anim.Get()) fader->SetActive(false);
}

void GameEvents::SetLabel(Slot slot, const std::string& text) {
  if (const auto& element = containers_[slot])
    if (engine::Text* label = element->Label()) label->text = text;
}

void GameEvents::Show(EventType type) {
  const float now = engine::Time::GameTime();
  // A dropped event leaves tick_ alone and so doesn't extend the combo. A dropped wheelie also
  // leaves shownStuntIndex_ unchanged, so Update tries it again next frame.
  if (now - tick_ < kMinInterval) return;
  if (const PlayerVehicleController* bike = PlayerVehicleController::Instance(); bike && bike->Finished()) return;
  if (const GameplayController* run = GameplayController::Instance(); run && run->gameOver) return;

  if (engine::Image* bar = fill.Get()) bar->fillAmount = 1.0f;
  switch (type) {
    case EventType::Overtake:
      SetLabel(kName, "OVERTAKE");
      Raise(overtaken, 1);
      break;
    case EventType::NearMiss:
      SetLabel(kName, "NEAR MISS");
      Raise(nearMiss, 1);
      break;
    case EventType::Wheelie:
      SetLabel(kName, "WHEELIE");
      Raise(oneWheel, 1);
      shownStuntIndex_ = stuntIndex_;
      break;
  }
  engine::GameObject* comboObject = combo.Get();
  // Compares with the previous event, so tick_ may only be updated further down.
  if (now - tick_ < kComboWindow) {
    ++comboCount_;
    if (comboObject) comboObject->SetActive(true);
    SetLabel(kCombo, "COMBO X" + Grouped(comboCount_));
  } else {
    comboCount_ = 1;
    if (comboObject) comboObject->SetActive(false);
  }
  Raise(comboEvent, comboCount_);
  // Each step pays its own count: a chain of three adds 1 + 2 + 3 = 6 times kRewardPerCombo.
  const int bonus = kRewardPerCombo * comboCount_;
  Values::bonusDiamonds += bonus;
  SetLabel(kReward, "+ " + Grouped(bonus));
  tick_ = now;
  if (AlphaAnim* fader = anim.Get()) fader->SetActive(true);
  StopRoutine("ShowAnimation");
  StartRoutine("ShowAnimation", ShowAnimation());
}

engine::Routine GameEvents::ShowAnimation() {
  for (std::size_t i = 0; i < containers_.size(); ++i) {
    // The elements appear 0.1 s apart, the fourth after 0.3 s; an empty slot still takes its turn.
    if (i > 0) co_await engine::WaitForSecondsRealtime{0.1f};
    if (containers_[i]) containers_[i]->Show();
  }
}

void GameEvents::Update() {
  const float passed = engine::Time::GameTime() - tick_;
  // The bar drains from 1 to 0 over the combo window, showing how long the next event still
  // counts.
  if (engine::Image* bar = fill.Get()) bar->fillAmount = 1.0f - engine::Mathf::Clamp(passed / kComboWindow, 0.0f, 1.0f);
  if (passed >= kComboWindow)
    if (AlphaAnim* fader = anim.Get(); fader && fader->Active()) fader->SetActive(false);
  for (auto& element : containers_)
    if (element) element->UpdateScale();
  // Polled each frame, so the index check limits it to one banner per stunt: Show sets the two
  // equal, and only the end of a stunt raises stuntIndex_ again.
  if (const PlayerVehicleControler* score = score_.Get();
      score && score->StuntsDrive() && score->PassedStuntsTime() > kWheelieTime && shownStuntIndex_ < stuntIndex_)
    Show(EventType::Wheelie);
}

}  // namespace game
