/*
 * Hands quests to slots and remembers which are shown. Slots are bound at initialization, grown
 * one after another on the first show, and refilled after a claim through the request event. Picks
 * consult currentQuests_ to avoid duplicates, so that list is rebuilt from the slots before each
 * pick and again once the slots have changed.
 */
#include "src/economy/quests/quests_window.hpp"

#include <algorithm>
#include <string>

#include "src/economy/quests/quest.hpp"
#include "src/economy/quests/quest_display.hpp"
#include "src/foundation/values/data.hpp"

namespace game::Quests::UI {

namespace {

bool Holds(const std::vector<Quest*>& quests, const Quest* quest) {
  return std::find(quests.begin(), quests.end(), quest) != quests.end();
}

}  // namespace

void QuestsWindow::Awake() {
  Initialize();
  SetActive(false, true);
}

void QuestsWindow::Initialize() {
  QuestDisplay::NewQuestRequest.Add(this, &QuestsWindow::OnNewQuestRequest);
  std::vector<Quest*> active;
  for (Quest* quest : allQuests)
    if (quest && quest->IsActive()) active.push_back(quest);
  for (std::size_t a = 0; a < questDisplays.size(); ++a) {
    QuestDisplay* display = questDisplays[a].Get();
    if (!display) continue;
    if (a < active.size()) {
      // The stored progress must be loaded before binding, because Bind writes it into the texts
      // and sets the button from it.
      active[a]->Continue();
      display->Bind(active[a]);
    } else {
      // Rebuilt before each pick, so quests bound in earlier turns of this loop are not offered
      // again.
      UpdateCurrentQuests();
      display->Bind(BeginNewQuest());
    }
  }
  UpdateCurrentQuests();
  initialized_ = true;
}

void QuestsWindow::Show() {
  if (!initialized_) Initialize();
  SetActive(true);
  if (firstShow_) {
    StartRoutine(AnimatedBinding());
  } else {
    for (const engine::Ref<QuestDisplay>& ref : questDisplays)
      if (QuestDisplay* display = ref.Get()) BindSlot(*display);
    UpdateCurrentQuests();
  }
  firstShow_ = false;
}

void QuestsWindow::TryAutoShow() {
  if (firstShow_) return Show();
  // The ad quest is always complete but has an empty progress text, so it does not open the window
  // by itself.
  for (const Quest* quest : currentQuests_)
    if (quest && quest->IsCompleted() && !quest->ProgressDescription().empty()) return Show();
}

// Fills an empty slot first, which gives a slot left without a quest another chance on each show.
void QuestsWindow::BindSlot(QuestDisplay& display) {
  if (!display.BoundQuest()) {
    UpdateCurrentQuests();
    display.Bind(BeginNewQuest());
  }
  // Binds even an unchanged quest again, so the texts and button catch up with progress made while
  // the window was hidden.
  if (Quest* quest = display.BoundQuest()) display.ShowAndBind(quest);
}

engine::Routine QuestsWindow::AnimatedBinding() {
  co_await engine::WaitForSecondsRealtime{showDelay};
  for (std::size_t i = 0; i < questDisplays.size(); ++i) {
    if (QuestDisplay* display = questDisplays[i].Get()) BindSlot(*display);
    co_await engine::WaitForSecondsRealtime{delay};
  }
  UpdateCurrentQuests();
  co_await engine::NextFrame{};
}

void QuestsWindow::OnNewQuestRequest(QuestDisplay& display, float wait) {
  engine::Debug::LogError("OnNewQuestRequest, display: " + display.GetGameObject().Name() +
                          " delay: " + Data::ToText(wait));
  // The slot is passed as a reference because it may be destroyed during the wait.
  StartRoutine(ShowNewQuest(engine::Ref<QuestDisplay>(&display), wait));
}

engine::Routine QuestsWindow::ShowNewQuest(engine::Ref<QuestDisplay> slot, float wait) {
  co_await engine::WaitForSecondsRealtime{wait};
  QuestDisplay* display = slot.Get();
  if (!display) co_return;
  // The claimed slot now holds no quest, so this rebuild drops the claimed one from the list and a
  // repeatable quest can be picked again.
  UpdateCurrentQuests();
  if (Quest* quest = BeginNewQuest()) display->ShowAndBind(quest);
  UpdateCurrentQuests();
  engine::Debug::LogError("ShowNewQuest, display: " + display->GetGameObject().Name());
}

Quest* QuestsWindow::BeginNewQuest() {
  Quest* quest = GetNewQuest();
  if (quest) quest->Begin();
  return quest;
}

Quest* QuestsWindow::GetNewQuest() {
  // Begin makes the picked quest active, so the next slot does not get it too.
  if (firstQuest && !firstQuest->Done() && !firstQuest->IsActive()) {
    currentQuests_.push_back(firstQuest);
    return firstQuest;
  }
  // The ad quest leaves the list once claimed, so it comes back ahead of the random ones.
  if (adQuest && !Holds(currentQuests_, adQuest)) {
    currentQuests_.push_back(adQuest);
    return adQuest;
  }
  eligible_.clear();
  for (Quest* quest : allQuests)
    if (quest && !quest->Done() && !Holds(currentQuests_, quest)) eligible_.push_back(quest);
  if (eligible_.empty()) {
    engine::Debug::LogWarning("QuestsWindow: no quest can be offered; the slot stays empty");
    return nullptr;
  }
  Quest* choice = eligible_[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(eligible_.size())))];
  currentQuests_.push_back(choice);
  return choice;
}

// Keeps one entry per slot, in slot order, with null for an empty or missing slot; readers must
// check for null.
void QuestsWindow::UpdateCurrentQuests() {
  currentQuests_.clear();
  for (const engine::Ref<QuestDisplay>& ref : questDisplays) {
    const QuestDisplay* display = ref.Get();
    currentQuests_.push_back(display ? display->BoundQuest() : nullptr);
  }
}

}  // namespace game::Quests::UI
