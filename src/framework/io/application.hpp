#pragma once

#include <string>

namespace framework {

// The framework's cache of application values, read from the engine once before the first
// scene loads so that worker threads never ask the engine for them.
class Application {
 public:
  // Reads the data, persistent data, temporary cache and streaming assets folders and the
  // batch-mode flag from the live engine.
  static void CacheRuntimeValues();
  // Sets the cached values directly (hosts and tests without a live engine).
  static void SetRuntimeValues(std::string dataPath, std::string persistentDataPath, std::string temporaryCachePath,
                               std::string streamingAssetsPath, bool isBatchMode);

  [[nodiscard]] static bool IsBatchMode();
  [[nodiscard]] static std::string DataPath();
  [[nodiscard]] static std::string PersistentDataPath();
  [[nodiscard]] static std::string TemporaryCachePath();
  [[nodiscard]] static std::string StreamingAssetsPath();
};

}  // namespace framework
