#pragma once

#include "engine/engine.hpp"

namespace game {
class UserInterface;
namespace SOCore {
class FloatVariable;
namespace UI {
class IntDisplay;
}
}  // namespace SOCore
}  // namespace game

namespace game::QTE {

class BaseQTEDisplay;
class ICounter;
class QTESettings;

// A quick-time event: starts a counter and a display, and on the player's tap (or the counter's
// end) reaches the output of the section the time value stopped in. `TryStartCounting` starts it
// once per component.
class QTEvent : public engine::Component {
 public:
  virtual void StartCounting();
  bool TryStartCounting();
  // Stops the counter and the tap; reaches no output.
  void StopCounting();
  virtual void OnCountingFinished();

  [[nodiscard]] bool Reached() const { return reached_; }

  SOCore::FloatVariable* time = nullptr;
  QTESettings* settings = nullptr;
  engine::Ref<BaseQTEDisplay> display;

 protected:
  void StopListening();
  void OnClicked();
  ICounter* Counter();

 private:
  engine::SubscriptionId clicked_ = 0;
  bool reached_ = false;
};

// The level reward's event: the chosen output sets the reward multiplier, the reward label is
// refreshed, and one real second later the screen flow plays the video that pays the multiplied
// reward. Finishes while that second runs are ignored.
class AdQTE : public QTEvent {
 public:
  void OnCountingFinished() override;

  engine::Ref<UserInterface> userInterface;
  engine::Ref<SOCore::UI::IntDisplay> rewardDisplay;

 private:
  engine::Routine Reward();
  bool animating_ = false;
};

// Plays the event in slow motion: time scale and physics step × `slowMotionTimeScale` while it
// counts, then back to 1 and 0.02 s.
class SlowMotionQTE : public QTEvent {
 public:
  void StartCounting() override;
  void OnCountingFinished() override;

  float slowMotionTimeScale = 0.1f;
};

// Starts the event on the same object once (for the scene's controls and animations).
class QTEInvoker : public engine::Component {
 public:
  void Awake() override;
  bool TryInvoke();

 private:
  engine::Ref<QTEvent> qte_;
};

}  // namespace game::QTE
