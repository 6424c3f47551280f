/*
 * Fills a slot from its quest and carries a claim through. The button asks the quest to pay, and
 * the quest's callback clears the binding, shrinks the slot and requests a new quest after the
 * same time as the shrink.
 */
#include "src/economy/quests/quest_display.hpp"

#include <limits>
#include <string>

#include "src/economy/quests/quest.hpp"
#include "src/foundation/values/data.hpp"

namespace game::Quests::UI {

namespace {

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (engine::Text* target = label.Get()) target->text = std::move(text);
}

}  // namespace

void QuestDisplay::Awake() {
  GetTransform().SetLocalScale(engine::Vector3{0.0f, 0.0f, 0.0f});
  if (engine::Button* claim = button.Get()) claim->onClick.Add(this, &QuestDisplay::OnCLick);
}

// Binding null only drops the quest: the texts, icon and button keep their last state. The size is
// not touched, so a slot bound here before its first ShowAndBind stays invisible.
void QuestDisplay::Bind(Quest* quest) {
  quest_ = quest;
  if (!quest) return;
  if (engine::GameObject* icon = adIcon.Get()) icon->SetActive(dynamic_cast<AdQuest*>(quest) != nullptr);
  SetText(description, quest->Description());
  SetText(progress, quest->ProgressDescription());
  SetText(reward, std::to_string(quest->reward));
  if (engine::Button* claim = button.Get()) claim->interactable = quest->IsCompleted();
}

void QuestDisplay::ShowAndBind(Quest* quest) {
  if (GetTransform().LocalScale().x < 0.95f) StartRoutine("Scaling", Scaling(1.0f));
  Bind(quest);
}

void QuestDisplay::OnCLick() {
  Quest* quest = quest_;
  if (!quest) return;
  // The callback can come much later, after a video for instance, so it checks a reference instead
  // of relying on this slot still existing.
  engine::Ref<QuestDisplay> self(this);
  quest->ClaimReward([self] {
    if (QuestDisplay* display = self.Get()) display->Finish();
  });
}

void QuestDisplay::Finish() {
  // The button goes off and the quest is dropped before the shrink, so a tap on the shrinking slot
  // cannot claim again.
  if (engine::Button* claim = button.Get()) claim->interactable = false;
  quest_ = nullptr;
  Hide();
}

void QuestDisplay::Hide() {
  engine::Debug::LogError("Hide, timescale " + Data::ToText(engine::Time::TimeScale()));
  StopAllRoutines();
  StartRoutine("Scaling", Scaling(0.0f));
  NewQuestRequest.Raise(*this, animTime);
}

engine::Routine QuestDisplay::Scaling(float target) {
  const engine::Vector3 goal{target, target, target};
  // A zero duration would divide by zero below, so the slot jumps to its goal.
  if (animTime <= std::numeric_limits<float>::denorm_min()) {
    GetTransform().SetLocalScale(goal);
    co_return;
  }
  for (float t = 0.0f; t <= 1.0f;) {
    t += engine::Time::UnscaledDeltaTime() / animTime;
    // Each step blends from the current scale, not the starting one, so the motion speeds up: from
    // 0 to 1, t of 0.1 then 0.2 gives 0.1, then 0.28.
    GetTransform().SetLocalScale(engine::Vector3::Lerp(GetTransform().LocalScale(), goal, t));
    co_await engine::NextFrame{};
  }
  GetTransform().SetLocalScale(goal);
}

}  // namespace game::Quests::UI
