#pragma once

#include "src/framework/reflection/type_registry.hpp"

namespace crosspromo {

// Registers the cross-promotion service, its waterfall source and its impression and click
// targets, so the service facade starts the service and the service finds them by name.
// Registering them again keeps one registration of each.
void RegisterCrossPromoTypes(framework::TypeRegistry& registry);

}  // namespace crosspromo
