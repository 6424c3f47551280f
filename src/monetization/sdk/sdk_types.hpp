#pragma once

#include "src/framework/reflection/type_registry.hpp"

namespace sdk {

// Registers the SDK's framework services (crash reporting and push messaging), so the service
// facade starts them and `Core::GetService` finds them by their interfaces. Registering them
// again keeps one registration of each.
void RegisterSdkTypes(framework::TypeRegistry& registry);

}  // namespace sdk
