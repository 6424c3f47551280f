#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "src/foundation/scenes/scene_type.hpp"

namespace game {

// The one place where the game switches scenes. A scene is chosen by kind; the names of the
// scenes are settings of the component, entered where it is placed, so code never spells one.
// Before each load it clears the police-chase flag and records the kind in LoadingSettings.
//
// A kind outside Menu..Game5, or a kind whose scene is not in the build, must not leave the
// game waiting for a load that never comes: it is reported and the nearest scene that exists is
// loaded instead (a game kind above Game5 wraps round the five game scenes, then any game scene
// in the build, then the menu). The kind recorded is the kind actually loaded.
class ScenesManager : public engine::Component {
 public:
  // The first ScenesManager in the loaded scenes, looked up again once the cached one is gone;
  // null when there is none.
  [[nodiscard]] static ScenesManager* Instance();

  std::string menuScene;
  std::string gameScene1;
  std::string gameScene2;
  std::string gameScene3;
  std::string gameScene4;
  std::string gameScene5;

  // Clears Police::present, then loads the scene of `scene` at the end of the frame.
  void LoadScene(SceneType scene);

  // Forgets the cached manager (tests, which run several engines in one process).
  static void ResetForTests() { instance.Reset(); }

 private:
  friend struct ScenesManagerPrivateAccess;  // the tests' way to the unused routine

  void Load(SceneType scene);
  // Covers the screen before loading: asks the loading cover for its black cover, then at each
  // end of frame loads once the cover reports `canDoAction` (clearing it). The police-chase flag
  // is left alone. Without a cover (or once it is gone) it loads at once rather than wait for
  // ever. No flow of the game starts it.
  engine::Routine WaitForLoadingAnimation(SceneType scene);
  [[nodiscard]] const std::string& SceneName(SceneType scene) const;
  [[nodiscard]] bool InBuild(SceneType scene) const;
  [[nodiscard]] SceneType LoadableKind(SceneType requested) const;

  static engine::Ref<ScenesManager> instance;
};

}  // namespace game
