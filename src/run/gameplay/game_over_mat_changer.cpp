/*
 * Waits for the run controller's end event and then rewrites the shader name and colour of the
 * materials on this object's renderer.
 */
#include "src/run/gameplay/game_over_mat_changer.hpp"

#include "engine/render/renderer.hpp"
#include "src/run/gameplay/gameplay_controller.hpp"

namespace game {

void GameOverMatChanger::Awake() {
  if (GameplayController* run = GameplayController::Instance())
    run->eventEndGame.Add(this, [this](GameplayController::EndGameType) { ChangeMat(); });
}

void GameOverMatChanger::ChangeMat() {
  engine::Renderer* renderer = GetGameObject().GetComponent<engine::Renderer>();
  if (!renderer) return;
  // The materials are changed in place through shared pointers, so other holders of the same
  // material see the change too.
  for (const std::shared_ptr<engine::Material>& material : renderer->Materials()) {
    material->shaderName = kShaderName;
    material->color = engine::Color{0.2f, 0.2f, 0.2f, 1.0f};
  }
}

}  // namespace game
