/*
 * Recycles copies of one template using two lists: `all_` records the copies made here, and
 * `available_` is the stack of those that are free. Spawn pops from the stack or instantiates, and
 * Unspawn pushes back. A copy in use is therefore one found in `all_` but not in `available_`.
 */
#include "src/foundation/pool/scene_object_pool.hpp"

#include <algorithm>
#include <string>

#include "engine/core/facades.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "src/foundation/pool/id_tag.hpp"

namespace game {

namespace {
bool Holds(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject& object) {
  return std::any_of(list.begin(), list.end(),
                     [&](const engine::Ref<engine::GameObject>& each) { return each.Id() == object.Id(); });
}

// Sets the own on-switch of the object and of every descendant.
void SetActiveTree(engine::GameObject& object, bool on) {
  object.SetActive(on);
  for (engine::Transform* child : object.GetTransform().Children()) SetActiveTree(child->GetGameObject(), on);
}
}  // namespace

// No copies are made here. Whether switching covers descendants is decided once, from the
// template's children at this moment.
SceneObjectPool::SceneObjectPool(engine::GameObject& templateObject, int id, int capacity,
                                 SceneObjectCallback initialization)
    : template_(&templateObject),
      initializationFunction_(std::move(initialization)),
      setActiveRecursively_(templateObject.GetTransform().ChildCount() > 0),
      id_(id) {
  if (capacity > 0) {
    available_.reserve(static_cast<std::size_t>(capacity));
    all_.reserve(static_cast<std::size_t>(capacity));
  }
}

void SceneObjectPool::SwitchCopy(engine::GameObject& copy, bool on) const {
  if (setActiveRecursively_) {
    SetActiveTree(copy, on);
  } else {
    copy.SetActive(on);
  }
}

engine::GameObject* SceneObjectPool::Spawn(engine::Vector3 position, engine::Quaternion rotation) {
  while (!available_.empty()) {
    engine::GameObject* copy = available_.back().Get();
    available_.pop_back();
    if (!copy) continue;  // destroyed with its scene
    // The pose is set before switching on, so enable callbacks already see the new place.
    copy->GetTransform().SetPosition(position);
    copy->GetTransform().SetRotation(rotation);
    SwitchCopy(*copy, true);
    return copy;
  }
  engine::GameObject* source = template_.Get();
  if (!source) {
    engine::Debug::LogError("ObjectPoolManager: the template of pool " + std::to_string(id_) +
                            " no longer exists; nothing was spawned");
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(*source, position, rotation);
  if (!copy) return nullptr;  // the engine reported why
  copy->AddComponent<IDTag>()->ID = id_;
  // Runs before the copy joins `all_`, so an Unspawn from inside the initialization is refused.
  if (initializationFunction_) initializationFunction_(*copy);
  all_.emplace_back(copy);
  return copy;
}

bool SceneObjectPool::Unspawn(engine::GameObject& object) {
  // Refusing a copy that is already free keeps it from being on the stack twice and handed to two
  // users.
  if (Holds(available_, object) || !Holds(all_, object)) return false;
  available_.emplace_back(&object);
  SwitchCopy(object, false);
  return true;
}

// All copies are taken before any is returned; returning each at once would make the next Spawn
// pop the same one. With two free and `count` 5, two are reused, three are made and five end up
// free.
void SceneObjectPool::PrePopulate(int count, engine::Transform* parent) {
  if (count <= 0) return;
  std::vector<engine::GameObject*> taken;
  taken.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    if (engine::GameObject* copy = Spawn(engine::Vector3::Zero(), engine::Quaternion::Identity())) taken.push_back(copy);
  for (engine::GameObject* copy : taken) Unspawn(*copy);
  if (parent)
    for (engine::GameObject* copy : taken) copy->GetTransform().SetParent(parent);
}

void SceneObjectPool::Clear() {
  // Indexing with a fresh size check tolerates switch-off callbacks that spawn and so grow `all_`.
  for (std::size_t i = 0; i < all_.size(); ++i)
    if (engine::GameObject* copy = all_[i].Get(); copy && copy->ActiveSelf()) Unspawn(*copy);
  available_.clear();
  all_.clear();
}

// Destroyed copies keep their entry in `all_` until Clear, so live references are counted instead
// of taking the size.
int SceneObjectPool::GetTotalCount() const {
  return static_cast<int>(std::count_if(all_.begin(), all_.end(), [](const auto& copy) { return copy.Get() != nullptr; }));
}

int SceneObjectPool::GetAvailableCount() const {
  return static_cast<int>(
      std::count_if(available_.begin(), available_.end(), [](const auto& copy) { return copy.Get() != nullptr; }));
}

void SceneObjectPool::ForEach(const SceneObjectCallback& func, bool activeOnly) {
  if (!func) return;
  // The starting count keeps copies spawned by `func` from being visited, and the second test ends
  // the loop if `func` clears the pool.
  for (std::size_t i = 0, count = all_.size(); i < count && i < all_.size(); ++i) {
    engine::GameObject* copy = all_[i].Get();
    if (!copy || (activeOnly && !copy->ActiveSelf())) continue;
    func(*copy);
  }
}

}  // namespace game
