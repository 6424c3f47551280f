/*
 * Awake runs three template paths through CreateOnce, which looks for an object by name before it
 * instantiates a copy.
 */
#include "src/screens/instantiate_singletons.hpp"

#include <string_view>

namespace game {

void InstantiateSingletons::Awake() {
  soundController = CreateOnce(soundControllerTemplate);
  loadingSettings = CreateOnce(loadingSettingsTemplate);
  qualitySettings = CreateOnce(qualitySettingsTemplate);
}

engine::GameObject* InstantiateSingletons::CreateOnce(const std::string& path) {
  if (path.empty()) return nullptr;
  const std::size_t slash = path.rfind('/');
  // "a/b/Sound" gives "Sound"; a path without a slash is used whole.
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (engine::GameObject::Find(name)) return nullptr;
  engine::GameObject* copy = engine::Instantiate(path);
  // Later lookups by CreateOnce depend on this exact name.
  if (copy) copy->SetName(name);
  return copy;
}

}  // namespace game
