/*
 * Runs a boost's countdown as a named routine that wakes at the end of each frame, adds the
 * frame's time and redraws the ring and the number. `StartTimer` fixes the share of the duration
 * one segment stands for, so `elements` must be filled before it is called.
 */
#include "src/screens/race/booster_timer.hpp"

#include <string>

#include "engine/render/sprite_font.hpp"
#include "src/screens/timers_controller.hpp"

namespace game {

void BoosterTimer::StartTimer() {
  isActive = true;
  step = elements.empty() ? 1.0f : 1.0f / static_cast<float>(elements.size());
  StartRoutine("Timer", Timer());
}

void BoosterTimer::StopTimer() {
  isActive = false;
  StopRoutine("Timer");
}

void BoosterTimer::ShowPassed(float passed, float duration) {
  // With 10 segments `step` is 0.1, so 3.5 of 10 seconds gives 3.5, cut to 3: segments 0 to 2 are
  // hidden.
  const int hidden = static_cast<int>(engine::Mathf::Clamp01(passed / duration) / step);
  for (std::size_t i = 0; i < elements.size(); ++i)
    if (engine::GameObject* segment = elements[i].Get(); segment && segment->ActiveSelf() != (static_cast<int>(i) >= hidden))
      segment->SetActive(static_cast<int>(i) >= hidden);
  // 6.5 seconds left is cut to 6 and shown as 7.
  if (engine::SpriteFont* font = timer.Get()) font->text = std::to_string(static_cast<int>(duration - passed) + 1);
}

engine::Routine BoosterTimer::Timer() {
  float passed = 0.0f;
  const UpgradesController* upgrades = UpgradesController::Instance();
  if (!upgrades) {
    engine::Debug::LogError("BoosterTimer: no UpgradesController; the timer does not count");
    co_return;
  }
  const float duration = upgrades->GetDuration(type);
  while (true) {
    co_await engine::EndOfFrame{};
    if (passed >= duration) {
      if (TimersController* timers = TimersController::Instance()) timers->EndTimer(type);
      isActive = false;
      co_return;
    }
    passed += engine::Time::DeltaTime();
    ShowPassed(passed, duration);
  }
}

}  // namespace game
