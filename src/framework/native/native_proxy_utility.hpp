#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace framework {

// The named scene objects through which native platform classes call back: a native class
// addresses its proxy by object name and sends it messages by method name. Proxies live under
// one persistent parent, "NativeProxyParent", and are registered by component type and name.
// Main thread only.
class NativeProxyUtility {
 public:
  static constexpr const char* kParentName = "NativeProxyParent";

  // The live proxy `T` registered under `objectName`; otherwise a new inactive object of that
  // name with `T` and the `Extra` components, placed under the parent at local position zero,
  // registered, passed to `initializer` (with all its components), then activated.
  template <typename T, typename... Extra>
  static T* GetOrAddNativeProxy(std::string_view objectName,
                                const std::function<void(T&, const std::vector<engine::Component*>&)>& initializer = {}) {
    static_assert(std::is_base_of_v<engine::Component, T>, "a native proxy is a component");
    if (T* existing = GetNativeProxy<T>(objectName)) return existing;
    engine::GameObject& object = CreateInactive(objectName);
    T* proxy = object.AddComponent<T>();
    (object.AddComponent<Extra>(), ...);
    Register(typeid(T), objectName, proxy);
    if (initializer) {
      std::vector<engine::Component*> components;
      for (const auto& component : object.Components()) components.push_back(component.get());
      initializer(*proxy, components);
    }
    object.SetActive(true);
    return proxy;
  }

  // The live proxy `T` registered under `objectName`, or null.
  template <typename T>
  [[nodiscard]] static T* GetNativeProxy(std::string_view objectName) {
    return dynamic_cast<T*>(Find(typeid(T), objectName));
  }

  // Unregisters the proxy and destroys its object.
  template <typename T>
  static void RemoveNativeProxy(std::string_view objectName) {
    Remove(typeid(T), objectName);
  }

 private:
  static engine::GameObject& CreateInactive(std::string_view objectName);
  static void Register(std::type_index type, std::string_view objectName, engine::Component* proxy);
  static engine::Component* Find(std::type_index type, std::string_view objectName);
  static void Remove(std::type_index type, std::string_view objectName);
};

}  // namespace framework
