#pragma once

#include <functional>
#include <memory>

#include "engine/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_texture.hpp"
#include "engine/render/texture2d.hpp"

namespace game {

// A debugging aid: renders `camera` into a 1024 × 1024 target and writes it as "screenshot.png"
// in the working folder, then calls the pending callback once the file's length has settled.
//
// A new Take restarts the capture: the camera gets the screen back and the old target is freed,
// and only the newest callback is called. Each wait on the file gives up after kMaxWaitFrames
// frames with an error and no callback.
class Screenshot final : public engine::Component {
 public:
  static constexpr const char* Path = "screenshot.png";
  static constexpr const char* CaptureName = "Capture";
  static constexpr int width = 1024;
  static constexpr int height = 1024;
  static constexpr const char* Extension = ".png";  // not used
  static constexpr const char* Separator = "/";     // not used
  static constexpr int kMaxWaitFrames = 300;

  engine::Ref<engine::Camera> camera;
  bool editMode = false;  // not consulted

  static Screenshot* Instance();
  static void Take(std::function<void()> callback);

  void OnDisable() override;
  static void ResetForTests() { instance_.Reset(); }

 private:
  engine::Routine Capture();
  // Points the camera back at the screen and frees the target of an unfinished capture.
  void GiveBackCamera();
  void ReleaseTarget();
  // Waits frame by frame while `waiting` holds; false (logged) once the wait took too long.
  engine::Routine WaitFrames(std::function<bool()> waiting, const char* what, bool& timedOut);

  std::function<void()> callback_;
  std::shared_ptr<engine::RenderTexture> target_;
  std::shared_ptr<engine::Texture2D> texture_;
  static engine::Ref<Screenshot> instance_;
};

}  // namespace game
