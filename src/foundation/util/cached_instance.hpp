#pragma once

#include "engine/engine.hpp"

namespace game {

// The scene's single live T behind a static `Instance`: the cached reference while its target
// lives, else the first live T in the loaded scenes (a scene search), cached again. The cached id
// is checked by type, so a stale id can never be read as another kind of object.
template <typename T>
T* CachedInstance(engine::Ref<T>& cache) {
  if (!engine::Engine::CurrentOrNull()) return nullptr;
  if (auto* live = engine::ObjectAs<T>(engine::LookUpObject(cache.Id()))) return live;
  T* found = engine::FindObjectOfType<T>();
  cache = found;
  return found;
}

// The cached target only, without a search (for callers that must not search per frame).
template <typename T>
T* CachedOnly(const engine::Ref<T>& cache) {
  if (!engine::Engine::CurrentOrNull()) return nullptr;
  return engine::ObjectAs<T>(engine::LookUpObject(cache.Id()));
}

}  // namespace game
