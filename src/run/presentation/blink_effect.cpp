/*
 * Recomputes the effect's position, size and facing each frame, and leaves it unchanged while one
 * of its four transforms is missing.
 */
#include "src/run/presentation/blink_effect.hpp"

namespace game {

namespace Mathf = engine::Mathf;

void BlinkEffect::Update() {
  engine::Transform* from = origin.Get();
  engine::Transform* to = destination.Get();
  engine::Transform* turned = rotatedObject.Get();
  engine::Transform* own = trans.Get();
  if (!from || !to || !turned || !own) return;
  const float yaw = turned->EulerAngles().y;
  // Yaw becomes signed: 350 turns into -10, which gives the scale 1 - 0.000625 * 100 = 0.9375.
  linearValue = yaw < 180.0f ? yaw : yaw - 360.0f;
  destPos = engine::Vector3::Lerp(from->Position(), to->Position(), 0.1f);
  own->SetPosition(destPos);
  scale = Mathf::Max(0.0f, 1.0f - 0.000625f * linearValue * linearValue);
  destScale = {scale, scale, own->LocalScale().z};
  own->SetLocalScale(destScale);
  own->LookAt(to->Position());
}

}  // namespace game
