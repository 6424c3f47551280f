/*
 * Listens for lost lives and runs a delayed blink routine that toggles one banner object.
 */
#include "src/run/gameplay/life_lost_info.hpp"
#include "engine/core/routine_reserve.hpp"

#include "src/foundation/values/conf.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"

namespace game {

void LifeLostInfo::Start() {
  engine::ReserveRoutineFrames(1, [this] { return ShowLifeLostInfo(); });
  // Without a banner object there is nothing to blink, so no subscription is made.
  if (!lifeLostInfoParent) return;
  SetShown(false);
  if (GameplayController* run = GameplayController::Instance()) run->eLiveLost.Add(this, [this] { HandleLiveLost(); });
}

void LifeLostInfo::SetShown(bool shown) {
  if (engine::GameObject* banner = lifeLostInfoParent.Get()) banner->SetActive(shown);
}

void LifeLostInfo::HandleLiveLost() {
  // The controller lowers the count before raising the event, so going from 2 lives to 1 blinks,
  // while losing the last one does not.
  if (Conf::lives <= 0) return;
  // A new loss replaces the running sequence; otherwise two routines would toggle the banner
  // against each other.
  StopRoutine("ShowLifeLostInfo");
  StartRoutine("ShowLifeLostInfo", ShowLifeLostInfo());
}

engine::Routine LifeLostInfo::ShowLifeLostInfo() {
  co_await engine::WaitForSeconds{1.0f};
  for (int i = 0; i < blinkCount; ++i) {
    SetShown(true);
    co_await engine::WaitForSeconds{0.5f};
    SetShown(false);
    co_await engine::WaitForSeconds{0.5f};
  }
}

}  // namespace game
