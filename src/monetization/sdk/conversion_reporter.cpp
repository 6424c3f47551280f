/*
 * The constructor and destructor maintain the static instance pointer, while the reporting
 * operations of both classes have no effect, whatever the enabled flag holds.
 */
#include "src/monetization/sdk/conversion_reporter.hpp"

namespace sdk {

ConversionReporter* ConversionReporter::instance_ = nullptr;

ConversionReporter::ConversionReporter() { instance_ = this; }

ConversionReporter::~ConversionReporter() {
  // An older reporter destroyed after a newer one was created must not clear the newer one's
  // pointer.
  if (instance_ == this) instance_ = nullptr;
}

void ConversionReporter::UpdateConversionValue(float) {
  if (!enabled_) return;
}

void ConversionReporter::IapPurchased(const std::string&) {
  if (!enabled_) return;
}

void ConversionReporter::SubscriptionPurchased(const std::string&) {
  if (!enabled_) return;
}

void MidCoreConversionReporter::UpdateConversionValue(float) {
  if (!enabled_) return;
}

void MidCoreConversionReporter::IapPurchased(const std::string&) {
  if (!enabled_) return;
}

void MidCoreConversionReporter::SubscriptionPurchased(const std::string&) {
  if (!enabled_) return;
}

}  // namespace sdk
