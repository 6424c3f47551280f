#pragma once

#include <cstdint>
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
  // What the engine made it as: a scene object, a transform or another component.
  [[nodiscard]] bool IsGameObject() const { return kind_ == Kind::GameObject; }
  [[nodiscard]] bool IsTransform() const { return kind_ == Kind::Transform; }
  [[nodiscard]] bool IsComponent() const { return kind_ != Kind::GameObject; }

 private:
  friend class Engine;
  enum class Kind : std::uint8_t { Component, Transform, GameObject };
  ObjectId id_;
  Kind kind_ = Kind::Component;
  bool destroyRequested_ = false;
  bool tearingDown_ = false;  // destruction is running now
};

}  // namespace engine
