#pragma once

#include "engine/engine.hpp"
#include "engine/math/bounds.hpp"
#include "engine/math/color.hpp"

namespace game {

// Shows its renderer's world bounds for inspection, refreshed when it starts and every frame.
class MeshSizeDisplay final : public engine::Component {
 public:
  engine::Bounds rendererBounds;

  void Start() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  void Refresh();
};

// Moves its object with the arrow keys by `speed` world units a frame: left and right along x,
// up and down along y; held keys add up.
class BubbleMovment final : public engine::Component {
 public:
  float speed = 0.1f;

  void Update() override;
};

// Editor drawing of boxes. While the game plays it draws nothing, which is always the case here.
struct GizmoUtils {
  static void DrawCube(const engine::Transform& placement, const engine::Bounds& bounds, engine::Color colour);
};

// Keeps its renderer's world bounds, taken when it starts, for the editor's gizmo cube.
class DrawBounds final : public engine::Component {
 public:
  engine::Color gizmoColor{1.0f, 1.0f, 1.0f, 0.5f};
  engine::Bounds bounds;

  void Start() override;
  // The editor's drawing pass (never run by the player).
  void OnDrawGizmos() { GizmoUtils::DrawCube(GetTransform(), bounds, gizmoColor); }
};

}  // namespace game
