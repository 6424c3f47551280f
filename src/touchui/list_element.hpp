#pragma once

#include "engine/engine.hpp"
#include "engine/math/bounds.hpp"

namespace game {

// One page of a slide list; knows the box of its own renderer.
class ListElement : public engine::Component {
 public:
  engine::Bounds bounds;
  bool isInitialized = false;

  void Init();
  virtual void CalculateBounds();

  void Start() override { Init(); }
};

}  // namespace game
