#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "src/monetization/sdk/ads_provider_events.hpp"

namespace platform {
struct ImpressionInfo;
class MediationSdk;
}  // namespace platform

namespace sdk {

class AdImpressionTracker;

// The ads provider over the mediation SDK, on the object "AppLovinProvider" under the SDK
// root. Once the SDK reports it is initialised it loads a rewarded video and (unless caching is
// manual) an interstitial, retries failed loads after 2^(0.5 n) s of real time (n failures in a
// row, capped at 64 s), reports a closed rewarded video 0.5 s after the close (so a late reward
// still counts), and turns each paid impression into "ad_impression" and the lifetime revenue.
// Consent is applied at `Initialize` and again on every `SetConsent` after it.
class AppLovinProvider final : public engine::Component, public AdsProviderEvents {
 public:
  static constexpr const char* kObjectName = "AppLovinProvider";
  static constexpr float kRewardGraceSeconds = 0.5f;
  static constexpr float kLongestRetrySeconds = 64.0f;

  // The wait before the n-th retry in a row: 2^(0.5 n), at most 64 s.
  [[nodiscard]] static float RetryDelay(float attempts);

  void Initialize(bool autoInterstitialCaching) override;
  void SetConsent(bool hasConsent) override;
  void StartCachingInterstitial() override;
  [[nodiscard]] bool IsInterstitialReady(const std::string& placement) override;
  void ShowAdWithLocation(const std::string& placement) override;
  [[nodiscard]] bool IsVideoAvailable(const std::string& placement) override;
  [[nodiscard]] bool IsVideoShowed() override { return isVideoShowed_; }
  void ShowVideo(const std::string& placement) override;
  void ShowBanner() override;
  void HideBanner() override;

  [[nodiscard]] float RetryAttempt() const { return retryAttempt_; }
  [[nodiscard]] float RetryInterstitialAttempt() const { return retryInterstitialAttempt_; }
  [[nodiscard]] AdImpressionTracker* ImpressionTracker() const;

 private:
  platform::MediationSdk& Sdk() const;
  void ApplyConsent();
  void OnSdkInitialized();
  void LoadVideo();
  void CacheInterstitial();
  void OnImpression(const platform::ImpressionInfo& impression);
  engine::Routine RetryLoadVideo(float seconds);
  engine::Routine RetryCacheInterstitial(float seconds);
  engine::Routine EndOfVideo();
  engine::Routine FailVideoAtEndOfFrame();

  std::string videoId_;
  std::string interstitialId_;
  std::string bannerId_;
  bool consent_ = false;
  bool initializeCalled_ = false;
  bool autoInterstitialCaching_ = true;
  bool isVideoShowed_ = false;
  bool wasRewarded_ = false;
  std::string lastVideoPlacement_;
  std::string lastInterstitialPlacement_;
  float retryAttempt_ = 0.0f;
  float retryInterstitialAttempt_ = 0.0f;
  bool isAdShow_ = false;
  engine::Ref<AdImpressionTracker> impressionTracker_;
  engine::SubscriptionId initializedSubscription_ = 0;
};

}  // namespace sdk
