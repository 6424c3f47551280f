/*
 * Applies the device's performance class to the tagged camera and the global fog settings in a
 * single pass at creation. It looks the camera up first, leaves early when nothing needs changing,
 * and otherwise writes one of two presets.
 */
#include "src/screens/view/performance_settings.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/render_settings.hpp"
#include "src/world/quality_set.hpp"

namespace game {

void PerformanceSettings::Awake() {
  const engine::GameObject* tagged = engine::GameObject::FindWithTag("CarCamera");
  gameCamera = tagged ? tagged->GetComponent<engine::Camera>() : nullptr;
  const PerformanceType device = QualitySet::DevicePerformance;
  // Leaves before the camera check, so a High device without a tagged camera logs no error.
  if (device == PerformanceType::High) return;
  engine::Camera* camera = gameCamera.Get();
  if (!camera) {
    engine::Debug::LogError("PerformanceSettings: no camera tagged \"CarCamera\"; the view distance stays");
    return;
  }
  auto& render = engine::Engine::Current().GetModule<engine::RenderSettings>();
  if (device == PerformanceType::Low) {
    camera->farClipPlane = kLowFarClip;
    render.fog = false;
  } else {
    camera->farClipPlane = kMediumFarClip;
    render.fogStartDistance = kMediumFogStart;
    render.fogEndDistance = kMediumFogEnd;
  }
}

}  // namespace game
