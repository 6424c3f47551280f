#pragma once

#include "engine/render/camera.hpp"
#include "src/run/animation/scene_object_movement_animation.hpp"

namespace game {

enum class OffscreenPlacement { Top = 0, Right = 1, Bottom = 2, Left = 3 };

// Slides an element in from, or out to, an edge of the GUI camera's view (the object tagged
// "GUICamera", else the main camera). Hidden, the element's bounds (its collider's, or its
// renderer's) touch the edge from outside; shown, it has moved inward by its own size.
class ScreenEdgeAnimation : public SceneObjectMovementAnimation {
 public:
  void Start() override;

  // Slides in from `offscreenPlacement` (or `placementFrom`).
  void Play() override { Play(offscreenPlacement); }
  void Play(OffscreenPlacement placementFrom);
  using SceneObjectMovementAnimation::Play;
  void Hide() { Hide(offscreenPlacement); }
  void Hide(OffscreenPlacement placementTo);
  void PlaceOnScreen();
  void SetToPosition(OffscreenPlacement placement);
  void ResetAnimation();

  // World positions of the element hidden beyond, and shown inside, the edge of `placement`.
  [[nodiscard]] engine::Vector3 HiddenPosition(OffscreenPlacement placement);
  [[nodiscard]] engine::Vector3 ShownPosition(OffscreenPlacement placement);
  [[nodiscard]] engine::Camera* CameraGUI();

  float guiZPosition = 0.0f;
  OffscreenPlacement offscreenPlacement = OffscreenPlacement::Top;
  bool setOffscreenAtStart = true;
  bool animateByCollider = true;
  engine::Vector3 offscreenPosition;

 private:
  [[nodiscard]] engine::Bounds ElementBounds() const;

  engine::Ref<engine::Camera> cameraGUI_;
};

}  // namespace game
