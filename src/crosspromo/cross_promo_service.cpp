/*
 * Runs the cross-promotion subsystem between start and stop. Start reads the config node, builds
 * the waterfall source from its type name, creates the targets and then starts the filter and the
 * controllers; the source is started last, since it is handed a lookup into those controllers. Ad
 * requests go through GetAdUnitController to the unit's controller, and the config supplies the
 * placement when the caller names none. A shown ad comes back through ExecuteImpression, which
 * moves the queue on before the target chain runs, while clicks go straight to their own chain.
 */
#include "src/crosspromo/cross_promo_service.hpp"

#include <algorithm>

#include "src/crosspromo/ad_filter.hpp"
#include "src/crosspromo/assets_service_download.hpp"
#include "src/crosspromo/crosspromo_exceptions.hpp"
#include "src/crosspromo/units/banner_controller.hpp"
#include "src/crosspromo/units/embedded_square_controller.hpp"
#include "src/crosspromo/units/interstitial_controller.hpp"
#include "src/crosspromo/units/rewarded_controller.hpp"
#include "src/framework/core/core.hpp"
#include "src/framework/logging/log.hpp"
#include "src/framework/reflection/reflection_utility.hpp"

namespace crosspromo {

using framework::Log;

// The controllers exist from construction on, so the getters that dereference them also work
// before start. Each receives *this while later members, such as adFilter_ and link_, are still
// unbuilt, so a controller's constructor may keep the reference but must not call back into the
// service.
CrossPromoService::CrossPromoService()
    : embeddedSquareController_(std::make_unique<EmbeddedSquareController>(*this)),
      interstitialController_(std::make_unique<InterstitialController>(*this)),
      bannerController_(std::make_unique<BannerController>(*this)),
      rewardedController_(std::make_unique<RewardedController>(*this)),
      adFilter_(std::make_unique<LocalAdFilter>()),
      assetsDownloadManager_(std::make_unique<class AssetsDownloadManager>()),
      link_(std::make_shared<CrossPromoService*>(this)) {}

// Expires the weak handles given out by Link() before the other members are torn down, so an ad
// handle that outlives the service finds nothing instead of a dangling pointer. This works only
// while nobody keeps the locked shared_ptr.
CrossPromoService::~CrossPromoService() { link_.reset(); }

void CrossPromoService::InitializeService() {
  // The node is dereferenced right below, so a start without a framework config still needs one
  // and gets it default-built.
  configNode_ = framework::Core::Config()
                    ? framework::Core::Config()->GetDeserializedPropertyTree<CrossPromoConfigNode>(CrossPromoConfigNode::kKey)
                    : std::make_shared<CrossPromoConfigNode>();
  assetsDownloadManager_->SetMaximumActiveDownloads(configNode_->maximumConcurrentDownloads);
  // A downloader set before start is kept; the default one only fills the gap.
  if (!assetsDownloadManager_->HasDownloader()) assetsDownloadManager_->SetDownloader(AssetsServiceDownload());
  // Both early returns below leave isInitialized_ false with no target created and no controller
  // started, though the config node and the download settings stay in place.
  if (configNode_->waterfallsSource.empty()) {
    Log::Error("Could not initialize Cross Promo service. The waterfall source is not set!");
    return;
  }
  // An unknown type name gives a null type here and ends in the same null check, and the same
  // error, as a failed CreateAs.
  const framework::TypeInfo* sourceType = framework::ReflectionUtility::GetType(configNode_->waterfallsSource);
  waterfallsSource_ = sourceType != nullptr ? sourceType->CreateAs<IWaterfallsSource>() : nullptr;
  if (!waterfallsSource_) {
    Log::Error("Could not initialize Cross Promo service. The waterfall source instance type is not assignable to IWaterfallsSource!");
    return;
  }
  // Set before the parts start, so code called from the Initialize calls below already sees the
  // service as initialized, and a stop from here on does the full teardown.
  isInitialized_ = true;
  CreateTargets();
  adFilter_->Initialize();
  embeddedSquareController_->Initialize();
  bannerController_->Initialize();
  interstitialController_->Initialize();
  rewardedController_->Initialize();
  // The lambda returns a controller or throws for an unknown unit; it does not return null. It
  // captures a raw this, so the source must not call it once the service is gone.
  waterfallsSource_->Initialize([this](AdUnit unit) -> IAdUnitController* { return &GetAdUnitController(unit); });
}

// Creates one instance of each type that reflection lists for the interface, skips those that
// cannot be created as it, and sorts after all are initialized. With click priorities of -1000 and
// 80, the target with 80 ends up first.
void CrossPromoService::CreateTargets() {
  // Strictly greater, as the sort requires: equal priorities compare false both ways, and the
  // stable sort then keeps them in the order reflection listed them.
  auto byPriority = [](const auto& a, const auto& b) { return a->Priority() > b->Priority(); };
  for (const framework::TypeInfo* type : framework::ReflectionUtility::GetInheritingTypes(typeid(IImpressionTarget), false, false)) {
    if (auto target = type->CreateAs<IImpressionTarget>()) {
      impressionTargets_.push_back(target);
      target->Initialize();
    }
  }
  std::stable_sort(impressionTargets_.begin(), impressionTargets_.end(), byPriority);
  for (const framework::TypeInfo* type : framework::ReflectionUtility::GetInheritingTypes(typeid(IClickTarget), false, false)) {
    if (auto target = type->CreateAs<IClickTarget>()) {
      clickTargets_.push_back(target);
      target->Initialize();
    }
  }
  std::stable_sort(clickTargets_.begin(), clickTargets_.end(), byPriority);
}

// Stops the source before the controllers it can reach, the reverse of start. A second call finds
// the source null and the flag false, and so does nothing.
void CrossPromoService::DeinitializeService() {
  if (waterfallsSource_) waterfallsSource_->Deinitialize();
  if (!isInitialized_) return;
  // A chain that is still waiting holds its own copy of the list, so clearing here does not free a
  // target under it.
  for (const auto& target : impressionTargets_) target->Deinitialize();
  impressionTargets_.clear();
  for (const auto& target : clickTargets_) target->Deinitialize();
  clickTargets_.clear();
  embeddedSquareController_->Deinitialize();
  bannerController_->Deinitialize();
  interstitialController_->Deinitialize();
  rewardedController_->Deinitialize();
  adFilter_->Deinitialize();
  assetsDownloadManager_->StopAllDownloads();
  waterfallsSource_.reset();
  // From here GetAdUnitConfiguration answers from its static defaults, so a late GetAd does not
  // dereference a null node.
  configNode_.reset();
  isInitialized_ = false;
}

std::shared_ptr<IAd> CrossPromoService::GetAd(AdUnit adUnit) {
  return GetAd(adUnit, GetAdUnitConfiguration(adUnit).defaultPlacementIdentifier);
}

std::shared_ptr<IAd> CrossPromoService::GetAd(AdUnit adUnit, const std::string& placement) {
  return GetAdUnitController(adUnit).GetAdForPlacement(placement);
}

bool CrossPromoService::IsAdAvailable(AdUnit adUnit) {
  return IsAdAvailable(adUnit, GetAdUnitConfiguration(adUnit).defaultPlacementIdentifier);
}

bool CrossPromoService::IsAdAvailable(AdUnit adUnit, const std::string& placement) {
  // Also covers the one-argument form when the unit's configuration names no default placement.
  if (placement.empty()) return false;
  return GetAdUnitController(adUnit).IsAdAvailableForPlacement(placement);
}

bool CrossPromoService::CanShowAd(const AdFilterArgs& args) { return adFilter_ ? adFilter_->CanShowAd(args) : false; }

// The switch has no default case, so a compiler that checks enum switches can point out a new
// AdUnit without a controller; a value cast from outside the enum falls through to the throw.
IAdUnitController& CrossPromoService::GetAdUnitController(AdUnit adUnit) {
  switch (adUnit) {
    case AdUnit::EmbeddedSquare: return *embeddedSquareController_;
    case AdUnit::Banner: return *bannerController_;
    case AdUnit::Interstitial: return *interstitialController_;
    case AdUnit::Rewarded: return *rewardedController_;
  }
  throw ArgumentOutOfRangeException("adUnit");
}

// The reference points into the current node or the static defaults. Use it at once: one taken
// from the node can dangle after DeinitializeService releases it.
const AdUnitConfiguration& CrossPromoService::GetAdUnitConfiguration(AdUnit adUnit) {
  static const CrossPromoConfigNode defaults;  // read-only: the node's initial values
  const CrossPromoConfigNode& node = configNode_ ? *configNode_ : defaults;
  switch (adUnit) {
    case AdUnit::EmbeddedSquare: return node.embeddedSquareConfiguration;
    case AdUnit::Banner: return node.bannerConfiguration;
    case AdUnit::Interstitial: return node.interstitialConfiguration;
    case AdUnit::Rewarded: return node.rewardedConfiguration;
  }
  throw ArgumentOutOfRangeException("adUnit");
}

// The queue moves first, so the placement goes on to its next ad even if no target takes the
// impression; if that step throws, the chain is not started. The chain's task is dropped on
// purpose, and the coroutine owns its parameters because they are passed by value.
void CrossPromoService::ExecuteImpression(AdUnit adUnit, DisplayedAdInfo info) {
  try {
    GetAdUnitController(adUnit).AdvanceQueue(info.placementIdentifier);
  } catch (const std::exception& error) {
    Log::ErrorFormat("[cp] Unexpected error while processing impression.\n {0}.", error.what());
    return;
  }
  (void)RunImpressionChain(adUnit, std::move(info));
}

framework::Task<void> CrossPromoService::RunImpressionChain(AdUnit adUnit, DisplayedAdInfo info) {
  // Copied because co_await gives up control, and DeinitializeService may clear the member before
  // the coroutine resumes. The copy keeps both the iterators valid and the targets alive.
  const std::vector<std::shared_ptr<IImpressionTarget>> targets = impressionTargets_;
  try {
    for (const auto& target : targets) {
      // One try for each target, so a throw counts as "not handled" and the loop goes on. If the
      // first of three throws and the second returns true, the third is not asked.
      try {
        if (co_await target->ExecuteImpression(adUnit, info)) co_return;
      } catch (const std::exception& error) {
        Log::WarningFormat("[cp] Error when processing impression.\n{0}", error.what());
      }
    }
    // Reached when every target declined or failed, and also when the list is empty.
    Log::Warning("[cp] Could not find suitable target for impression!");
  } catch (const std::exception& error) {
    Log::ErrorFormat("[cp] Unexpected error while processing impression.\n {0}.", error.what());
  }
}

// Copies the list and guards each target as RunImpressionChain does, but gives the task to the
// caller, who can wait for the click to finish. The task carries no result, so an unhandled click
// shows only in the log.
framework::Task<void> CrossPromoService::ExecuteClickAsync(AdUnit adUnit, DisplayedAdInfo info) {
  const std::vector<std::shared_ptr<IClickTarget>> targets = clickTargets_;
  try {
    for (const auto& target : targets) {
      try {
        if (co_await target->ExecuteClick(adUnit, info)) co_return;
      } catch (const std::exception& error) {
        Log::WarningFormat("[cp] Error when processing click.\n{0}", error.what());
      }
    }
    Log::Warning("[cp] Could not find suitable target for invoking click!");
  } catch (const std::exception& error) {
    Log::ErrorFormat("[cp] Unexpected error while processing click.\n {0}.", error.what());
  }
}

}  // namespace crosspromo
