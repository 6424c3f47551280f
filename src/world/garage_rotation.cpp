/*
 * Each frame the pointer's horizontal movement since the last frame becomes a target spin, `angle`
 * eases toward it, and the object turns by the eased value.
 */
#include "src/world/garage_rotation.hpp"

#include "src/run/input/input_receiver.hpp"

namespace game {

namespace Mathf = engine::Mathf;

float GarageRotation::CalculateAngle(float delta) const {
  const float tenthOfScreen = static_cast<float>(engine::Screen::Width()) / 10.0f;
  // On a screen 1000 pixels wide, a 50-pixel drag gives 0.1 x 50 / 100 = 0.05 radians.
  return Mathf::Clamp(maxAngle * Mathf::Abs(delta) / tenthOfScreen, defaultAngle, maxAngle);
}

void GarageRotation::Update() {
  if (InputReceiver::InputOn()) {
    const float pointer = engine::Input::MousePosition().x;
    // A negative position means no touch yet, so the first frame of a drag only records where it
    // began.
    if (lastTouchPos > 0.0f) {
      const float delta = pointer - lastTouchPos;
      const float spin = CalculateAngle(delta);
      const float target = delta > 0.1f ? spin : delta < -0.1f ? -spin : 0.0f;
      angle = Mathf::Lerp(angle, target, 0.2f);
    }
    lastTouchPos = pointer;
  } else {
    lastTouchPos = -1.0f;
    angle = Mathf::Lerp(angle, defaultAngle, 0.04f);
  }
  GetTransform().Rotate(axis, angle * Mathf::Rad2Deg, engine::Space::World);
}

}  // namespace game
