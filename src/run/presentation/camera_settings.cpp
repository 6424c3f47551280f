/*
 * Hands out the shared camera settings through a reference kept by CachedInstance.
 */
#include "src/run/presentation/camera_settings.hpp"

#include "src/foundation/util/cached_instance.hpp"

namespace game {

engine::Ref<CameraSettings> CameraSettings::instance_;

CameraSettings* CameraSettings::Instance() { return CachedInstance(instance_); }

}  // namespace game
