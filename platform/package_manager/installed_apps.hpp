#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/engine.hpp"

namespace platform {

// The device's package manager as the current activity reaches it: which apps are installed.
// The stand-in knows the packages a test or the player installs; `failing` makes every query
// raise, as a broken platform call would. One per engine.
class InstalledApps final : public engine::EngineModule {
 public:
  explicit InstalledApps(engine::Engine&) {}
  static InstalledApps& Of(engine::Engine& engine) { return engine.GetModule<InstalledApps>(); }

  void Install(std::string package) { packages_.insert(std::move(package)); }
  void Uninstall(const std::string& package) { packages_.erase(package); }

  // `getLaunchIntentForPackage`: the launch intent of an installed package ("launch:" +
  // package), none otherwise. Throws `std::runtime_error` while `failing` is set.
  [[nodiscard]] std::optional<std::string> GetLaunchIntentForPackage(std::string_view package) const;

  bool failing = false;

 private:
  std::set<std::string, std::less<>> packages_;
};

}  // namespace platform
