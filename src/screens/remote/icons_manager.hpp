#pragma once

#include <vector>

#include "engine/engine.hpp"
#include "src/screens/boards/board_types.hpp"

namespace engine {
class Camera;
}

namespace game {

// Places the plug-in manager's promo icons on the current board, per board kind and per screen
// shape, from authored position patterns. It waits for the legacy bridge to report its start
// (`PluginsBinding::initialized`, which never comes here), so in this system it records each
// board's state and places no icons.
class IconsManager : public engine::Component {
 public:
  enum class AppState { NoIcons = 0, Menu = 1, Settings = 2, EndScreen = 3, MainButtons = 4 };
  enum class IconsPatternType { Narrow = 0, Wide = 1 };

  // The icon places of one state, for narrow and for wide screens.
  struct Pattern {
    std::vector<engine::Ref<engine::Transform>> widePositionsParents;  // children mark the places
    std::vector<engine::Ref<engine::GameObject>> wideBarsParents;
    int iconSizeWide = 0;  // at the reference screen
    std::vector<engine::Ref<engine::Transform>> narrowPositionsParents;
    std::vector<engine::Ref<engine::GameObject>> narrowBarsParents;
    int iconSizeNarrow = 0;
    float waitForShow = 0.0f;  // real seconds before the icons are placed
  };

  // The scene's placer; logs "IconsManager not found!" at error level when there is none.
  static IconsManager* Instance();

  static AppState StateOf(MenuBoardType board);
  static AppState StateOf(GameBoardType board);

  void Awake() override;
  void Start() override;

  void SetAppState(MenuBoardType appState) { SetState(StateOf(appState)); }
  void SetAppState(GameBoardType appState) { SetState(StateOf(appState)); }
  void RefresIcons();
  void ShowIcons();
  void DisableIcons();
  // The icon size for the screen: min(width, height) / 1536 x `defaultSize`, toward zero.
  [[nodiscard]] int GetIconSize(float defaultSize) const;
  void ShowPatternBar(int, int);
  void HidePatternBars(int, int);

  AppState state = AppState::NoIcons;
  IconsPatternType actualPatternType = IconsPatternType::Narrow;
  engine::Ref<engine::Camera> guiCamera;
  std::vector<Pattern> patterns;  // indexed by AppState
  bool managerReady = false;
  float aspect = 0.0f;  // the longer screen side over the shorter

 private:
  void SetState(AppState next);
  [[nodiscard]] const Pattern* PatternOf(AppState at) const;
  engine::Routine WaitForInitialization();
  engine::Routine ShowIconsCor(IconsPatternType type);
  engine::Routine WaitForSec(float seconds);

  static engine::Ref<IconsManager> instance_;
};

}  // namespace game
