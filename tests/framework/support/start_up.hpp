#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/engine.hpp"
#include "framework/support/scratch_folder.hpp"

namespace framework::testing {

// Engine options whose application folders lie in `folder`.
inline engine::EngineOptions EngineOptionsIn(const ScratchFolder& folder) {
  engine::EngineOptions options;
  options.paths.dataPath = folder / "data";
  options.paths.persistentDataPath = folder / "persistent";
  options.paths.temporaryCachePath = folder / "cache";
  options.paths.streamingAssetsPath = folder / "streaming";
  return options;
}

// The shipped framework configuration ("Core/config"), as the content folder holds it.
inline std::string ShippedConfiguration() {
  const auto path = std::filesystem::path(OVERTAKE_SOURCE_DIR) /
                    "content/resources/Core/config.json";
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace framework::testing
