#pragma once

#include "engine/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace game::Quests {

class Quest;

}

namespace game::Quests::UI {

// One quest slot of the quests window: the bound quest's texts, its claim button (interactive
// once the quest is completed) and the ad icon for the ad quest. A claim shrinks the slot and
// asks the window for a new quest `animTime` seconds later; the grow and shrink run on real
// time, so they also work while the game is paused.
class QuestDisplay : public engine::Component {
 public:
  // A slot that wants a new quest, and the real-time delay before it.
  static inline engine::Event<QuestDisplay&, float> NewQuestRequest{"QuestDisplay.NewQuestRequest"};

  // Starts at zero size and follows its claim button.
  void Awake() override;

  void Bind(Quest* quest);
  // Grows the slot back to full size when it is below 0.95, then binds.
  void ShowAndBind(Quest* quest);
  // The claim button: the quest's reward, then `Finish`.
  void OnCLick();
  void Finish();
  void Hide();

  [[nodiscard]] Quest* BoundQuest() const { return quest_; }

  engine::Ref<engine::Text> description;
  engine::Ref<engine::Text> progress;
  engine::Ref<engine::Text> reward;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> adIcon;
  float animTime = 0.5f;  // seconds of the grow and shrink, and of the wait for a new quest

 private:
  engine::Routine Scaling(float target);

  Quest* quest_ = nullptr;
};

}  // namespace game::Quests::UI
