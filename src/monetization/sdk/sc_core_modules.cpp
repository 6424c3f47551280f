/*
 * Builds the list from a compile-time table, followed by three values read from the running
 * application. The table's row order is the output order, and each call builds a new vector that
 * belongs to the caller.
 */
#include "src/monetization/sdk/sc_core_modules.hpp"

#include <array>

#include "engine/core/facades.hpp"

namespace sdk {

namespace {

struct Module {
  const char* name;
  const char* version;
};

// The size must match the number of rows. One row too many fails to compile, while a size larger
// than the rows leaves null name and version pointers, which must not reach the std::string
// construction below.
constexpr std::array<Module, 24> kModules = {{
    {"Orvantis.Core", "4.12.0.0/release"},
    {"Orvantis.Assets", "4.12.0.0/release"},
    {"Orvantis.Config", "4.12.0.0/release"},
    {"Orvantis.Consent", "4.11.2.0/release"},
    {"Orvantis.ApplicationMetadata", "4.10.0.0/release"},
    {"Orvantis.Activity", "4.10.0.0/release"},
    {"Orvantis.Input", "4.10.0.0/release"},
    {"Orvantis.FilteredLogger", "4.9.1.0/release"},
    {"Orvantis.Diagnostics", "4.9.0.0/release"},
    {"Orvantis.Reflection", "4.9.0.0/release"},
    {"Orvantis.Json", "4.9.0.0/release"},
    {"Orvantis.Threading", "4.8.3.0/release"},
    {"Orvantis.Text", "4.8.0.0/release"},
    {"Orvantis.IO", "4.8.0.0/release"},
    {"Orvantis.Native", "4.7.1.0/release"},
    {"Orvantis.ComponentHost", "4.7.0.0/release"},
    {"Orvantis.CrossPromo", "2.6.0.0/release"},
    {"Orvantis.CrossPromo.Vund", "2.6.0.0/release"},
    {"SCSDK.Core", "1.31.0.0/release"},
    {"SCSDK.Ads", "1.31.0.0/release"},
    {"SCSDK.RemoteConfig", "1.30.2.0/release"},
    {"SCSDK.Analytics", "1.30.2.0/release"},
    {"SCSDK.Attribution", "1.29.0.0/release"},
    {"SCSDK.Device", "1.28.1.0/release"},
}};

}  // namespace

std::vector<std::pair<std::string, std::string>> SCCoreModules() {
  std::vector<std::pair<std::string, std::string>> modules;
  // Reserves 24 table rows plus three application entries, 27 in all, so filling the vector causes
  // no reallocation. The 3 has to follow the number of separate emplace_back calls below.
  modules.reserve(kModules.size() + 3);
  for (const Module& module : kModules) modules.emplace_back(module.name, module.version);
  modules.emplace_back("Bundle Version", engine::Application::Version());
  modules.emplace_back("Product Name", engine::Application::ProductName());
  modules.emplace_back("Application Identifier", engine::Application::Identifier());
  return modules;
}

}  // namespace sdk
