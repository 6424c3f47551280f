/*
 * Mirrors the run's progress and lives in two bars. Update reads both values each frame, while the
 * shake is triggered by the LostLife event between Awake and OnDestroy. The draining level is
 * stored only in the image's fillAmount, which SetVitality reads back on the next frame.
 */
#include "src/screens/hud/head_up_display.hpp"

#include "engine/core/facades.hpp"
#include "engine/math/mathf.hpp"
#include "engine/ui/anchored_position_shake.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/run/driving/player_vehicle_controller.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"

namespace game {

namespace {

// The cast keeps the fraction: 2 lives give 0.667, where integer division would give 0.
float LivesShare() { return static_cast<float>(Conf::lives) / 3.0f; }

}  // namespace

PlayerVehicleController* HeadUpDisplay::Vehicle() { return PlayerVehicleController::Instance(); }

void HeadUpDisplay::Awake() {
  if (engine::Image* bar = vitality.Get()) bar->color = vitalityGradient.Evaluate(LivesShare());
  SetLevelProgress(0.0f);
  GameplayController::LostLife.Add(this, &HeadUpDisplay::ShakeVitalityBar);
}

// The event is static and can outlive this panel, so the handler must be removed here.
void HeadUpDisplay::OnDestroy() { GameplayController::LostLife.Remove(this, &HeadUpDisplay::ShakeVitalityBar); }

void HeadUpDisplay::Update() {
  const PlayerVehicleController* vehicle = Vehicle();
  // Without a vehicle both bars keep their last state.
  if (!vehicle) return;
  SetLevelProgress(vehicle->Progress());
  SetVitality(LivesShare());
}

void HeadUpDisplay::SetLevelProgress(float value) {
  const float fill = engine::Mathf::Clamp01(value) * 0.89f + 0.055f;
  if (engine::Image* bar = levelProgress.Get()) bar->fillAmount = fill;
  if (engine::RectTransform* pointer = levelPointer.Get()) {
    engine::Vector2 at = pointer->AnchoredPosition();
    // Placed by the fill, not the raw value: progress 0 gives fill 0.055 and x -267, progress 1
    // gives 0.945 and x 267.
    at.x = engine::Mathf::Lerp(-300.0f, 300.0f, fill);
    pointer->SetAnchoredPosition(at);
  }
}

void HeadUpDisplay::SetVitality(float value) {
  engine::Image* bar = vitality.Get();
  if (!bar) return;
  const float fill = bar->fillAmount;
  // Each frame closes a share of the remaining gap: at 0.02 s that is 4 %, so 1.0 heading for
  // 0.667 becomes 0.987. The flash is full from a gap of one third and fades as the bar catches
  // up. A gained life jumps at once.
  if (value < fill) {
    const float gap = engine::Mathf::Clamp01((fill - value) * 3.0f);
    bar->fillAmount = engine::Mathf::Lerp(fill, value, 2.0f * engine::Time::DeltaTime());
    bar->color = engine::Color::Lerp(vitalityGradient.Evaluate(value), deltaColor, gap);
  } else {
    bar->fillAmount = LivesShare();
    bar->color = vitalityGradient.Evaluate(value);
  }
}

void HeadUpDisplay::ShakeVitalityBar(int) {
  if (engine::RectTransform* bar = vitalityBar.Get())
    engine::AnchoredPositionShake::Shake(*bar, {.duration = 1.0f, .strength = 50.0f, .vibrato = 10,
                                                .randomness = 90.0f, .snapping = false, .fadeOut = true});
}

}  // namespace game
