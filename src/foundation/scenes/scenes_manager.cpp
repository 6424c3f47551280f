/*
 * Turns a scene kind into a configured scene name and asks the engine to load it. LoadScene and
 * the waiting routine both end in Load, which lets LoadableKind settle on a kind, logs an error if
 * that differs from the request, records it and then loads it.
 */
#include "src/foundation/scenes/scenes_manager.hpp"

#include "engine/core/facades.hpp"
#include "engine/core/log.hpp"
#include "src/screens/loading_animation.hpp"
#include "src/screens/loading_settings.hpp"
#include "src/world/police.hpp"

namespace game {

engine::Ref<ScenesManager> ScenesManager::instance;

ScenesManager* ScenesManager::Instance() {
  if (!instance) instance = engine::FindObjectOfType<ScenesManager>();
  return instance.Get();
}

void ScenesManager::LoadScene(SceneType scene) {
  Police::present = false;
  Load(scene);
}

const std::string& ScenesManager::SceneName(SceneType scene) const {
  switch (scene) {
    case SceneType::Game1: return gameScene1;
    case SceneType::Game2: return gameScene2;
    case SceneType::Game3: return gameScene3;
    case SceneType::Game4: return gameScene4;
    case SceneType::Game5: return gameScene5;
    default: return menuScene;
  }
}

bool ScenesManager::InBuild(SceneType scene) const {
  const std::string& name = SceneName(scene);
  // An empty name means the scene was never configured, so it counts as absent and the fallbacks
  // apply.
  return !name.empty() && engine::Engine::Current().HasScene(name);
}

SceneType ScenesManager::LoadableKind(SceneType requested) const {
  const int value = static_cast<int>(requested);
  SceneType kind = requested;
  if (value > kGameSceneCount) {
    // Shifting to zero-based before the remainder keeps the result in 1 to 5: 6 gives 1 + 5 % 5 =
    // 1, and 10 gives 1 + 9 % 5 = 5.
    kind = static_cast<SceneType>(1 + (value - 1) % kGameSceneCount);
  } else if (value < 0) {
    kind = SceneType::Menu;
  }
  if (InBuild(kind)) return kind;
  // A request for the menu never falls back to a game scene.
  if (kind != SceneType::Menu)
    for (int game = 1; game <= kGameSceneCount; ++game)
      if (InBuild(static_cast<SceneType>(game))) return static_cast<SceneType>(game);
  if (InBuild(SceneType::Menu)) return SceneType::Menu;
  return kind;  // nothing loadable at all; the engine's loader reports the name
}

engine::Routine ScenesManager::WaitForLoadingAnimation(SceneType scene) {
  const engine::Ref<LoadingAnimation> cover = LoadingAnimation::Instance();
  if (LoadingAnimation* shown = cover.Get()) shown->ShowBlack();
  while (true) {
    if (cover) co_await engine::EndOfFrame{};
    // The cover is read again after each wait because it may have been destroyed during the frame.
    LoadingAnimation* shown = cover.Get();
    if (!shown || shown->canDoAction) {
      if (shown) shown->canDoAction = false;
      Load(scene);
      co_return;
    }
  }
}

void ScenesManager::Load(SceneType scene) {
  const SceneType kind = LoadableKind(scene);
  if (kind != scene) {
    const int value = static_cast<int>(scene);
    // Outside the known kinds SceneName would answer with the menu's name, so the message gives
    // the bare number instead.
    const std::string requested = value >= 0 && value <= kGameSceneCount
                                      ? std::string(SceneTypeName(scene)) + " (\"" + SceneName(scene) + "\")"
                                      : "kind " + std::to_string(value);
    engine::Debug::LogError("ScenesManager: no scene to load for " + requested + "; loading " +
                            std::string(SceneTypeName(kind)) + " (\"" + SceneName(kind) + "\") instead");
  }
  LoadingSettings::acctualScene = kind;
  engine::Engine::Current().LoadScene(SceneName(kind));
}

}  // namespace game
