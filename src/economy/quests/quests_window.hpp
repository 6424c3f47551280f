#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "src/foundation/bases/alpha_anim.hpp"

namespace game::Quests {
class AdQuest;
class Quest;
}  // namespace game::Quests

namespace game::Quests::UI {

class QuestDisplay;

// The quests window, a faded panel of the screen flow with a fixed number of quest slots. New
// quests are picked in this order: `firstQuest` in a new game, then the ad quest, then one at
// random among the quests that are neither shown nor done. When none is eligible the slot stays
// empty until the next `Show`. Slots keep their quests while the window is hidden.
class QuestsWindow : public AlphaAnim {
 public:
  // Binds the slots (stored active quests continue) and hides the panel at once.
  void Awake() override;

  void Show();
  // On the first show always shows; later only when a shown quest with progress is completed.
  void TryAutoShow();
  void OnNewQuestRequest(QuestDisplay& display, float delay);

  [[nodiscard]] const std::vector<Quest*>& CurrentQuests() const { return currentQuests_; }

  std::vector<Quest*> allQuests;
  std::vector<engine::Ref<QuestDisplay>> questDisplays;
  AdQuest* adQuest = nullptr;
  Quest* firstQuest = nullptr;
  float showDelay = 0.25f;  // real seconds before the first slot on the first show
  float delay = 0.25f;      // real seconds between slots on the first show

 private:
  void Initialize();
  // A new quest, begun; none when no quest is eligible.
  Quest* BeginNewQuest();
  Quest* GetNewQuest();
  void UpdateCurrentQuests();
  void BindSlot(QuestDisplay& display);
  engine::Routine AnimatedBinding();
  engine::Routine ShowNewQuest(engine::Ref<QuestDisplay> display, float delay);

  std::vector<Quest*> currentQuests_;
  std::vector<Quest*> eligible_;
  bool firstShow_ = true;
  bool initialized_ = false;
};

}  // namespace game::Quests::UI
