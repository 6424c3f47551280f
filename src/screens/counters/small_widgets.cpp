/*
 * Small independent board pieces: two multiplier lights driven by the bike's state, a caption that
 * swaps between two texts, and an overlay whose opacity fades. The caption and the overlay are
 * reached through cached scene instances. The overlay's setters and its Update share the lerping
 * flag and the current opacity, so a fade started by a call is carried on frame by frame until it
 * reaches zero.
 */
#include "src/screens/counters/small_widgets.hpp"

#include "engine/render/renderer.hpp"
#include "src/foundation/util/cached_instance.hpp"
#include "src/run/score/player_vehicle_controler.hpp"

namespace game {

engine::Ref<NoContentTextController> NoContentTextController::instance_;
engine::Ref<BloodController> BloodController::instance_;

void ScoreMultiplierIndicators::Update() {
  const PlayerVehicleControler* score = PlayerVehicleControler::Instance();
  const bool fast = score && score->HighSpeedDrive();
  const bool opposing = score && score->OpposingLaneDrive();
  // One condition lights the first indicator and both together light the second as well. SetActive
  // is called only on a difference, so an unchanged state costs no switch each frame.
  if (engine::GameObject* first = firstLevelIndicator.Get(); first && first->ActiveSelf() != (fast || opposing))
    first->SetActive(fast || opposing);
  if (engine::GameObject* second = secondLevelIndicator.Get(); second && second->ActiveSelf() != (fast && opposing))
    second->SetActive(fast && opposing);
}

NoContentTextController* NoContentTextController::Instance() { return CachedInstance(instance_); }

void NoContentTextController::ChangeTextToCanceled() {
  // The other caption is hidden before this one is shown, so the two do not overlap.
  if (engine::GameObject* none = noContentText.Get()) none->SetActive(false);
  if (engine::GameObject* canceled = canceledText.Get()) canceled->SetActive(true);
}

void NoContentTextController::ChangeTextToNoContent() {
  if (engine::GameObject* canceled = canceledText.Get()) canceled->SetActive(false);
  if (engine::GameObject* none = noContentText.Get()) none->SetActive(true);
}

BloodController* BloodController::Instance() {
  BloodController* found = CachedInstance(instance_);
  if (!found) engine::Debug::LogError("BloodController not found!");
  return found;
}

void BloodController::Awake() {
  engine::Transform& own = GetTransform();
  engine::Vector3 position = own.LocalPosition();
  // Centres the overlay on its parent in x and y but keeps its depth, then starts it fully
  // transparent.
  own.SetLocalPosition({0.0f, 0.0f, position.z});
  Apply(0.0f);
}

void BloodController::Apply(float alpha) {
  if (engine::Renderer* renderer = GetGameObject().GetComponent<engine::Renderer>()) renderer->GetMaterial().color.a = alpha;
}

void BloodController::SetBloodAlphaToFading(float a) {
  a = engine::Mathf::Clamp01(a);
  // A weaker request does not cut a stronger fade short: at 0.5, a call with 0.3 is ignored, while
  // 0.8 restarts the fade from 0.8.
  if (a <= tagetAlpha) return;
  tagetAlpha = a;
  Apply(a);
  lerping = true;
}

void BloodController::SetStaticBloodAlpha(float a) {
  // Cleared so that the next Update does not overwrite the fixed opacity.
  lerping = false;
  Apply(a);
}

void BloodController::Update() {
  if (!lerping) return;
  // The step is per frame, not per second: with the defaults, a fade from 0.3 takes about 200
  // frames (0.3 / 0.0015).
  tagetAlpha -= lerpSpeed * multiplierOfSpeed;
  if (tagetAlpha <= 0.0f) {
    // Held at zero so that the last Apply does not write a negative opacity.
    tagetAlpha = 0.0f;
    lerping = false;
  }
  Apply(tagetAlpha);
}

}  // namespace game
