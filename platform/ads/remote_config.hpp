#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/engine.hpp"

namespace platform {

// Stand-in of the device's remote configuration: text values under text keys, as the last
// fetch delivered them. The headless player and tests write them; a missing key reads as the
// empty text. One per engine.
class RemoteConfig final : public engine::EngineModule {
 public:
  explicit RemoteConfig(engine::Engine&) {}

  static RemoteConfig& Of(engine::Engine& engine) { return engine.GetModule<RemoteConfig>(); }

  void Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
  [[nodiscard]] std::string Get(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::string() : found->second;
  }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace platform
