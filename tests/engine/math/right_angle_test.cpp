/*
 * Holds AngleBelowRight to the answer got by measuring the angle and comparing it with 90 degrees,
 * which is what Full does. The inputs are hand-picked edge cases, a fine sweep through the right
 * angle and pseudo-random pairs. The answers are bools, so the two must agree even where rounding
 * decides.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/math/quaternion.hpp"
#include "engine/math/right_angle.hpp"

namespace engine {
namespace {

// Strict: an angle of exactly 90 is not below, and a NaN angle gives false.
bool Full(Vector3 from, Vector3 to) { return Vector3::Angle(from, to) < 90.0f; }

TEST(AngleBelowRight, AnswersAsTheAngleDoesAtTheEdges) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const struct {
    Vector3 from, to;
  } cases[] = {
      {{1, 0, 0}, {1, 0, 0}},          {{1, 0, 0}, {-1, 0, 0}},        {{1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {1e-4f, 1, 0}},      {{1, 0, 0}, {-1e-4f, 1, 0}},    {{1, 0, 0}, {1e-3f, 1, 0}},
      {{1, 0, 0}, {-1e-3f, 1, 0}},     {{0, 0, 0}, {1, 0, 0}},         {{1e-9f, 0, 0}, {-1e-9f, 0, 0}},
      {{1e20f, 0, 0}, {-1e20f, 0, 0}}, {{kInf, 0, 0}, {-1, 0, 0}},     {{kNaN, 0, 0}, {1, 0, 0}},
      {{-0.0f, 0, 0}, {0, -0.0f, 0}},  {{3, -4, 12}, {-12, 0, 3}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(testing::Message() << each.from.x << " " << each.to.x << " " << each.to.y);
    EXPECT_EQ(AngleBelowRight(each.from, each.to), Full(each.from, each.to));
  }
}

TEST(AngleBelowRight, AnswersAsTheAngleDoesAroundARightAngleAndAtRandom) {
  const Vector3 forward{0.3f, -0.2f, 0.9f};
  // Perpendicular to forward, so turning about it by some degrees opens just that angle between
  // the two vectors.
  const Vector3 axis = Vector3::Cross(forward, Vector3::Up()).Normalized();
  for (int i = -2000; i <= 2000; ++i) {
    // Runs from 89 to 91 degrees.
    const float degrees = 90.0f + static_cast<float>(i) * 0.0005f;
    const Vector3 turned = Quaternion::AngleAxis(degrees, axis) * forward;
    ASSERT_EQ(AngleBelowRight(forward, turned), Full(forward, turned)) << degrees;
  }
  std::uint32_t state = 12345u;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits, centred on zero and divided by 2^20, give values from -8 up to but not
    // including 8, which a float holds exactly.
    return static_cast<float>(static_cast<std::int32_t>(state >> 8) - (1 << 23)) / static_cast<float>(1 << 20);
  };
  for (int i = 0; i < 20000; ++i) {
    const Vector3 a{next(), next(), next()};
    const Vector3 b{next(), next(), next()};
    ASSERT_EQ(AngleBelowRight(a, b), Full(a, b)) << i;
  }
}

}  // namespace
}  // namespace engine
