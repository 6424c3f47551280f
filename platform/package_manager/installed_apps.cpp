/*
 * Answers launch queries from an in-memory set of package names; the failure switch is checked
 * first, so even installed packages throw.
 */
#include "platform/package_manager/installed_apps.hpp"

#include <stdexcept>

namespace platform {

std::optional<std::string> InstalledApps::GetLaunchIntentForPackage(std::string_view package) const {
  if (failing) throw std::runtime_error("android.content.pm.PackageManager is not available");
  if (packages_.find(package) == packages_.end()) return std::nullopt;
  return "launch:" + std::string(package);
}

}  // namespace platform
