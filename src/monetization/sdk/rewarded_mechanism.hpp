#pragma once

#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "src/monetization/sdk/ads_provider.hpp"

namespace crosspromo {
class Rewarded;
}

namespace sdk {


// Chooses, for each rewarded video, the ads provider or a cross-promotion rewarded ad (every
// N-th by the remote "VundRewardedInterval"; 0: only when the provider has nothing; -1 or
// unparsable: never) and reports either source's outcome through six events. A cross-promotion
// ad is a success when it granted the reward as it closed. Once a provider exists the
// readiness query asks only the provider. Lives on "RewardedMechanism" under the SDK root.
class RewardedMechanism final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "RewardedMechanism";

  engine::Event<> VideoCachedSuccessfulEvent{"RewardedMechanism.VideoCachedSuccessfulEvent"};
  engine::Event<const std::string&> VideoDisplayEvent{"RewardedMechanism.VideoDisplayEvent"};
  engine::Event<> VideoSuccessEvent{"RewardedMechanism.VideoSuccessEvent"};
  engine::Event<const std::string&> VideoFailEvent{"RewardedMechanism.VideoFailEvent"};
  engine::Event<> VideoCanceledEvent{"RewardedMechanism.VideoCanceledEvent"};
  engine::Event<> VideoClickEvent{"RewardedMechanism.VideoClickEvent"};

  void SetAdsProvider(IAdsProvider* provider);
  void Initialize();
  [[nodiscard]] bool IsRewardedReady(const std::string& placement);
  [[nodiscard]] bool IsRewardedShowed();
  void ShowRewarded(const std::string& placement);

  [[nodiscard]] int NormalAdsCounter() const { return normalAdsCounter_; }
  [[nodiscard]] int CpRewardedInterval() const { return cpRewardedInterval_; }
  [[nodiscard]] bool HasCrossPromoAd() const { return cpRewarded_ != nullptr; }

 protected:
  // Each raises the event of its name; all of the mechanism's reporting goes through them.
  virtual void OnVideoCachedSuccessfulEvent() { VideoCachedSuccessfulEvent.Raise(); }
  virtual void OnVideoDisplayEvent(const std::string& placement) { VideoDisplayEvent.Raise(placement); }
  virtual void OnVideoSuccessEvent() { VideoSuccessEvent.Raise(); }
  virtual void OnVideoFailEvent(const std::string& placement) { VideoFailEvent.Raise(placement); }
  virtual void OnVideoCanceledEvent() { VideoCanceledEvent.Raise(); }
  virtual void OnVideoClickEvent() { VideoClickEvent.Raise(); }

 private:
  [[nodiscard]] IAdsProvider* Provider() const { return adsProvider_.Get(); }
  void GetConfiguration();
  void LoadCrossPromo();
  void DestroyCrossPromo();
  void ShowCrossPromo();
  engine::Routine FailAtEndOfFrame();
  engine::Routine CrossPromoHidden();
  engine::Routine CrossPromoFailed();

  int normalAdsCounter_ = 0;
  int cpRewardedInterval_ = -1;
  std::shared_ptr<crosspromo::Rewarded> cpRewarded_;
  engine::SubscriptionId cpSubscriptions_[4] = {};
  std::string lastPlacement_;
  AdsProviderHandle adsProvider_;
};

}  // namespace sdk
