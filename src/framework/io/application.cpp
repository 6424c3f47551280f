/*
 * Keeps the engine's paths and batch-mode flag in one mutex-guarded record, so reading them needs
 * no engine access. `CacheRuntimeValues` pulls them from the live engine and hands them to
 * `SetRuntimeValues`, the single place that writes the record. Until one of the two has run, the
 * getters return empty paths and false.
 */
#include "src/framework/io/application.hpp"

#include <mutex>

#include "engine/core/engine.hpp"

namespace framework {

namespace {

struct ApplicationValues {
  std::mutex mutex;
  bool isBatchMode = false;
  std::string dataPath;
  std::string persistentDataPath;
  std::string temporaryCachePath;
  std::string streamingAssetsPath;
};

// Built on the first call; C++ makes that initialization thread-safe, whichever thread comes
// first.
ApplicationValues& Values() {
  static ApplicationValues values;
  return values;
}

}  // namespace

void Application::CacheRuntimeValues() {
  engine::Engine& engine = engine::Engine::Current();
  const engine::ApplicationPaths& paths = engine.GetPaths();
  SetRuntimeValues(paths.dataPath.string(), paths.persistentDataPath.string(), paths.temporaryCachePath.string(),
                   paths.streamingAssetsPath.string(), engine.IsBatchMode());
}

void Application::SetRuntimeValues(std::string dataPath, std::string persistentDataPath, std::string temporaryCachePath,
                                   std::string streamingAssetsPath, bool isBatchMode) {
  ApplicationValues& values = Values();
  // One lock covers all five writes, but each getter locks separately, so two getter calls may
  // straddle an update.
  std::lock_guard lock(values.mutex);
  values.dataPath = std::move(dataPath);
  values.persistentDataPath = std::move(persistentDataPath);
  values.temporaryCachePath = std::move(temporaryCachePath);
  values.streamingAssetsPath = std::move(streamingAssetsPath);
  values.isBatchMode = isBatchMode;
}

bool Application::IsBatchMode() {
  std::lock_guard lock(Values().mutex);
  return Values().isBatchMode;
}

std::string Application::DataPath() {
  // The returned copy is made before the lock is released.
  std::lock_guard lock(Values().mutex);
  return Values().dataPath;
}

std::string Application::PersistentDataPath() {
  std::lock_guard lock(Values().mutex);
  return Values().persistentDataPath;
}

std::string Application::TemporaryCachePath() {
  std::lock_guard lock(Values().mutex);
  return Values().temporaryCachePath;
}

std::string Application::StreamingAssetsPath() {
  std::lock_guard lock(Values().mutex);
  return Values().streamingAssetsPath;
}

}  // namespace framework
