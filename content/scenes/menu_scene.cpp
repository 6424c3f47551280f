#include "content/scenes/menu_scene.hpp"

#include "content/scenes/singleton_templates.hpp"
#include "engine/engine.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "src/foundation/bases/alpha_anim.hpp"
#include "src/foundation/scenes/scenes_manager.hpp"
#include "src/screens/user_interface.hpp"

namespace content {

namespace {

using engine::GameObject;

game::AlphaAnim* Panel(const char* name, GameObject& parent) {
  GameObject* panel = GameObject::Create(name, &parent.GetTransform());
  panel->AddComponent<engine::CanvasGroup>();
  return panel->AddComponent<game::AlphaAnim>();
}

void BuildScenesManager() {
  auto* scenes = GameObject::Create("ScenesManager")->AddComponent<game::ScenesManager>();
  scenes->menuScene = "Menu";
  scenes->gameScene1 = "Game1";
  scenes->gameScene2 = "Game2";
  scenes->gameScene3 = "Game3";
  scenes->gameScene4 = "Game4";
  scenes->gameScene5 = "Game5";
}

void BuildUserInterface() {
  GameObject* root = GameObject::Create("UserInterface");
  game::AlphaAnim* main = Panel("Main", *root);
  game::AlphaAnim* hud = Panel("Hud", *root);
  game::AlphaAnim* gameOver = Panel("GameOver", *root);
  game::AlphaAnim* levelCompleted = Panel("LevelCompleted", *root);
  GameObject* offer = GameObject::Create("ContinueContent", &gameOver->GetTransform());
  auto* reward = GameObject::Create("Reward", &levelCompleted->GetTransform())->AddComponent<engine::Text>();
  auto* screens = root->AddComponent<game::UserInterface>();
  screens->main = main;
  screens->hud = hud;
  screens->gameOver = gameOver;
  screens->levelCompleted = levelCompleted;
  screens->continueContent = offer;
  screens->reward = reward;
}

}  // namespace

void BuildMenuScene() {
  BuildSingletons();
  BuildScenesManager();
  BuildUserInterface();
}

void RegisterMenuScene(engine::Engine& engine) {
  RegisterSingletonTemplates(engine);
  engine.RegisterScene("Menu", [] { BuildMenuScene(); });
}

}  // namespace content
