#pragma once

#include "engine/engine.hpp"
#include "engine/render/camera.hpp"

namespace game {

// Fits a textured quad to the screen's pixels: sets the texture coordinates of its two
// triangles and scales it so that one texel covers one pixel of the reference screen. The
// editor ran both steps in its drawing pass; here they are plain operations.
class MeshMaster final : public engine::Component {
 public:
  engine::Vector2 SizeForPixelPerfect{1024.0f, 768.0f};  // the reference screen, in pixels
  engine::Ref<engine::Camera> mainCamera;                  // orthographic
  bool pixelPerfect = false;

  // Logs "Vertcies Count=" + n and gives the first six vertices the corners (1, 0), (0, 0),
  // (0, 1), (1, 0), (0, 1), (1, 1); a mesh of fewer vertices is logged and left alone.
  void SetMesh();
  // Local scale = (W / Sx × (Sx / Sy × 2O), H / Sy × 2O, 1) for the main texture's W × H, the
  // reference Sx × Sy and the camera's orthographic size O.
  void makePixelPerfect();

 private:
  bool isSetUVMapping = false;
  bool isSetPixelPerfect = false;
};

}  // namespace game
