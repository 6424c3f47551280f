#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "src/foundation/pool/scene_object_pool.hpp"

namespace game {

// Reusable copies of object templates, one pool per template: short-lived objects are switched
// off and on again instead of being created and destroyed. Every operation is static and the
// pools live for the whole process until Clear.
//
// Pool numbers are handed out in creation order and never reused within a process, so a copy
// left over from a cleared pool can never be taken into a later pool.
class ObjectPoolManager : public engine::Component {
 public:
  // Creates the pool of `obj` with `num` free copies under `parent`, or adds copies to its pool:
  // with `checkPopulation` up to `num` copies in all, without it `num` more.
  static void New(engine::GameObject* obj, int num, engine::Transform* parent, bool checkPopulation);
  // A copy from the pool of `obj` at the world pose; null when `obj` has no pool.
  static engine::GameObject* Spawn(engine::GameObject* obj, engine::Vector3 position, engine::Quaternion rotation);
  static engine::Transform* Spawn(engine::Transform* obj, engine::Vector3 position, engine::Quaternion rotation);
  // Gives a copy back to the pool named by its tag; the pool's answer, false for an untagged
  // object or one whose pool no longer exists ("no match <ID>" is logged for the latter).
  static bool Unspawn(engine::GameObject* obj);
  // Clears every pool and forgets all pools; their copies stay in the scene, switched off.
  static void Clear();

  // The pools in creation order.
  [[nodiscard]] static const std::vector<std::unique_ptr<SceneObjectPool>>& ObjectList() { return objectList_; }

  // Forgets all pools and restarts the numbering at 0 (tests only).
  static void ResetForTests();

 private:
  [[nodiscard]] static SceneObjectPool* FindByTemplate(const engine::GameObject& obj);

  static std::vector<std::unique_ptr<SceneObjectPool>> objectList_;
  static int nextId_;
};

}  // namespace game
