#pragma once

#include <array>
#include <optional>

#include "engine/core/component.hpp"

namespace sdk {

// Sums the revenue of every paid impression over the installation's life ("SC_LIFETIME_REVENUE",
// invariant text) and sends a once-event the first time the sum exceeds each threshold
// (ad_revenue_over_0_1 ... ad_revenue_over_2). Lives on "AdImpressionTracker" under the
// mediation provider's object.
class AdImpressionTracker final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "AdImpressionTracker";
  static constexpr const char* kRevenueKey = "SC_LIFETIME_REVENUE";
  static constexpr std::array<double, 7> revenueFloors = {0.1, 0.2, 0.3, 0.4, 0.5, 1.0, 2.0};

  // Loads the stored revenue; a text that does not parse leaves 0.
  void GetLifetimeRevenue();
  void IncreaseLifetimeRevenue(std::optional<double> revenue);

  [[nodiscard]] double LifetimeRevenue() const { return lifetimeRevenue_; }

 private:
  std::size_t actualFloor_ = 0;
  double lifetimeRevenue_ = 0.0;
};

}  // namespace sdk
