/*
 * Drives the overlay from the vehicle's hint by polling it in Update. One start time, reset by
 * Show, controls the repeat, the fade-out and the easing, and the stored state selects the colour,
 * the text and the scales. A missing hint hides the overlay and skips the animation.
 */
#include "src/run/input/tutorial.hpp"

#include "engine/core/facades.hpp"
#include "engine/core/game_object.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"

namespace game {

namespace {
constexpr const char* kTapAndHoldText = "TAP & HOLD";
constexpr const char* kReleaseText = "RELEASE";

void SetUniformScale(const engine::Ref<engine::Transform>& target, float size) {
  if (engine::Transform* transform = target.Get()) transform->SetLocalScale({size, size, size});
}

void EaseScale(const engine::Ref<engine::Transform>& target, float size, float t) {
  if (engine::Transform* transform = target.Get())
    transform->SetLocalScale(engine::Vector3::Lerp(transform->LocalScale(), {size, size, size}, t));
}
}  // namespace

void Tutorial::Awake() {
  if (engine::Transform* circleTransform = circle.Get())
    circleImage_ = circleTransform->GetGameObject().GetComponent<engine::Image>();
  label_ = GetGameObject().GetComponentInChildren<engine::Text>(true);
  content_ = GetGameObject().GetComponentInChildren<AlphaAnim>(true);
  if (AlphaAnim* fader = content_.Get()) fader->SetActive(false, true);
}

// The bike is created while the scene is built, so it exists by the time this starts.
void Tutorial::Start() { vehicle_ = Vehicle(); }

PlayerVehicleController* Tutorial::Vehicle() const { return PlayerVehicleController::Instance(); }

float Tutorial::CurrentTime() const { return engine::Time::GameTime() - tick_; }

bool Tutorial::Shown() const {
  const AlphaAnim* fader = content_.Get();
  return fader && fader->Active();
}

void Tutorial::Show(TutorialState state) {
  const auto index = static_cast<std::size_t>(state);
  if (engine::Image* image = circleImage_.Get()) image->color = colors[index];
  if (engine::Text* text = label_.Get()) text->text = state == TutorialState::TapAndHold ? kTapAndHoldText : kReleaseText;
  // Stored before the call below, because Show reads its start sizes through CurrentData, which
  // depends on this state.
  currentState_ = state;
  Show();
}

void Tutorial::Show() {
  const AnimData& data = CurrentData();
  SetUniformScale(hand, data.handStartSize);
  SetUniformScale(circle, data.circleStartSize);
  if (AlphaAnim* fader = content_.Get()) fader->SetActive(true);
  tick_ = engine::Time::GameTime();
}

void Tutorial::Hide() {
  if (AlphaAnim* fader = content_.Get()) fader->SetActive(false);
}

void Tutorial::Update() {
  const PlayerVehicleController* vehicle = vehicle_.Get();
  if (!vehicle) return;
  if (!vehicle->tutorialState) {
    // Checked first so that the fade-out is requested once and not again each frame.
    if (Shown()) Hide();
    return;
  }
  // A changed hint restarts the animation at once, without waiting for the repeat time.
  if (*vehicle->tutorialState != currentState_) Show(*vehicle->tutorialState);
  // Show resets the start time, so in the frame of a restart the two checks below see about 0 s
  // and do nothing.
  if (CurrentTime() > kRepeatSeconds) Show();
  if (CurrentTime() > kFadeOutSeconds && Shown()) Hide();
  if (CurrentTime() > kEaseFromSeconds) {
    const AnimData& data = CurrentData();
    // The step covers a share of the remaining distance, so the movement slows toward the end. At
    // 0.02 s per frame the share is 0.2, and a hand at 1.0 heading for 0.8 goes to 0.96, then
    // 0.928.
    const float t = engine::Time::DeltaTime() * kEaseRate;
    EaseScale(hand, data.handEndSize, t);
    EaseScale(circle, data.circleEndSize, t);
  }
}

}  // namespace game
