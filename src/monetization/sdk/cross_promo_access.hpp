#pragma once

#include <functional>
#include <memory>

#include "src/crosspromo/ad_interfaces.hpp"
#include "src/crosspromo/ad_unit.hpp"

namespace sdk {

// A fresh cross-promotion ad handle of `unit` from the framework's cross-promotion service, or
// null when there is no such service, it has not started, or it has no ad ready.
[[nodiscard]] std::shared_ptr<crosspromo::IAd> GetCrossPromoAd(crosspromo::AdUnit unit);

// Where cross-promotion ads come from instead of the service, for tests; an empty source puts
// the service back.
using CrossPromoAdSource = std::function<std::shared_ptr<crosspromo::IAd>(crosspromo::AdUnit)>;
void SetCrossPromoAdSource(CrossPromoAdSource source);

}  // namespace sdk
