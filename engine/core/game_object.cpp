/*
 * Carries out the parts of a scene object that need the engine: layer and activity changes are
 * stored on the object first, then reported to the engine or its modules. Message handlers may
 * destroy objects, so delivery checks by id or reference that a target still exists. The static
 * lookups scan the engine's object list linearly and see only objects active in the hierarchy.
 */
#include "engine/core/game_object.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/layer_changes.hpp"
#include "engine/core/log.hpp"

namespace engine {

GameObject* GameObject::Create(std::string name, engine::Transform* parent) {
  return Engine::Current().CreateObject(std::move(name), parent);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Debug::LogError("GameObject: layer " + std::to_string(layer) + " is outside 0..31 on \"" + name_ + "\"; kept " +
                    std::to_string(layer_));
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  Engine::Current().GetModule<LayerChanges>().Note();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Stored before the engine is called; only the object's own flag changes here, and
  // activeInHierarchy_ is left alone.
  activeSelf_ = active;
  Engine::Current().OnActiveChanged(*this);
}

const std::string& GameObject::SceneName() const { return Engine::Current().SceneNameOf(scene_); }

void GameObject::Attach(std::unique_ptr<Component> component, unsigned hookMask, int executionOrder) {
  hooksEverAttached_ |= hookMask;
  Engine::Current().AttachComponent(*this, std::move(component), hookMask, executionOrder);
}

void GameObject::SendMessage(std::string_view method, std::string_view argument) {
  // Copied up front: once a handler destroys this object no member may be read, so the engine is
  // asked by id before the loop touches components_ again.
  const ObjectId self = Id();
  // By index and re-validated: a handler may add components or destroy this object.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    components_[i]->CallMessage(method, argument);
    if (!Engine::Current().Find(self)) return;
  }
}

void GameObject::BroadcastMessage(std::string_view method, std::string_view argument) {
  // The subtree is collected before any handler runs, since handlers may reparent or destroy
  // objects; a Ref that gives null is skipped.
  std::vector<Ref<GameObject>> subtree;
  std::vector<engine::Transform*> stack{transform_};
  while (!stack.empty()) {
    engine::Transform* at = stack.back();
    stack.pop_back();
    subtree.emplace_back(&at->GetGameObject());
    const auto& children = at->Children();
    // Pushed in reverse so the stack pops siblings in order: children A, B go on as B, A, and A's
    // whole subtree is visited before B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  for (const Ref<GameObject>& each : subtree)
    if (GameObject* object = each.Get()) object->SendMessage(method, argument);
}

GameObject* GameObject::Find(std::string_view name) {
  for (const auto& object : Engine::Current().Objects())
    if (object && object->activeInHierarchy_ && object->name_ == name) return object.get();
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (const auto& object : Engine::Current().Objects())
    if (object && object->activeInHierarchy_ && object->tag_ == tag) return object.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> found;
  for (const auto& object : Engine::Current().Objects())
    if (object && object->activeInHierarchy_ && object->tag_ == tag) found.push_back(object.get());
  return found;
}

}  // namespace engine
