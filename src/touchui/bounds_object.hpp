#pragma once

#include "engine/engine.hpp"
#include "engine/math/bounds.hpp"

namespace game {

// Holds the box of a GUI item (its renderer's world box) and the offset from the box's centre to
// the item's pivot: placing the item at p + TransformOffset() puts its box centre at p.
class BoundsObject : public engine::Component {
 public:
  // Recomputed on every read.
  [[nodiscard]] engine::Bounds Bounds();
  // World position minus the box centre, z = 0; zero for the empty box.
  [[nodiscard]] engine::Vector3 TransformOffset();
  void Init();
  virtual void CalculateBounds();

  bool isInitialized = false;

  void Start() override { Init(); }

 protected:
  engine::Bounds bounds;
};

// The box around the object's renderer and every renderer below it.
class MultiRendererBoundsObject : public BoundsObject {
 public:
  void CalculateBounds() override;
};

}  // namespace game
