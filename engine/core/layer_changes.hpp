#pragma once

#include <cstdint>

#include "engine/core/engine.hpp"

namespace engine {

// Counts the layer changes of the engine's objects (GameObject::SetLayer to another layer), so
// a module that keeps objects sorted by layer knows when to sort them again.
class LayerChanges final : public EngineModule {
 public:
  explicit LayerChanges(Engine&) {}
  void Note() { ++count_; }
  [[nodiscard]] std::uint64_t Count() const { return count_; }

 private:
  std::uint64_t count_ = 0;
};

}  // namespace engine
