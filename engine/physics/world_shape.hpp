#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/math/bounds.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

// Collision geometry of the physics world (engine use only).
namespace engine::physics_detail {

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

// A collider's shape in world space. Boxes are oriented: a centre, three unit axes and the half
// sizes along them. Spheres and capsules are "round": a core segment p0-p1 (a point for a sphere)
// swept by `radius`.
struct WorldShape {
  ShapeKind kind = ShapeKind::Sphere;
  Vector3 center;
  std::array<Vector3, 3> axes{Vector3::Right(), Vector3::Up(), Vector3::Forward()};
  Vector3 halfExtents;
  Vector3 p0;
  Vector3 p1;
  float radius = 0.0f;
  Bounds bounds;  // world axis-aligned box around the shape
};

WorldShape MakeBox(Vector3 center, Quaternion rotation, Vector3 halfExtents);
WorldShape MakeSphere(Vector3 center, float radius);
// The same, written over a kept shape (every field), which spares a copy of a whole shape.
void SetBox(WorldShape& shape, Vector3 center, Quaternion rotation, Vector3 halfExtents);
// The same from the rotation's matrix columns (RotatedAxes), when they are at hand.
void SetBox(WorldShape& shape, Vector3 center, const std::array<Vector3, 3>& axes, Vector3 halfExtents);
void SetSphere(WorldShape& shape, Vector3 center, float radius);
WorldShape MakeCapsule(Vector3 p0, Vector3 p1, float radius);

// True when the shapes overlap or touch.
bool Overlaps(const WorldShape& a, const WorldShape& b);
// The same for shapes whose bounds are known to intersect (a.bounds.Intersects(b.bounds)).
bool OverlapsWithinBounds(const WorldShape& a, const WorldShape& b);

struct RayShapeHit {
  float distance = 0.0f;
  Vector3 normal;
};
// A box around the ray's first maxDistance metres (finite), a little larger so that no hit
// within reach lies outside it.
Bounds RayBounds(Vector3 origin, Vector3 unitDirection, float maxDistance);
// The first entry of the ray into the shape within maxDistance. A ray that starts inside the
// shape does not hit it.
std::optional<RayShapeHit> CastRay(const WorldShape& shape, Vector3 origin, Vector3 unitDirection, float maxDistance);

struct ContactEstimate {
  Vector3 point;
  Vector3 normal;  // unit, from b towards a
  float separation = 0.0f;
};
// An approximate contact of two touching shapes: the closest points for round shapes, the least
// overlap axis of the world boxes otherwise.
ContactEstimate EstimateContact(const WorldShape& a, const WorldShape& b);

}  // namespace engine::physics_detail
