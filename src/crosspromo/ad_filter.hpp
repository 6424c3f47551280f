#pragma once

#include "src/crosspromo/ad_interfaces.hpp"

namespace crosspromo {

// Keeps ads for apps that are already installed out: it asks the platform's package manager
// for the app's launch intent. An error on the way counts as "not installed".
class LocalAdFilter final : public IAdFilter {
 public:
  void Initialize() override {}
  void Deinitialize() override {}
  [[nodiscard]] bool CanShowAd(const AdFilterArgs& args) override;
};

// Allows every ad (not used by the service).
class EditorAdFilter final : public IAdFilter {
 public:
  void Initialize() override {}
  void Deinitialize() override {}
  [[nodiscard]] bool CanShowAd(const AdFilterArgs&) override { return true; }
};

}  // namespace crosspromo
