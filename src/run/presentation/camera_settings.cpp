#include "src/run/presentation/camera_settings.hpp"

#include "src/run/gameplay/cached_instance.hpp"

namespace game {

engine::Ref<CameraSettings> CameraSettings::instance_;

CameraSettings* CameraSettings::Instance() { return CachedInstance(instance_); }

}  // namespace game
