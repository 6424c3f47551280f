#include "src/crosspromo/cross_promo_types.hpp"

#include "src/crosspromo/cross_promo_service.hpp"
#include "src/crosspromo/targets/default_targets.hpp"
#include "src/crosspromo/vund/vund_impression_target.hpp"
#include "src/crosspromo/vund/vund_waterfall_source.hpp"

namespace crosspromo {

void RegisterCrossPromoTypes(framework::TypeRegistry& registry) {
  registry.RegisterInterface<IWaterfallsSource>("Orvantis.CrossPromo.IWaterfallsSource");
  registry.RegisterInterface<IImpressionTarget>("Orvantis.CrossPromo.IImpressionTarget");
  registry.RegisterInterface<IClickTarget>("Orvantis.CrossPromo.IClickTarget");
  registry.Register<CrossPromoService>(CrossPromoService::kTypeName)
      .Base<framework::CoreService>()
      .RequiredServices({"Orvantis.Assets.IAssetsService"})
      .InitializeAfterServices({"Orvantis.Consent.IConsentService", "Orvantis.ApplicationMetadata.IApplicationMetadataService"});
  registry.Register<VundWaterfallSource>(VundWaterfallSource::kTypeName).Base<IWaterfallsSource>();
  registry.Register<DefaultImpressionTarget>(DefaultImpressionTarget::kTypeName).Base<IImpressionTarget>();
  registry.Register<VundImpressionTarget>(VundImpressionTarget::kTypeName).Base<IImpressionTarget>();
  registry.Register<RedirectAndOpenStoreClickTarget>(RedirectAndOpenStoreClickTarget::kTypeName).Base<IClickTarget>();
  registry.Register<DefaultClickTarget>(DefaultClickTarget::kTypeName).Base<IClickTarget>();
}

}  // namespace crosspromo
