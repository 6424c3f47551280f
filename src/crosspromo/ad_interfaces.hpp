#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "src/crosspromo/ad_records.hpp"
#include "src/crosspromo/ad_unit.hpp"
#include "src/framework/threading/task.hpp"

namespace crosspromo {

// A cross-promotion ad handle. The four events carry no arguments; `Shown`, `Hidden`,
// `ShowFailed` and `Clicked` are subscribed through the events themselves.
class IAd {
 public:
  virtual ~IAd() = default;
  virtual engine::Event<>& Shown() = 0;
  virtual engine::Event<>& Hidden() = 0;
  virtual engine::Event<>& ShowFailed() = 0;
  virtual engine::Event<>& Clicked() = 0;
  virtual void Show() = 0;
  virtual void Click() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual void Impress() = 0;
};

// The controller of one ad unit: its placement queues and the handles it made.
class IAdUnitController {
 public:
  virtual ~IAdUnitController() = default;
  [[nodiscard]] virtual bool IsAvailable() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  // A fresh handle, or null when no ad of the placement is ready.
  virtual std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) = 0;
  virtual void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) = 0;
  [[nodiscard]] virtual bool IsAdAvailableForPlacement(const std::string& placement) = 0;
  virtual void AdvanceQueue(const std::string& placement) = 0;
};

// A signature of the store's attribution exchange; never made on this platform.
class IAdSignature {
 public:
  virtual ~IAdSignature() = default;
  [[nodiscard]] virtual std::string Signature() const = 0;
  [[nodiscard]] virtual std::string Nonce() const = 0;
  [[nodiscard]] virtual std::int64_t Timestamp() const = 0;
  [[nodiscard]] virtual std::int16_t CampaignId() const = 0;
  [[nodiscard]] virtual std::string PromotedAppId() const = 0;
  [[nodiscard]] virtual std::string PromotingAppId() const = 0;
};

// Fills the unit controllers' queues.
class IWaterfallsSource {
 public:
  using AdControllerLookup = std::function<IAdUnitController*(AdUnit)>;
  virtual ~IWaterfallsSource() = default;
  virtual void Initialize(AdControllerLookup getAdController) = 0;
  virtual void Deinitialize() = 0;
  virtual framework::Task<std::shared_ptr<IAdSignature>> GetSkAdNetworkSignatureAsync(const std::string& promotedAppId, AdUnit adUnit,
                                                                                      std::int16_t fidelityType) = 0;
};

// One link of the impression chain; true ends the chain.
class IImpressionTarget {
 public:
  virtual ~IImpressionTarget() = default;
  [[nodiscard]] virtual int Priority() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual framework::Task<bool> ExecuteImpression(AdUnit adUnit, DisplayedAdInfo adInfo) = 0;
};

// One link of the click chain; true ends the chain.
class IClickTarget {
 public:
  virtual ~IClickTarget() = default;
  [[nodiscard]] virtual int Priority() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual framework::Task<bool> ExecuteClick(AdUnit adUnit, DisplayedAdInfo adInfo) = 0;
};

// Keeps ads out of the queues' decisions.
class IAdFilter {
 public:
  virtual ~IAdFilter() = default;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  [[nodiscard]] virtual bool CanShowAd(const AdFilterArgs& args) = 0;
};

}  // namespace crosspromo
