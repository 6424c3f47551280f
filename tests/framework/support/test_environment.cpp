#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "src/framework/config/config_tools.hpp"
#include "src/framework/logging/log.hpp"

namespace framework::testing {
namespace {

// Creates the process's logger before any test runs, with every severity shown, so tests can
// check information lines; keeps the console quiet (the capture still sees every line).
class FrameworkTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    engine::Log::Instance().SetEcho(false);
    ConfigTools::SetCachedConfig(
        ConfigTools::LoadConfig(std::optional<std::string>(R"({"logger": {"releaseBuildFilterSettings": {"typeFilter": 7}}})")));
    (void)Log::Instance();
    ConfigTools::ResetConfigCache();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new FrameworkTestEnvironment);

}  // namespace
}  // namespace framework::testing
