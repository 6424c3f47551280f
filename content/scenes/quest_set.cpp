/*
 * Turns a table of quest records into assets and builds the window that offers them.
 * RegisterQuestSet creates one quest per record, ties it to its event channel and stores it under
 * a path made from its key; BuildQuestsWindow loads the quests by the same paths, so it has to run
 * afterwards. QuestChannel hands out one shared event per path, which is how the code that raises
 * an event and the quests that count it meet.
 */
#include "content/scenes/quest_set.hpp"

#include <memory>
#include <string>
#include <string_view>

#include "content/scenes/canvas_kit.hpp"
#include "src/economy/quests/quest.hpp"
#include "src/economy/quests/quest_display.hpp"
#include "src/economy/quests/quest_event.hpp"
#include "src/economy/quests/quests_window.hpp"
#include "src/screens/user_interface.hpp"

namespace content {

namespace {

using canvas_kit::Child;
using canvas_kit::Label;
using canvas_kit::MakeButton;
using canvas_kit::Rect;
using engine::GameObject;

constexpr int kSlots = 3;
// Must equal the path that AssetPath makes from the key of the first record, or the window would
// not find its first quest.
constexpr const char* kFirstQuest = "Quests/Set/FirstLevel";
constexpr const char* kAdQuest = "Quests/Set/Video";

// The key serves as quest name, save key and end of the asset path, so renaming one also changes
// where its progress is stored. Records that leave out the last two fields are cumulative and
// repeatable.
struct QuestRecord {
  const char* key;
  const char* channel;
  const char* description;
  int objective;
  int reward;
  bool cumulative = true;
  bool repeatable = true;
};

// The first entry is the first quest of a new game, offered once.
constexpr QuestRecord kQuests[] = {
    {"FirstLevel", "Quests/LevelCompleted", "Complete {0} level", 1, 50, true, false},
    {"Overtakes", "Quests/Overtaken", "Overtake {0} cars", 30, 100},
    {"NearMisses", "Quests/NearMiss", "Pass {0} cars closely", 10, 100},
    {"Wheelies", "Quests/OneWheel", "Ride {0} wheelies", 3, 120},
    {"BestCombo", "Quests/Combo", "Reach a combo of {0}", 5, 150, false},
    {"CleanLevel", "Quests/LevelCompleatedWithNoDamage", "Complete a level without a crash", 1, 300, true, false},
    {"Levels", "Quests/LevelCompleted", "Complete {0} levels", 3, 150},
    {"Upgrade", "Quests/VehicleUpgraded", "Upgrade your bike", 1, 200, true, false},
    {"Diamonds", "Quests/DiamondsAquired", "Collect {0} diamonds", 200, 100},
    {"Continue", "Quests/ContinueAfterCrash", "Continue after a crash", 1, 80},
    {"Multiplied", "Quests/RewardMultiplied", "Multiply a level reward", 1, 80},
};

std::string AssetPath(const char* key) { return std::string("Quests/Set/") + key; }

}  // namespace

game::Quests::Event* QuestChannel(engine::Engine& engine, const char* path) {
  engine::Resources& assets = engine.GetResources();
  // An existing channel is returned as it is; replacing it would cut off quests that already hold
  // its pointer.
  if (auto* channel = assets.Load<game::Quests::Event>(path)) return channel;
  const std::string_view name(path);
  // The event is named after the part behind the first slash: "Quests/Overtaken" gives
  // "Overtaken". A path without a slash keeps its whole name, since npos + 1 wraps to 0.
  assets.RegisterAsset(std::string(name), std::make_shared<game::Quests::Event>(std::string(name.substr(name.find('/') + 1))));
  return assets.Load<game::Quests::Event>(path);
}

void RegisterQuestSet(engine::Engine& engine) {
  engine::Resources& assets = engine.GetResources();
  for (const QuestRecord& record : kQuests) {
    auto quest = std::make_shared<game::Quests::Quest>(record.key);
    quest->saveKey = record.key;
    quest->description = record.description;
    // Records may share a channel: FirstLevel and Levels both get the event
    // "Quests/LevelCompleted", so one raise reaches both.
    quest->eventTracker = QuestChannel(engine, record.channel);
    quest->objective = record.objective;
    quest->reward = record.reward;
    quest->cumulativeObjective = record.cumulative;
    quest->repeatable = record.repeatable;
    assets.RegisterAsset(AssetPath(record.key), quest);
  }
  // The ad quest stands outside the table because it has its own type and is given neither a
  // channel nor an objective here.
  auto video = std::make_shared<game::Quests::AdQuest>("Video");
  video->saveKey = "Video";
  video->description = "Watch a video";
  video->reward = 100;
  assets.RegisterAsset(kAdQuest, video);
}

void BuildQuestsWindow(GameObject& root, game::UserInterface& screens) {
  engine::Engine& engine = engine::Engine::Current();
  auto* window = canvas_kit::MakePanel<game::Quests::UI::QuestsWindow>("Quests", root);
  GameObject& panel = window->GetGameObject();
  // The window's list follows the table's order, with the ad quest appended: 11 records and the ad
  // make 12 entries. The first quest and the ad quest are also kept in fields of their own,
  // pointing at the same assets.
  for (const QuestRecord& record : kQuests)
    window->allQuests.push_back(engine.GetResources().Load<game::Quests::Quest>(AssetPath(record.key)));
  window->firstQuest = engine.GetResources().Load<game::Quests::Quest>(kFirstQuest);
  window->adQuest = engine.GetResources().Load<game::Quests::AdQuest>(kAdQuest);
  window->allQuests.push_back(window->adQuest);
  for (int i = 0; i < kSlots; ++i) {
    GameObject* slot = Child("QuestSlot" + std::to_string(i), panel);
    // The slots sit at heights 500, 150 and -200; a step of 350 with a height of 300 leaves a gap
    // of 50.
    Rect(*slot, {0, 500.0f - 350.0f * static_cast<float>(i)}, {900, 300});
    auto* display = slot->AddComponent<game::Quests::UI::QuestDisplay>();
    display->description = Label("Description", *slot, {-100, 60});
    display->progress = Label("Progress", *slot, {-100, -40});
    display->reward = Label("Reward", *slot, {300, 60});
    display->button = MakeButton("Claim" + std::to_string(i), *slot, {300, -60}, {240, 120});
    GameObject* icon = Child("AdIcon", *slot);
    Rect(*icon, {200, -60}, {60, 60});
    display->adIcon = icon;
    window->questDisplays.emplace_back(display);
  }
  engine::Button* close = MakeButton("QuestsClose", panel, {0, -700});
  close->onClick.Add(window, [window] { window->SetActive(false); });
  screens.questsWindow = window;
}

}  // namespace content
