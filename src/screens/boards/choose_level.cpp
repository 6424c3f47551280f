/*
 * Keeps the level unlocks in the stored settings and turns a press on a level into a scene to
 * load. Awake gathers the entries of both panels into one list, and ShowPanel refreshes them from
 * the stored keys and picks the panel to slide in. A press goes from ButtonLevelChoosed to
 * LevelChoosed, which either remembers a locked level in lastLevelToUnlock or fills the hand-off
 * record and starts the game. The video path later unlocks the remembered level.
 */
#include "src/screens/boards/choose_level.hpp"

#include "engine/physics/collider.hpp"
#include "src/foundation/values/conf.hpp"
#include "src/screens/boards/economy_commands.hpp"
#include "src/monetization/bridge/plugins_binding.hpp"
#include "src/screens/boards/choose_level_entry.hpp"
#include "src/screens/boards/main_menu.hpp"
#include "src/screens/boards/shared_commands.hpp"
#include "src/screens/gui_controller.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/screens/scrollers/side_menu_sliding.hpp"
#include "src/touchui/touch_observer.hpp"

namespace game {

namespace {
constexpr int kFirstPanelLevels = 10;
constexpr int kGameScenesInTurn = 4;
}  // namespace

bool ChooseLevel::IsUnlocked(int number) {
  if (number > LoadingSettings::numberOfLevels) return false;
  return engine::Settings::HasKey(UnlockKey(number));
}

void ChooseLevel::UnlockLevel(int number) { engine::Settings::SetInt(UnlockKey(number), 1); }

void ChooseLevel::UnlockAllLevels() {
  for (int level = 1; level <= LoadingSettings::numberOfLevels; ++level) UnlockLevel(level);
}

void ChooseLevel::ResetForTests() {
  ins.Reset();
  lastLevelToUnlock = 0;
}

void ChooseLevel::Awake() {
  ins = this;
  RegisterMessage("ShowPanel", [this](std::string_view) { ShowPanel(); });
  listLevels.clear();
  // The order of the panels and of their children sets the level numbers: the k-th entry found
  // becomes level k + 1. If panel1 is empty, numbering starts with the first entry of panel2.
  for (const engine::Ref<SideMenuSliding>& panel : {panel1, panel2}) {
    const SideMenuSliding* side = panel.Get();
    if (!side) continue;
    for (engine::Transform* child : side->GetTransform().Children())
      if (auto* entry = child->GetGameObject().GetComponent<ChooseLevelEntry>()) listLevels.emplace_back(entry);
  }
  for (std::size_t k = 0; k < listLevels.size(); ++k) listLevels[k]->Init(static_cast<int>(k));
  UnlockLevel(1);
  if (Conf::testMode) UnlockAllLevels();
  if (ButtonObserver* left = arrowLeftButton.Get()) left->GetGameObject().SetActive(false);
}

void ChooseLevel::ShowPanel() {
  // Forgets any locked level pressed earlier, so a video asked for without a new press targets
  // level 1, which Awake has already unlocked.
  lastLevelToUnlock = 1;
  for (std::size_t i = 0; i < listLevels.size(); ++i)
    if (ChooseLevelEntry* entry = listLevels[i].Get())
      entry->Show(engine::Settings::HasKey(UnlockKey(static_cast<int>(i) + 1)));
  if (FirstPanelDone()) ArrowRight();
  else ArrowLeft();
}

bool ChooseLevel::FirstPanelDone() const {
  // One gap is enough to fail: with levels 1 to 6 and 8 to 10 unlocked, level 7 keeps the first
  // panel in view.
  for (int level = 1; level <= kFirstPanelLevels; ++level)
    if (!engine::Settings::HasKey(UnlockKey(level))) return false;
  return true;
}

void ChooseLevel::ShowArrows(bool left, bool right) {
  if (ButtonObserver* button = arrowLeftButton.Get()) button->GetGameObject().SetActive(left);
  if (ButtonObserver* button = arrowRightButton.Get()) button->GetGameObject().SetActive(right);
}

void ChooseLevel::ArrowLeft() {
  ShowArrows(false, true);
  if (SideMenuSliding* panel = panel1.Get()) panel->ShowBoard();
  if (SideMenuSliding* panel = panel2.Get()) panel->HideBoard();
}

void ChooseLevel::ArrowRight() {
  ShowArrows(true, false);
  if (SideMenuSliding* panel = panel2.Get()) panel->ShowBoard();
  if (SideMenuSliding* panel = panel1.Get()) panel->HideBoard();
}

void ChooseLevel::LevelChoosed(int number) {
  if (!engine::Settings::HasKey(UnlockKey(number))) {
    lastLevelToUnlock = number;
    return;
  }
  LoadingSettings::numberLevel = number;
  // Level 6 gives (6 - 1) % 4 = 1, so scene Game1 + 1. A number outside the range leaves gameScene
  // as it was.
  if (number >= 1 && number <= LoadingSettings::numberOfLevels)
    LoadingSettings::gameScene = static_cast<SceneType>(static_cast<int>(SceneType::Game1) + (number - 1) % kGameScenesInTurn);
  if (engine::FindObjectOfType<GuiController>() || engine::FindObjectOfType<MainMenu>()) StartGame();
}

// The garage's bike and wheels reach the hand-off record; the mode stays as chosen.
void ChooseLevel::StartGame() {
  // The garage choice goes into the record before either branch loads the scene that is handed it.
  WriteGarageChoice();
  if (MainMenu* menu = MainMenu::Instance()) {
    menu->LoadGame();
    return;
  }
  if (GuiController::Instance()) LoadChosenGameScene();
}

void ChooseLevel::TryUnlockLevelByVideo(int number) {
  lastLevelToUnlock = number;
  if (PluginsBinding* bridge = PluginsBinding::Instance()) bridge->ShowVideo(PluginsBinding::VideoVariant::UNLOCKLEVEL);
}

void ChooseLevel::UnlockLevelAfterVideo() {
  // Must come before ShowPanel, which resets lastLevelToUnlock to 1; the other way round the
  // watched video would unlock level 1 again.
  UnlockLevel(lastLevelToUnlock);
  ShowPanel();
}

void ChooseLevel::ButtonLevelChoosed(engine::Collider* col) {
  if (!col) return;
  const std::string& name = col->GetGameObject().Name();
  // Entries are matched by object name and the first match wins, so two entries with the same name
  // would both choose the earlier level.
  for (const engine::Ref<ChooseLevelEntry>& each : listLevels)
    if (ChooseLevelEntry* entry = each.Get(); entry && entry->GetGameObject().Name() == name) {
      LevelChoosed(entry->number);
      return;
    }
}

}  // namespace game
