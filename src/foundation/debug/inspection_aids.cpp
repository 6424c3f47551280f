/*
 * Reads renderer bounds and moves an object by key for inspection in a running scene. Both bounds
 * readers keep their previous value when the object has no renderer.
 */
#include "src/foundation/debug/inspection_aids.hpp"

#include "engine/core/input.hpp"
#include "engine/render/renderer.hpp"

namespace game {

void MeshSizeDisplay::Refresh() {
  if (auto* renderer = GetGameObject().GetComponent<engine::Renderer>()) rendererBounds = renderer->WorldBounds();
}

// The step is per frame, not per second: at speed 0.1, sixty frames with Right held move 6 units.
// Opposite keys cancel.
void BubbleMovment::Update() {
  engine::Vector3 move = engine::Vector3::Zero();
  if (engine::Input::GetKey(engine::KeyCode::LeftArrow)) move.x -= speed;
  if (engine::Input::GetKey(engine::KeyCode::RightArrow)) move.x += speed;
  if (engine::Input::GetKey(engine::KeyCode::UpArrow)) move.y += speed;
  if (engine::Input::GetKey(engine::KeyCode::DownArrow)) move.y -= speed;
  if (move != engine::Vector3::Zero()) GetTransform().Translate(move, engine::Space::World);
}

void GizmoUtils::DrawCube(const engine::Transform&, const engine::Bounds&, engine::Color) {
  // The player is always playing, and a playing game draws no gizmos.
}

void DrawBounds::Start() {
  if (auto* renderer = GetGameObject().GetComponent<engine::Renderer>()) bounds = renderer->WorldBounds();
}

}  // namespace game
