#include "src/run/presentation/camera_controller.hpp"

#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<CameraController> CameraController::instance_;

CameraController* CameraController::Instance() { return CachedInstance(instance_); }

}  // namespace game
