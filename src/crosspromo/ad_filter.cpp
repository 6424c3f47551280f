/*
 * Allows an ad unless the package manager returns a launch intent for its `bundleId`.
 */
#include "src/crosspromo/ad_filter.hpp"

#include <exception>

#include "engine/core/engine.hpp"
#include "platform/package_manager/installed_apps.hpp"

namespace crosspromo {

bool LocalAdFilter::CanShowAd(const AdFilterArgs& args) {
  try {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    // Without a live engine there is no package manager to ask, so the ad passes.
    if (engine == nullptr) return true;
    return !platform::InstalledApps::Of(*engine).GetLaunchIntentForPackage(args.bundleId).has_value();
  } catch (const std::exception&) {
    return true;
  }
}

}  // namespace crosspromo
