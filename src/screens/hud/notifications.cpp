/*
 * Shows short texts that fade in and out over the race. Near misses and collisions arrive as
 * events, while stunts are polled in Update. Near misses and stunts share the top labels, their
 * rotation and the one-second gate; collisions use the first center label and skip the gate. Each
 * text runs in its own routine, whose type sets duration and scaling.
 */
#include "src/screens/hud/notifications.hpp"

#include "engine/core/facades.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/presentation/bike_animations.hpp"
#include "src/run/score/player_vehicle_controler.hpp"

namespace game {

namespace {

void SetAlpha(engine::Text* label, float alpha) {
  if (label) label->color.a = alpha;
}

}  // namespace

void Notifications::Awake() {
  for (const auto* list : {&top, &center})
    for (const engine::Ref<engine::Text>& label : *list) SetAlpha(label.Get(), 0.0f);
  if (engine::Image* image = dimmer.Get()) image->color.a = 0.0f;
  PlayerVehicleControler::OnCloseOvertake.Add(this, &Notifications::NearMiss);
  PlayerVehicleController::OnVehicleCollision.Add(this, &Notifications::Collision);
  BikeAnimations::OnStuntEnd.Add(this, &Notifications::StuntEnded);
}

// These events are static, so each handler added in Awake has to be removed before the object
// goes.
void Notifications::OnDestroy() {
  PlayerVehicleControler::OnCloseOvertake.Remove(this, &Notifications::NearMiss);
  PlayerVehicleController::OnVehicleCollision.Remove(this, &Notifications::Collision);
  BikeAnimations::OnStuntEnd.Remove(this, &Notifications::StuntEnded);
}

// One second outlasts the 0.8 s of a top text, so one ends before the next begins.
bool Notifications::TooSoon() const { return engine::Time::GameTime() - tick_ < 1.0f; }

void Notifications::Begin(const engine::Ref<engine::Text>& label, std::string text, int type) {
  engine::Text* target = label.Get();
  if (!target) return;
  StartRoutine(Notification(Data{target, std::move(text), type}));
}

void Notifications::NearMiss() {
  if (TooSoon() || top.empty() || nearMissTexts.empty()) return;
  Begin(top[topIndex_ % top.size()], nearMissTexts[nearMissIndex_ % nearMissTexts.size()], 0);
  tick_ = engine::Time::GameTime();
  // With three labels the index runs 0, 1, 2, 0, shared with Stunt.
  topIndex_ = (topIndex_ + 1) % top.size();
  nearMissIndex_ = (nearMissIndex_ + 1) % nearMissTexts.size();
}

void Notifications::Update() {
  // Equal counters mean the current stunt has had its text; StuntEnded raises stuntIndex_ and
  // allows the next one.
  if (shownStuntIndex_ >= stuntIndex_) return;
  const PlayerVehicleControler* score = PlayerVehicleControler::Instance();
  if (score && score->StuntsDrive() && score->PassedStuntsTime() > 1.0f) Stunt();
}

void Notifications::Stunt() {
  // Returning here leaves shownStuntIndex_ behind, so Update tries again next frame.
  if (TooSoon() || top.empty()) return;
  Begin(top[topIndex_ % top.size()], StuntText, 1);
  tick_ = engine::Time::GameTime();
  topIndex_ = (topIndex_ + 1) % top.size();
  shownStuntIndex_ = stuntIndex_;
}

void Notifications::StuntEnded() { ++stuntIndex_; }

void Notifications::Collision() {
  if (!center.empty()) Begin(center.front(), CollisionText, 2);
}

engine::Routine Notifications::Notification(Data data) {
  // Looked up again after each wait, because the label may be destroyed between frames; the
  // routine then ends.
  const engine::Ref<engine::Text> label(data.label);
  const float duration = data.type == 2 ? 1.2f : 0.8f;
  constexpr float kFade = 0.2f;
  const float start = engine::Time::GameTime();
  data.label->text = data.text;
  for (;;) {
    engine::Text* text = label.Get();
    if (!text) co_return;
    const float t = engine::Time::GameTime() - start;
    if (t >= duration) {
      SetAlpha(text, 0.0f);
      if (engine::Image* image = dimmer.Get()) image->color.a = 0.0f;
      co_return;
    }
    // For a 0.8 s text, alpha is 0.5 at 0.1 s, 1 from 0.2 to 0.6 s and 0.5 again at 0.7 s.
    float alpha = 1.0f;
    if (t < kFade) {
      alpha = engine::Mathf::Clamp01(t / kFade);
    } else if (t > duration - kFade) {
      alpha = 1.0f - engine::Mathf::Clamp01((t - (duration - kFade)) / kFade);
    }
    SetAlpha(text, alpha);
    float scale = 1.0f;
    // Stunt texts pulse: scale 1.3 at 0.3 s, back to 1 at 0.6 s. Near misses grow steadily to 1.3,
    // and collisions stay at 1.
    if (data.type == 1) scale = 1.0f + engine::Mathf::PingPong(t, 0.3f);
    if (data.type == 0) scale = engine::Mathf::Lerp(1.0f, 1.3f, t / duration);
    text->GetTransform().SetLocalScale({scale, scale, scale});
    co_await engine::NextFrame{};
  }
}

}  // namespace game
