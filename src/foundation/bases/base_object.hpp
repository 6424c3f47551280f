#pragma once

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

// Component base that hands out its object's standard parts. The UI rectangle, physics body,
// collider and UI image are looked up once, on first use, and the answer is kept even when it
// was none: a part added later is not seen.
class BaseObject : public engine::Component {
 public:
  // The component's own object and placement; they live exactly as long as the component.
  [[nodiscard]] engine::GameObject& SceneObject() const { return GetGameObject(); }
  [[nodiscard]] engine::Transform& Transform() const { return GetTransform(); }

  [[nodiscard]] engine::RectTransform* RectPlacement();
  [[nodiscard]] engine::Rigidbody* PhysicsBody();
  [[nodiscard]] engine::Collider* Collider();
  [[nodiscard]] engine::Image* Image();

 private:
  template <typename T>
  T* Cached(engine::Ref<T>& cache, bool& initialized) {
    if (!initialized) {
      cache = GetGameObject().GetComponent<T>();
      initialized = true;
    }
    return cache.Get();
  }

  engine::Ref<engine::RectTransform> rectPlacement_;
  engine::Ref<engine::Rigidbody> physicsBody_;
  engine::Ref<engine::Collider> collider_;
  engine::Ref<engine::Image> image_;
  bool rectPlacementInitialized_ = false;
  bool physicsBodyInitialized_ = false;
  bool colliderInitialized_ = false;
  bool imageInitialized_ = false;
};

}  // namespace game
