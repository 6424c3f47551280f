#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/renderer.hpp"

namespace game {

// Component base with direct fields for its object's placement, collider, renderer and physics
// body, filled when the object is created (and by the editor's reset). A subclass that overrides
// Awake calls InitComponentVariables first.
class StoringComponent : public engine::Component {
 public:
  engine::Ref<engine::Transform> transform;
  engine::Ref<engine::Collider> collider;
  engine::Ref<engine::Renderer> renderer;
  engine::Ref<engine::Rigidbody> physicsBody;

  // The editor's reset of the component; nothing calls it outside the editor.
  virtual void Reset();
  void Awake() override;

 protected:
  void InitComponentVariables();
};

}  // namespace game
