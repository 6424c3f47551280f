#pragma once

#include <functional>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

class UserInterface;

// Base of every faded panel: shows and hides the panel by fading its fading group (a
// CanvasGroup on the same object) and switching the panel object on and off, and reports the
// end of each transition through a one-shot completion callback.
//
// States: hidden (off, alpha 0), showing (on, alpha rising), shown (on, alpha 1), hiding (on,
// alpha falling). Fades run on real time, so they finish while the game is paused; a full fade
// takes `duration` seconds and a fade from the middle only its remaining share. The callback slot
// holds one callback; a replaced callback is never called.
//
// A fade cut short because the panel object or this component was switched off by something
// else ends at once where it was heading: a hide completes (alpha 0, panel off), a show leaves
// alpha 1 on a panel that stays off; either way the callback is called.
class AlphaAnim : public engine::Component {
 public:
  float duration = 0.15f;  // seconds of a full fade from alpha 0 to 1 or back
  engine::Event<> onShow{"onShow"};  // raised whenever the panel is shown

  // Shows or hides the panel; `immediate` skips the fade. A request that changes nothing calls
  // the callback at once.
  virtual void SetActive(bool active, bool immediate = false, std::function<void()> onComplete = nullptr);

  // The panel's logical visibility; before the first SetActive, the object's own on-switch.
  [[nodiscard]] bool Active() const;
  [[nodiscard]] bool AnimInProgress() const { return animInProgress_; }
  [[nodiscard]] engine::Vector3 Position() const { return GetTransform().Position(); }
  void SetPosition(engine::Vector3 position) { GetTransform().SetPosition(position); }
  [[nodiscard]] engine::RectTransform* RectPlacement();

  void Awake() override;
  void OnDisable() override;

 protected:
  [[nodiscard]] engine::Transform& Transform() const { return GetTransform(); }
  // The panel's fading group; null (reported once) when the panel has none.
  [[nodiscard]] engine::CanvasGroup* FadeGroup();
  // The nearest screens root among the panel's object and its parents; looked up again once the
  // cached one is gone, null when there is none.
  [[nodiscard]] game::UserInterface* UserInterface();

 private:
  static constexpr const char* AnimName = "Anim";

  engine::Routine Fade(bool show);
  void ApplyImmediately(bool active);
  void CallCompletion();
  [[nodiscard]] float Alpha();
  void SetAlpha(float alpha);

  std::function<void()> onComplete_;
  engine::Ref<engine::RectTransform> rectPlacement_;
  engine::Ref<engine::CanvasGroup> fadeGroup_;
  engine::Ref<game::UserInterface> userInterface_;
  float time_ = 0.0f;
  float startAlpha_ = 0.0f;
  float targetAlpha_ = 0.0f;
  float targetDuration_ = 0.0f;
  mutable std::optional<bool> active_;
  bool animInProgress_ = false;
  bool missingGroupReported_ = false;
};

}  // namespace game
