#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The application's folders, as the platform reports them.
struct ApplicationPaths {
  std::filesystem::path dataPath;             // shipped data (read-only)
  std::filesystem::path persistentDataPath;   // saved files that survive updates
  std::filesystem::path temporaryCachePath;   // files the system may delete
  std::filesystem::path streamingAssetsPath;  // shipped files read as files
};

// When a start-up hook runs, relative to the first scene.
enum class StartupHook {
  AfterCodeLoad,     // once the code is loaded, before anything else
  BeforeFirstScene,  // before the first scene is built
  AfterFirstScene,   // once the first scene has loaded and its objects were created
};

}  // namespace engine
