#pragma once

#include <string>

#include "engine/core/object_id.hpp"

namespace engine {

// Base of everything the engine owns and hands out by weak reference: scene objects and their
// components. The engine assigns the id when the object joins its table.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  [[nodiscard]] ObjectId Id() const { return id_; }
  // The scene object's name (a component answers with its object's name).
  [[nodiscard]] virtual const std::string& Name() const = 0;
  // True once destruction was requested; the object stays usable until the end of the frame.
  [[nodiscard]] bool IsDestroyRequested() const { return destroyRequested_; }

 private:
  friend class Engine;
  ObjectId id_;
  bool destroyRequested_ = false;
  bool tearingDown_ = false;  // destruction is running now
};

}  // namespace engine
