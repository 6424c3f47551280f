/*
 * Keeps a registry of proxy components by type and object name, and creates the scene objects that
 * carry them. GetOrAddNativeProxy asks Find first, and on a miss runs CreateInactive, adds
 * components, calls Register and activates the object. Registered references are checked again on
 * each lookup, since the engine can destroy or rename an object behind the registry's back.
 */
#include "src/framework/native/native_proxy_utility.hpp"

#include <map>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"

namespace framework {

namespace {

struct Proxies {
  engine::Ref<engine::GameObject> parent;
  std::map<std::type_index, std::map<std::string, engine::Ref<engine::Component>, std::less<>>> byType;
};

Proxies& State() {
  static Proxies proxies;
  return proxies;
}

// Creates the parent on first use, and again if it was destroyed, is about to be, or was renamed.
engine::GameObject& Parent() {
  Proxies& state = State();
  engine::GameObject* parent = state.parent.Get();
  if (parent == nullptr || parent->IsDestroyRequested() || parent->Name() != NativeProxyUtility::kParentName) {
    parent = engine::GameObject::Create(NativeProxyUtility::kParentName);
    parent->GetTransform().SetPosition({0, 0, 0});
    engine::Engine::Current().DontDestroyOnLoad(parent);
    state.parent = parent;
  }
  return *parent;
}

}  // namespace

engine::GameObject& NativeProxyUtility::CreateInactive(std::string_view objectName) {
  engine::GameObject* object = engine::GameObject::Create(std::string(objectName), &Parent().GetTransform());
  // Stays inactive until GetOrAddNativeProxy has added the components and run the initializer, so
  // the proxy is not activated half set up.
  object->SetActive(false);
  object->GetTransform().SetLocalPosition({0, 0, 0});
  return *object;
}

void NativeProxyUtility::Register(std::type_index type, std::string_view objectName, engine::Component* proxy) {
  State().byType[type].insert_or_assign(std::string(objectName), engine::Ref<engine::Component>(proxy));
}

engine::Component* NativeProxyUtility::Find(std::type_index type, std::string_view objectName) {
  Proxies& state = State();
  auto byName = state.byType.find(type);
  if (byName == state.byType.end()) return nullptr;
  auto entry = byName->second.find(objectName);
  if (entry == byName->second.end()) return nullptr;
  engine::Component* proxy = entry->second.Get();
  // Native code reaches a proxy by its object name, so a renamed object counts as lost; dropping
  // the entry lets the next request build a new one.
  if (proxy == nullptr || proxy->IsDestroyRequested() || proxy->Name() != objectName) {
    byName->second.erase(entry);
    return nullptr;
  }
  return proxy;
}

void NativeProxyUtility::Remove(std::type_index type, std::string_view objectName) {
  // Find may erase a stale entry itself, so the entry is looked up afresh below instead of being
  // assumed present.
  engine::Component* proxy = Find(type, objectName);
  auto byName = State().byType.find(type);
  if (byName != State().byType.end()) {
    auto entry = byName->second.find(objectName);
    if (entry != byName->second.end()) byName->second.erase(entry);
  }
  // Destroys the whole object, including the extra components added beside the proxy.
  if (proxy != nullptr) engine::Engine::Current().Destroy(&proxy->GetGameObject());
}

}  // namespace framework
