#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"

namespace platform {

// The device's URL opener: web addresses go to the browser, store links to the store. The
// stand-in opens nothing; it records every address it was asked to open, in order, and logs it.
// One per engine: `UrlOpener::Of(engine)` or the `OpenURL` facade.
class UrlOpener final : public engine::EngineModule {
 public:
  explicit UrlOpener(engine::Engine&) {}

  static UrlOpener& Of(engine::Engine& engine) { return engine.GetModule<UrlOpener>(); }

  void Open(std::string_view url);
  [[nodiscard]] const std::vector<std::string>& Opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

// Opens `url` through the live engine's opener.
inline void OpenURL(std::string_view url) { UrlOpener::Of(engine::Engine::Current()).Open(url); }

}  // namespace platform
