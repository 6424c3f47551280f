#include <gtest/gtest.h>

#include <limits>

#include "engine/math/same_bits.hpp"
#include "foundation/foundation_fixture.hpp"
#include "src/foundation/util/rotation_easing.hpp"

namespace {

using engine::Quaternion;
using engine::Vector3;

class RotationEasingTest : public foundation_testing::FoundationFixture {};

// The easing against Quaternion::Lerp of the transform's rotation, frame by frame, through a
// rest, a new target, a new factor and a rotation written from outside.
TEST_F(RotationEasingTest, EachStepIsTheLerpOfTheRotationItFinds) {
  engine::Transform& part = engine::GameObject::Create("Part")->GetTransform();
  game::RotationEasing easing;
  for (int frame = 0; frame < 600; ++frame) {
    const Vector3 angles = frame < 250 ? Vector3{0.0f, 5.0f, 0.0f} : Vector3{-2.5f, 0.0f, 8.5f};
    const float factor = frame < 400 ? 0.05f : 0.3f;
    if (frame == 500) part.SetLocalRotation(Quaternion::Euler(0.0f, 40.0f, 0.0f));
    const Quaternion expected = Quaternion::Lerp(part.LocalRotation(), Quaternion::Euler(angles), factor);
    easing.TowardEuler(part, angles, factor);
    ASSERT_TRUE(engine::SameBits(part.LocalRotation(), expected)) << frame;
  }
  // A target given as a rotation.
  const Quaternion expected = Quaternion::Lerp(part.LocalRotation(), Quaternion::Identity(), 0.5f);
  easing.Toward(part, Quaternion::Identity(), 0.5f);
  EXPECT_TRUE(engine::SameBits(part.LocalRotation(), expected));
}

TEST_F(RotationEasingTest, AnEasingAtRestLeavesTheWorldPoseAlone) {
  engine::Transform& part = engine::GameObject::Create("Part")->GetTransform();
  game::RotationEasing easing;
  for (int frame = 0; frame < 2000; ++frame) easing.Toward(part, Quaternion::Identity(), 0.5f);
  const std::uint32_t version = part.WorldVersion();
  easing.Toward(part, Quaternion::Identity(), 0.5f);
  EXPECT_EQ(part.WorldVersion(), version);
  easing.Toward(part, Quaternion::Euler(0.0f, 5.0f, 0.0f), 0.5f);
  EXPECT_NE(part.WorldVersion(), version);
}

// At rest on the identity the step reads no memo: it must still give what Lerp gives, for every
// factor Clamp01 passes (a signed zero, the ends, NaN) and for a start that is the identity only
// by value (-0 in x).
TEST_F(RotationEasingTest, AStepFromTheIdentityIsTheLerpForEveryFactor) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Quaternion start : {Quaternion::Identity(), Quaternion{-0.0f, 0.0f, 0.0f, 1.0f}})
    for (const float factor : {0.0f, -0.0f, 0.25f, 1.0f, 7.0f, -3.0f, nan}) {
      engine::Transform& part = engine::GameObject::Create("Part")->GetTransform();
      part.SetLocalRotation(start);
      game::RotationEasing easing;
      easing.Toward(part, Quaternion::Euler(0.0f, 5.0f, 0.0f), 0.5f);  // fills the lerp memo
      part.SetLocalRotation(start);
      const Quaternion expected = Quaternion::Lerp(start, Quaternion::Identity(), factor);
      easing.Toward(part, Quaternion::Identity(), factor);
      EXPECT_TRUE(engine::SameBits(part.LocalRotation(), expected)) << factor << " from x " << start.x;
    }
}

}  // namespace
