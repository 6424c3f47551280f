#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace sdk {

// Asks the device's package manager which apps are installed. Lives on "WhitelistMechanism"
// under the SDK root, registered as `instance` by the SDK's start-up; nothing in the SDK asks
// it, it is offered to the game.
class WhitelistMechanism final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "WhitelistMechanism";

  static WhitelistMechanism* instance() { return instance_.Get(); }
  static void Register(WhitelistMechanism* mechanism) { instance_ = mechanism; }
  static void ResetForTests() { instance_.Reset(); }

  // Whether the package has a launch intent; false on any platform error (logged).
  [[nodiscard]] bool HasApp(const std::string& productName) const;
  // Whether one of the social network's four apps is installed, asked through `instance` in a
  // fixed order; false without an instance.
  [[nodiscard]] static bool IsFbInstalled();

 private:
  static engine::Ref<WhitelistMechanism> instance_;
};

}  // namespace sdk
