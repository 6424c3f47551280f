#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/component_type.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class Engine;

// A scene object: name, tag, layer, its own active flag, a transform and components. The
// engine owns it; hold it through `Ref<GameObject>`.
class GameObject final : public Object {
 public:
  // Creates an empty object in the loaded scene (under `parent` when given).
  static GameObject* Create(std::string name = "GameObject", engine::Transform* parent = nullptr);

  [[nodiscard]] const std::string& Name() const override { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // Physics layer, 0..31.
  [[nodiscard]] int Layer() const { return layer_; }
  void SetLayer(int layer);

  [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
  [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  [[nodiscard]] engine::Transform& GetTransform() const { return *transform_; }
  // The template this object was made from ("" for objects built in code).
  [[nodiscard]] const std::string& TemplateName() const { return templateName_; }
  // The scene the object belongs to; "" once it survives scene loads.
  [[nodiscard]] const std::string& SceneName() const;

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    component->typeId_ = detail::ComponentTypeIdOf<T>();
    Attach(std::move(component), detail::HookMaskOf<T>(), detail::ExecutionOrderOf<T>());
    return raw;
  }

  // First component of type T (its class, a base class or an interface it implements) on this
  // object, or null. Each component's class id answers the question (see ComponentAs).
  template <typename T>
  [[nodiscard]] T* GetComponent() const {
    // Components whose destruction is pending are still found until the end of the frame.
    for (const auto& component : components_)
      if (auto* found = ComponentAs<T>(component.get())) return found;
    return nullptr;
  }
  template <typename T>
  [[nodiscard]] std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_)
      if (auto* typed = ComponentAs<T>(component.get())) found.push_back(typed);
    return found;
  }
  // Depth first from this object; inactive objects are skipped unless asked for.
  template <typename T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then its parents.
  template <typename T>
  [[nodiscard]] T* GetComponentInParent() const;

  // Calls the method registered as `method` on every component of this object; nothing
  // happens when none registered it.
  void SendMessage(std::string_view method, std::string_view argument = {});
  // The same on this object and every descendant.
  void BroadcastMessage(std::string_view method, std::string_view argument = {});

  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // The hook bits of every component ever attached here: a component present has none beyond
  // them, so a hook outside them is heard by none of this object's components.
  [[nodiscard]] unsigned HooksEverAttached() const { return hooksEverAttached_; }

  // The first active object with this name, or null.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Engine;
  friend class Transform;
  GameObject() = default;
  void Attach(std::unique_ptr<Component> component, unsigned hookMask, int executionOrder);

  template <typename T, typename Visit>
  static bool VisitDepthFirst(const GameObject& object, bool includeInactive, Visit&& visit);

  // What the frame reads (activity, hooks, layer, transform, components) lies first, next to the
  // id and the destroy flag; the flags fill the base's tail padding. The names come last.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool underConstruction_ = false;  // its construction has not closed: creation hooks wait
  bool wakePending_ = false;        // came active in the activation being run; hooks not yet called
  unsigned hooksEverAttached_ = 0;  // hook bits of every component attached, present or gone
  int layer_ = 0;
  engine::Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  int scene_ = 0;  // index into the engine's scene records; 0 = survives scene loads
  std::uint32_t objectIndex_ = 0;  // its place in the engine's object list
  std::string name_;
  std::string tag_ = "Untagged";
  std::string templateName_;
};

template <typename T, typename Visit>
bool GameObject::VisitDepthFirst(const GameObject& object, bool includeInactive, Visit&& visit) {
  if (!includeInactive && !object.activeInHierarchy_) return false;
  for (const auto& component : object.components_)
    if (auto* typed = ComponentAs<T>(component.get()))
      if (visit(typed)) return true;
  for (engine::Transform* child : object.transform_->Children())
    if (VisitDepthFirst<T>(child->GetGameObject(), includeInactive, visit)) return true;
  return false;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* result = nullptr;
  VisitDepthFirst<T>(*this, includeInactive, [&](T* found) {
    result = found;
    return true;
  });
  return result;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> result;
  VisitDepthFirst<T>(*this, includeInactive, [&](T* found) {
    result.push_back(found);
    return false;
  });
  return result;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (const engine::Transform* at = transform_; at; at = at->Parent())
    if (T* found = at->GetGameObject().GetComponent<T>()) return found;
  return nullptr;
}

}  // namespace engine
