#pragma once

#include <vector>

#include "engine/core/engine.hpp"

namespace engine {

class Transform;

// Tells the modules that keep something worked out from a transform's ancestors (the physics
// world: each collider's body) of every transform that takes another parent, right after it did
// and before any hook hears of it, so that they forget what they made for its subtree. Hearers
// are modules: they outlive every object, and so every change.
class HierarchyChanges final : public EngineModule {
 public:
  class Hearer {
   public:
    virtual void Reparented(Transform& transform) = 0;

   protected:
    ~Hearer() = default;
  };

  explicit HierarchyChanges(Engine&) {}
  void Hear(Hearer& hearer) { hearers_.push_back(&hearer); }
  void Note(Transform& transform) {
    for (Hearer* hearer : hearers_) hearer->Reparented(transform);
  }

 private:
  std::vector<Hearer*> hearers_;
};

}  // namespace engine
