#pragma once

#include <string>
#include <vector>

#include "engine/engine.hpp"

namespace engine {
class Collider;
}

namespace game {

class ButtonObserver;
class ChooseLevelEntry;
class SideMenuSliding;

// The level chooser: 20 levels on two side panels of ten, each level unlocked by the stored
// key "LevelUnlocked_<n>" (its existence counts, not its value). A chosen unlocked level n
// plays in game scene Game1 + ((n - 1) mod 4).
class ChooseLevel : public engine::Component {
 public:
  static inline engine::Ref<ChooseLevel> ins;
  static inline int lastLevelToUnlock = 0;  // lives for the application's run

  static std::string UnlockKey(int number) { return "LevelUnlocked_" + std::to_string(number); }
  // False above the number of levels (20), else whether the level's key exists.
  static bool IsUnlocked(int number);
  static void UnlockLevel(int number);
  static void UnlockAllLevels();
  static void ResetForTests();

  void Awake() override;

  void ShowPanel();
  [[nodiscard]] bool FirstPanelDone() const;
  void ArrowLeft();
  void ArrowRight();
  void LevelChoosed(int number);
  void StartGame();
  void TryUnlockLevelByVideo() { TryUnlockLevelByVideo(lastLevelToUnlock); }
  void TryUnlockLevelByVideo(int number);
  void UnlockLevelAfterVideo();
  void ButtonLevelChoosed(engine::Collider* col);

  engine::Ref<SideMenuSliding> panel1;
  engine::Ref<SideMenuSliding> panel2;
  engine::Ref<ButtonObserver> arrowLeftButton;
  engine::Ref<ButtonObserver> arrowRightButton;
  std::vector<engine::Ref<ChooseLevelEntry>> listLevels;

 private:
  void ShowArrows(bool left, bool right);
};

}  // namespace game
