/*
 * Keeps a running revenue total that is written back to the settings after each increase, so the
 * stored total has to be loaded before the first increase or it is overwritten.
 */
#include "src/monetization/sdk/ad_impression_tracker.hpp"

#include <charconv>
#include <string>

#include "engine/core/facades.hpp"
#include "src/monetization/sdk/conversion_reporter.hpp"
#include "src/monetization/sdk/firebase_binding.hpp"
#include "src/monetization/sdk/sdk_utils.hpp"

namespace sdk {

namespace {
// Invariant, round-trip text of a number ("0.1", "1", "1.5").
std::string InvariantText(double value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}
}  // namespace

void AdImpressionTracker::GetLifetimeRevenue() {
  if (!engine::Settings::HasKey(kRevenueKey)) return;
  lifetimeRevenue_ = ParseDecimal(engine::Settings::GetString(kRevenueKey)).value_or(0.0);
}

void AdImpressionTracker::IncreaseLifetimeRevenue(std::optional<double> revenue) {
  if (revenue) lifetimeRevenue_ += *revenue;
  if (ConversionReporter* reporter = ConversionReporter::Instance())
    reporter->UpdateConversionValue(static_cast<float>(lifetimeRevenue_));
  // A jump can pass several floors in one call: a total of 0.25 sends ad_revenue_over_0_1 and
  // ad_revenue_over_0_2, then stops at 0.3. The index is not stored, so a reloaded total passes
  // its old floors again and relies on LogEventOnce for them.
  while (actualFloor_ < revenueFloors.size() && lifetimeRevenue_ > revenueFloors[actualFloor_]) {
    std::string threshold = InvariantText(revenueFloors[actualFloor_]);
    ++actualFloor_;
    for (char& c : threshold)
      if (c == '.') c = '_';
    FirebaseBinding::LogEventOnce("ad_revenue_over_" + threshold);
  }
  engine::Settings::SetString(kRevenueKey, InvariantText(lifetimeRevenue_));
}

}  // namespace sdk
