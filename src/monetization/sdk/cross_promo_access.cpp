/*
 * Takes an ad from the installed source if there is one, otherwise from the framework's service
 * once that has started.
 */
#include "src/monetization/sdk/cross_promo_access.hpp"

#include "src/crosspromo/cross_promo_service.hpp"
#include "src/framework/core/core.hpp"

namespace sdk {

namespace {
CrossPromoAdSource& Source() {
  static CrossPromoAdSource source;
  return source;
}
}  // namespace

void SetCrossPromoAdSource(CrossPromoAdSource source) { Source() = std::move(source); }

std::shared_ptr<crosspromo::IAd> GetCrossPromoAd(crosspromo::AdUnit unit) {
  // An installed source answers alone: even its null is returned, without falling back to the
  // service.
  if (const CrossPromoAdSource& source = Source()) return source(unit);
  if (!framework::Core::IsSetUp()) return nullptr;
  auto* service = framework::Core::GetService<crosspromo::CrossPromoService>();
  if (service == nullptr || !service->IsInitialized()) return nullptr;
  return service->GetAd(unit);
}

}  // namespace sdk
