#include "src/foundation/bases/alpha_anim.hpp"

#include <utility>

#include "engine/core/facades.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/routine_reserve.hpp"
#include "engine/math/mathf.hpp"
#include "src/screens/user_interface.hpp"

namespace game {

bool AlphaAnim::Active() const {
  if (!active_) active_ = GetGameObject().ActiveSelf();
  return *active_;
}

engine::RectTransform* AlphaAnim::RectPlacement() {
  if (!rectPlacement_) rectPlacement_ = GetGameObject().GetComponent<engine::RectTransform>();
  return rectPlacement_.Get();
}

game::UserInterface* AlphaAnim::UserInterface() {
  if (!userInterface_) userInterface_ = GetGameObject().GetComponentInParent<game::UserInterface>();
  return userInterface_.Get();
}

engine::CanvasGroup* AlphaAnim::FadeGroup() {
  if (!fadeGroup_) fadeGroup_ = GetGameObject().GetComponent<engine::CanvasGroup>();
  if (!fadeGroup_ && !missingGroupReported_) {
    missingGroupReported_ = true;
    engine::Debug::LogError("AlphaAnim: panel \"" + Name() + "\" has no CanvasGroup; it is shown and hidden without fading");
  }
  return fadeGroup_.Get();
}

float AlphaAnim::Alpha() {
  engine::CanvasGroup* group = FadeGroup();
  return group ? group->alpha : (GetGameObject().ActiveSelf() ? 1.0f : 0.0f);
}

void AlphaAnim::SetAlpha(float alpha) {
  if (engine::CanvasGroup* group = FadeGroup()) group->alpha = alpha;
}

void AlphaAnim::SetActive(bool active, bool immediate, std::function<void()> onComplete) {
  active_ = active;
  onComplete_ = std::move(onComplete);  // a replaced callback is dropped
  engine::CanvasGroup* group = FadeGroup();
  if (group) group->blocksRaycasts = active;
  if (!immediate) {
    engine::GameObject& panel = GetGameObject();
    if (panel.ActiveSelf() == active && !animInProgress_) {
      CallCompletion();  // nothing visible changes
      return;
    }
    if (active) {
      panel.SetActive(true);
      onShow.Raise();
    }
    if (panel.ActiveInHierarchy() && group) {
      StartRoutine(AnimName, Fade(active));  // replaces a running fade
      return;
    }
  }
  ApplyImmediately(active);
}

void AlphaAnim::ApplyImmediately(bool active) {
  // A running fade would undo the jump on its next step.
  StopRoutine(AnimName);
  animInProgress_ = false;
  SetAlpha(active ? 1.0f : 0.0f);
  GetGameObject().SetActive(active);
  if (active) onShow.Raise();
  CallCompletion();
}

void AlphaAnim::CallCompletion() {
  std::function<void()> callback = std::exchange(onComplete_, nullptr);
  if (callback) callback();
}

engine::Routine AlphaAnim::Fade(bool show) {
  animInProgress_ = true;
  time_ = 0.0f;
  startAlpha_ = Alpha();
  targetAlpha_ = show ? 1.0f : 0.0f;
  targetDuration_ = show ? (1.0f - startAlpha_) * duration : startAlpha_ * duration;
  while (time_ < targetDuration_) {
    SetAlpha(engine::Mathf::Lerp(startAlpha_, targetAlpha_, time_ / targetDuration_));
    time_ += engine::Time::UnscaledDeltaTime();
    co_await engine::NextFrame{};
  }
  SetAlpha(targetAlpha_);
  co_await engine::NextFrame{};
  animInProgress_ = false;
  // The panel is off before the hide's callback runs; nothing here touches the panel after the
  // callback, which may start another fade.
  std::function<void()> callback = std::exchange(onComplete_, nullptr);
  if (!show) GetGameObject().SetActive(false);
  if (callback) callback();
}

// Two fade frames wait in the routine pool: a fade that replaces a running one is made before
// the running one ends.
void AlphaAnim::Awake() { engine::ReserveRoutineFrames(2, [this] { return Fade(true); }); }

void AlphaAnim::OnDisable() {
  if (!animInProgress_) return;
  // Switched off mid-fade (the object or only this component): the fade stops where it is. The
  // transition ends where it was heading so the panel is in a consistent state, and its caller
  // is answered, since a caller waiting for the end would otherwise wait for ever.
  StopRoutine(AnimName);
  animInProgress_ = false;
  SetAlpha(targetAlpha_);
  if (targetAlpha_ == 0.0f && GetGameObject().ActiveSelf()) GetGameObject().SetActive(false);
  CallCompletion();
}

}  // namespace game
