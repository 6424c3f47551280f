#pragma once

#include <functional>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace game {

using SceneObjectCallback = std::function<void(engine::GameObject&)>;

// The reusable copies of one template. Free copies are switched off and kept on a stack (the
// most recently returned on top); a spawn with no free copy makes a new one, tagged with the
// pool's number. Copies destroyed with their scene are skipped and forgotten. Only copies this
// pool made are taken back.
class SceneObjectPool {
 public:
  // `capacity` presizes the collections; `initialization` is called once per new copy.
  SceneObjectPool(engine::GameObject& templateObject, int id, int capacity,
                  SceneObjectCallback initialization = nullptr);
  SceneObjectPool(const SceneObjectPool&) = delete;
  SceneObjectPool& operator=(const SceneObjectPool&) = delete;

  // A free copy placed at the world pose and switched on, else a new copy there; null when the
  // template is gone or cannot be copied (logged).
  engine::GameObject* Spawn(engine::Vector3 position, engine::Quaternion rotation);
  // Switches a copy of this pool off and frees it; false for a copy that is already free or that
  // this pool did not make.
  bool Unspawn(engine::GameObject& object);
  // Afterwards at least `count` copies are free; copies in use stay in use. The freed copies are
  // put under `parent` when one is given.
  void PrePopulate(int count, engine::Transform* parent);
  // Gives back every live copy that is switched on, then forgets all copies (they stay in the
  // scene, switched off).
  void Clear();

  [[nodiscard]] int GetTotalCount() const;
  [[nodiscard]] int GetActiveCount() const { return GetTotalCount() - GetAvailableCount(); }
  [[nodiscard]] int GetAvailableCount() const;
  [[nodiscard]] engine::GameObject* GetTemplate() const { return template_.Get(); }
  [[nodiscard]] bool IsTemplate(const engine::GameObject& object) const { return template_.Id() == object.Id(); }
  [[nodiscard]] int ID() const { return id_; }
  [[nodiscard]] bool SetActiveRecursively() const { return setActiveRecursively_; }

  // Calls `func` for each live copy in creation order; with `activeOnly`, only for copies that
  // are switched on.
  void ForEach(const SceneObjectCallback& func, bool activeOnly);

 private:
  void SwitchCopy(engine::GameObject& copy, bool on) const;

  engine::Ref<engine::GameObject> template_;
  std::vector<engine::Ref<engine::GameObject>> available_;
  std::vector<engine::Ref<engine::GameObject>> all_;
  SceneObjectCallback initializationFunction_;
  bool setActiveRecursively_ = false;
  int id_ = 0;
};

}  // namespace game
