#pragma once

#include <string>

#include "engine/core/event.hpp"

namespace sdk {

// Reports revenue and purchases as conversion values. Created at SDK start-up and disabled on
// this platform: nothing enables it, so every operation returns at once.
class ConversionReporter {
 public:
  ConversionReporter();
  virtual ~ConversionReporter();
  ConversionReporter(const ConversionReporter&) = delete;
  ConversionReporter& operator=(const ConversionReporter&) = delete;

  // The reporter created last, or null.
  [[nodiscard]] static ConversionReporter* Instance() { return instance_; }

  virtual void UpdateConversionValue(float lifetimeRevenue);
  virtual void IapPurchased(const std::string& identifier);
  virtual void SubscriptionPurchased(const std::string& identifier);

  [[nodiscard]] bool Enabled() const { return enabled_; }
  engine::Event<int> ConversionValueUpdate{"ConversionReporter.ConversionValueUpdate"};

 protected:
  bool enabled_ = false;

 private:
  static ConversionReporter* instance_;
};

// The mid-core games' variant (chosen by the local "SC_MidCore"), disabled likewise.
class MidCoreConversionReporter final : public ConversionReporter {
 public:
  void UpdateConversionValue(float lifetimeRevenue) override;
  void IapPurchased(const std::string& identifier) override;
  void SubscriptionPurchased(const std::string& identifier) override;
};

}  // namespace sdk
