/*
 * Fills the type registry with what the cross-promotion service looks up at run time. The
 * interfaces come first, then the service and the concrete types tied to their interfaces through
 * Base, which is the link the service follows when it asks for the types inheriting from a target
 * interface. The closing block only attaches names to classes and makes nothing creatable.
 */
#include "src/crosspromo/cross_promo_types.hpp"

#include "src/crosspromo/ad_queue.hpp"
#include "src/crosspromo/ad_unit_controller_base.hpp"
#include "src/crosspromo/assets_download_manager.hpp"
#include "src/crosspromo/cross_promo_service.hpp"
#include "src/crosspromo/units/banner.hpp"
#include "src/crosspromo/units/banner_controller.hpp"
#include "src/crosspromo/units/embedded_square.hpp"
#include "src/crosspromo/units/interstitial.hpp"
#include "src/crosspromo/units/interstitial_controller.hpp"
#include "src/crosspromo/units/rewarded.hpp"
#include "src/crosspromo/units/rewarded_controller.hpp"
#include "src/crosspromo/units/web_view_ad.hpp"
#include "src/crosspromo/targets/default_targets.hpp"
#include "src/crosspromo/vund/vund_impression_target.hpp"
#include "src/crosspromo/vund/vund_waterfall_source.hpp"

namespace crosspromo {

// A new impression or click target is added by a Register call here with its interface as Base;
// CreateTargets then picks it up without a change to the service.
void RegisterCrossPromoTypes(framework::TypeRegistry& registry) {
  registry.RegisterInterface<IWaterfallsSource>("Orvantis.CrossPromo.IWaterfallsSource");
  registry.RegisterInterface<IImpressionTarget>("Orvantis.CrossPromo.IImpressionTarget");
  registry.RegisterInterface<IClickTarget>("Orvantis.CrossPromo.IClickTarget");
  // The assets service is a hard requirement, while the consent and metadata services only affect
  // the order of start. DefaultImpressionTarget accordingly copes with a null consent service.
  registry.Register<CrossPromoService>(CrossPromoService::kTypeName)
      .Base<framework::CoreService>()
      .RequiredServices({"Orvantis.Assets.IAssetsService"})
      .InitializeAfterServices({"Orvantis.Consent.IConsentService", "Orvantis.ApplicationMetadata.IApplicationMetadataService"});
  // Registering a source does not select it: the service creates only the one that the config
  // node's waterfallsSource names.
  registry.Register<VundWaterfallSource>(VundWaterfallSource::kTypeName).Base<IWaterfallsSource>();
  registry.Register<DefaultImpressionTarget>(DefaultImpressionTarget::kTypeName).Base<IImpressionTarget>();
  registry.Register<VundImpressionTarget>(VundImpressionTarget::kTypeName).Base<IImpressionTarget>();
  // The order of these calls does not decide who is asked first. Priority() does, so this target
  // with 80 comes before DefaultClickTarget with -1000 either way.
  registry.Register<RedirectAndOpenStoreClickTarget>(RedirectAndOpenStoreClickTarget::kTypeName).Base<IClickTarget>();
  registry.Register<DefaultClickTarget>(DefaultClickTarget::kTypeName).Base<IClickTarget>();

  // The classes that log without being registered types, by their system names.
  registry.NameClass<AdQueue>("Orvantis.CrossPromo.AdQueue");
  registry.NameClass<AssetsDownloadManager>("Orvantis.CrossPromo.AssetsDownloadManager");
  registry.NameClass<AdUnitControllerBase>("Orvantis.CrossPromo.AdUnitControllerBase");
  // Templates are named by a string holding their C++ name, so renaming the template or its
  // namespace must be repeated here by hand; the compiler will not notice a mismatch.
  registry.NameClassTemplate("crosspromo::WebViewUnitController", "Orvantis.CrossPromo.WebViewUnitController");
  registry.NameClassTemplate("crosspromo::WebViewNoticeReceiver", "Orvantis.CrossPromo.WebViewNoticeReceiver");
  registry.NameClass<BannerController>("Orvantis.CrossPromo.BannerController");
  registry.NameClass<BannerCommunication>("Orvantis.CrossPromo.BannerCommunication");
  registry.NameClass<InterstitialController>("Orvantis.CrossPromo.InterstitialController");
  registry.NameClass<InterstitialCommunication>("Orvantis.CrossPromo.InterstitialCommunication");
  registry.NameClass<RewardedController>("Orvantis.CrossPromo.RewardedController");
  registry.NameClass<RewardedAndroidListner>("Orvantis.CrossPromo.RewardedAndroidListner");
  registry.NameClass<WebViewAd>("Orvantis.CrossPromo.WebViewAd");
  registry.NameClass<Banner>("Orvantis.CrossPromo.Banner");
  registry.NameClass<Interstitial>("Orvantis.CrossPromo.Interstitial");
  registry.NameClass<Rewarded>("Orvantis.CrossPromo.Rewarded");
  registry.NameClass<EmbeddedSquare>("Orvantis.CrossPromo.EmbeddedSquare");
}

}  // namespace crosspromo
