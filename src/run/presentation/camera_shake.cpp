/*
 * Shakes its object around the pose it had when Shake was called, with a strength that falls every
 * frame until the routine restores that pose.
 */
#include "src/run/presentation/camera_shake.hpp"

namespace game {

void CameraShake::Shake(float intensity, float decay) {
  engine::Transform& own = GetTransform();
  originPosition = own.Position();
  originRotation = own.Rotation();
  // The decay is taken off once per frame, so 0.5 with 0.125 lasts 4 frames at any frame rate. It
  // must be above 0 for the shake to end.
  shake_intensity = intensity;
  shake_decay = decay;
  StartRoutine("ShakeCam", ShakeCam());
}

engine::Routine CameraShake::ShakeCam() {
  auto& random = engine::Engine::Current().GetRandom();
  while (shake_intensity > 0.0f) {
    engine::Transform& own = GetTransform();
    own.SetPosition(originPosition + random.InsideUnitSphere() * shake_intensity);
    engine::Quaternion shaken{originRotation.x + random.Range(-shake_intensity, shake_intensity) * 0.2f,
                              originRotation.y + random.Range(-shake_intensity, shake_intensity) * 0.2f,
                              originRotation.z + random.Range(-shake_intensity, shake_intensity) * 0.2f,
                              originRotation.w + random.Range(-shake_intensity, shake_intensity) * 0.2f};
    // The random offsets break the quaternion's unit length, which a rotation needs.
    own.SetRotation(shaken.Normalized());
    shake_intensity -= shake_decay;
    if (shake_intensity <= 0.0f) {
      own.SetPosition(originPosition);
      own.SetRotation(originRotation);
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace game
