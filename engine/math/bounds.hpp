#pragma once

#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

// An axis-aligned box given by its centre and its half-size (extents). Faces count as inside.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  // size is the full edge lengths; extents are half of it.
  constexpr Bounds(Vector3 centerValue, Vector3 size) : center(centerValue), extents(size * 0.5f) {}

  [[nodiscard]] constexpr Vector3 Size() const { return extents * 2.0f; }
  constexpr void SetSize(Vector3 size) { extents = size * 0.5f; }
  [[nodiscard]] constexpr Vector3 Min() const { return center - extents; }
  [[nodiscard]] constexpr Vector3 Max() const { return center + extents; }
  void SetMin(Vector3 min) { SetMinMax(min, Max()); }
  void SetMax(Vector3 max) { SetMinMax(Min(), max); }
  void SetMinMax(Vector3 min, Vector3 max);

  // Grows the box to hold the point (or the whole box).
  void Encapsulate(Vector3 point);
  void Encapsulate(const Bounds& bounds);
  // Grows every edge length by amount (extents by half of it).
  void Expand(float amount);
  void Expand(Vector3 amount);

  [[nodiscard]] bool Contains(Vector3 point) const;
  // True when the boxes overlap or touch.
  [[nodiscard]] constexpr bool Intersects(const Bounds& other) const {
    const Vector3 min = Min();
    const Vector3 max = Max();
    const Vector3 otherMin = other.Min();
    const Vector3 otherMax = other.Max();
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
           min.z <= otherMax.z && max.z >= otherMin.z;
  }
  // The point of the box nearest point (point itself when inside).
  [[nodiscard]] Vector3 ClosestPoint(Vector3 point) const;
  // Squared distance from point to the box; 0 inside.
  [[nodiscard]] float SqrDistance(Vector3 point) const;
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
  return a.center == b.center && a.extents == b.extents;
}
constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

// A 2-D rectangle from its lower corner (x, y) and its size; x to the right, y up (screen space).
// Contains counts the lower edges in and the upper edges out.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  [[nodiscard]] constexpr float XMin() const { return x; }
  [[nodiscard]] constexpr float XMax() const { return x + width; }
  [[nodiscard]] constexpr float YMin() const { return y; }
  [[nodiscard]] constexpr float YMax() const { return y + height; }
  [[nodiscard]] constexpr Vector2 Position() const { return {x, y}; }
  [[nodiscard]] constexpr Vector2 Size() const { return {width, height}; }
  [[nodiscard]] constexpr Vector2 Center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  [[nodiscard]] constexpr bool Contains(Vector2 point) const {
    return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
  }
};

constexpr bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

}  // namespace engine
