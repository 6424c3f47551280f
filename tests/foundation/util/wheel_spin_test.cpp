#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/math/same_bits.hpp"
#include "foundation/foundation_fixture.hpp"
#include "src/foundation/util/wheel_spin.hpp"

namespace {

using engine::Quaternion;
using engine::Vector3;

class WheelSpinTest : public foundation_testing::FoundationFixture {};

Quaternion TurnFor(float speed, float divisor) {
  return Quaternion::AngleAxis(speed / divisor * engine::Mathf::Rad2Deg, Vector3::Right());
}

// Frame by frame against the full product, through repeated speeds, signed zeros, a NaN and a
// speed that changes; one wheel starts apart and a missing wheel is passed over.
TEST_F(WheelSpinTest, EveryWheelTakesItsRotationTimesTheTurnForTheSpeed) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> speeds{20.0f, 20.0f, 20.0f, 0.0f, -0.0f, -0.0f, 35.5f, nan, nan, 20.0f, 1e-30f, 20.0f};
  std::vector<engine::Ref<engine::Transform>> wheels;
  for (int i = 0; i < 4; ++i) wheels.emplace_back(&engine::GameObject::Create("Wheel")->GetTransform());
  wheels[2]->SetLocalRotation(Quaternion::Euler(10.0f, 0.0f, 0.0f));
  engine::GameObject* gone = engine::GameObject::Create("Gone");
  wheels.emplace_back(&gone->GetTransform());
  engine::DestroyImmediate(gone);

  game::WheelSpin spin{250.0f};
  for (std::size_t frame = 0; frame < speeds.size(); ++frame) {
    const float speed = speeds[frame];
    std::vector<Quaternion> expected;
    for (int i = 0; i < 4; ++i) expected.push_back(wheels[i]->LocalRotation() * TurnFor(speed, 250.0f));
    EXPECT_TRUE(engine::SameBits(spin.Step(speed), TurnFor(speed, 250.0f))) << frame;
    spin.Turn(wheels, speed);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(engine::SameBits(wheels[i]->LocalRotation(), expected[i])) << frame << " " << i;
  }
  // A spin made for another divisor turns by its own.
  game::WheelSpin bike{125.0f};
  EXPECT_TRUE(engine::SameBits(bike.Step(20.0f), TurnFor(20.0f, 125.0f)));
}

}  // namespace
