#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/log.hpp"
#include "src/framework/config/config_tools.hpp"
#include "src/framework/logging/log.hpp"

namespace crosspromo::testing {
namespace {

// Creates the process's logger before any test runs, with every severity shown, so tests can
// check information lines; keeps the console quiet (the capture still sees every line).
class CrossPromoTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    engine::Log::Instance().SetEcho(false);
    framework::ConfigTools::SetCachedConfig(framework::ConfigTools::LoadConfig(
        std::optional<std::string>(R"({"logger": {"releaseBuildFilterSettings": {"typeFilter": 7}}})")));
    (void)framework::Log::Instance();
    framework::ConfigTools::ResetConfigCache();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new CrossPromoTestEnvironment);

}  // namespace
}  // namespace crosspromo::testing
