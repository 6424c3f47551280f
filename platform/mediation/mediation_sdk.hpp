#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/event.hpp"

namespace platform {

// A paid impression as the mediation network reports it.
struct ImpressionInfo {
  std::string adUnitId;
  std::string networkName;
  std::string placement;
  double revenue = 0.0;  // US dollars
};

// Stand-in of the ad-mediation SDK: initialisation with a user id and an SDK key, consent
// flags, loading, readiness and showing of rewarded ads and interstitials by ad-unit id, and a
// bottom banner. Every call is recorded in `Calls()`; every answer comes later, through the
// native bridge's one queue, on the engine's real-time clock, as the callbacks below.
//
// What happens is scripted by the public fields: whether loads fill, how long initialisation,
// loads, videos and interstitials take, whether shown ads fail to display, whether the viewer
// closes a video halfway, when the reward callback comes relative to the close, and the revenue
// of each impression. A rewarded video watched to the end reports its reward `rewardDelay`
// seconds after it closes (0: just before the close; negative: earlier). It draws nothing from
// the game's random generator. A rewarded video or an interstitial on screen covers the whole
// screen and takes the touches, so none reaches the game under it. One per engine.
class MediationSdk final : public engine::EngineModule {
 public:
  explicit MediationSdk(engine::Engine& host) : host_(host) {}
  static MediationSdk& Of(engine::Engine& engine) { return engine.GetModule<MediationSdk>(); }

  // Scripted behaviour.
  bool fill = true;                // loads succeed
  bool rewardedFill = true;        // rewarded loads succeed (with `fill`)
  float initSeconds = 0.1f;        // from InitializeSdk to the initialised callback
  float loadSeconds = 0.5f;        // from a load to its answer
  bool displayFails = false;       // shown ads fail to display
  bool silentShows = false;        // shows are taken and never answered (a stuck network)
  float videoSeconds = 3.0f;       // a rewarded video's length
  bool closeEarly = false;         // the viewer closes videos halfway (no reward)
  float rewardDelay = 0.0f;        // the reward callback relative to the close
  float interstitialSeconds = 2.0f;  // an interstitial is closed this long after it shows
  double revenue = 0.002;          // revenue of each impression, US dollars
  std::string networkName = "StandInNetwork";

  // Calls.
  void SetUserId(const std::string& userId);
  void SetSdkKey(const std::string& sdkKey);
  void InitializeSdk();
  [[nodiscard]] bool IsInitialized() const { return initialized_; }
  void SetHasUserConsent(bool consent);
  void SetDoNotSell(bool doNotSell);
  void LoadRewardedAd(const std::string& adUnitId);
  [[nodiscard]] bool IsRewardedAdReady(const std::string& adUnitId) const;
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement);
  void LoadInterstitial(const std::string& adUnitId);
  [[nodiscard]] bool IsInterstitialReady(const std::string& adUnitId) const;
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement);
  void CreateBanner(const std::string& adUnitId);  // at the bottom centre, hidden
  void ShowBanner(const std::string& adUnitId);
  void HideBanner(const std::string& adUnitId);
  // Opens the network's debugger screen (recorded only).
  void ShowMediationDebugger() { Record("ShowMediationDebugger"); }

  // Callbacks (raised on the main thread, from the bridge's queue).
  engine::Event<> OnSdkInitialized{"MediationSdk.OnSdkInitialized"};
  engine::Event<const std::string&> OnRewardedLoaded{"MediationSdk.OnRewardedLoaded"};
  engine::Event<const std::string&> OnRewardedLoadFailed{"MediationSdk.OnRewardedLoadFailed"};
  engine::Event<const std::string&> OnRewardedDisplayFailed{"MediationSdk.OnRewardedDisplayFailed"};
  engine::Event<const std::string&> OnRewardedDisplayed{"MediationSdk.OnRewardedDisplayed"};
  engine::Event<const std::string&> OnRewardedClicked{"MediationSdk.OnRewardedClicked"};
  engine::Event<const std::string&> OnRewardedHidden{"MediationSdk.OnRewardedHidden"};
  engine::Event<const std::string&> OnRewardedReceivedReward{"MediationSdk.OnRewardedReceivedReward"};
  engine::Event<const std::string&> OnInterstitialLoaded{"MediationSdk.OnInterstitialLoaded"};
  engine::Event<const std::string&> OnInterstitialLoadFailed{"MediationSdk.OnInterstitialLoadFailed"};
  engine::Event<const std::string&> OnInterstitialDisplayFailed{"MediationSdk.OnInterstitialDisplayFailed"};
  engine::Event<const std::string&> OnInterstitialDisplayed{"MediationSdk.OnInterstitialDisplayed"};
  engine::Event<const std::string&> OnInterstitialClicked{"MediationSdk.OnInterstitialClicked"};
  engine::Event<const std::string&> OnInterstitialHidden{"MediationSdk.OnInterstitialHidden"};
  engine::Event<const std::string&> OnBannerClicked{"MediationSdk.OnBannerClicked"};
  engine::Event<const std::string&> OnBannerLoadFailed{"MediationSdk.OnBannerLoadFailed"};
  // Paid impressions of interstitials, rewarded ads, banners and rewarded interstitials.
  engine::Event<const ImpressionInfo&> OnInterstitialRevenuePaid{"MediationSdk.OnInterstitialRevenuePaid"};
  engine::Event<const ImpressionInfo&> OnRewardedRevenuePaid{"MediationSdk.OnRewardedRevenuePaid"};
  engine::Event<const ImpressionInfo&> OnBannerRevenuePaid{"MediationSdk.OnBannerRevenuePaid"};
  engine::Event<const ImpressionInfo&> OnRewardedInterstitialRevenuePaid{"MediationSdk.OnRewardedInterstitialRevenuePaid"};

  // A rewarded video of `adUnitId` has just loaded (its load callback is raised at once).
  void MakeRewardedReady(const std::string& adUnitId);
  // The viewer clicks the ad on screen.
  void ClickRewarded();
  void ClickInterstitial();

  // What was asked, one line per call ("LoadRewardedAd video-id", ...).
  [[nodiscard]] const std::vector<std::string>& Calls() const { return calls_; }
  [[nodiscard]] int CallCount(std::string_view prefix) const;
  [[nodiscard]] bool HasUserConsent() const { return hasUserConsent_; }
  [[nodiscard]] bool DoNotSell() const { return doNotSell_; }
  [[nodiscard]] const std::string& UserId() const { return userId_; }
  [[nodiscard]] const std::string& SdkKey() const { return sdkKey_; }
  [[nodiscard]] bool BannerVisible() const { return bannerVisible_; }
  [[nodiscard]] bool RewardedOnScreen() const { return !rewardedOnScreen_.empty(); }
  [[nodiscard]] bool InterstitialOnScreen() const { return !interstitialOnScreen_.empty(); }

 private:
  void Record(std::string line) { calls_.push_back(std::move(line)); }
  void Load(const std::string& adUnitId, bool fills, std::map<std::string, bool>& ready,
            engine::Event<const std::string&>& loaded, engine::Event<const std::string&>& failed);
  ImpressionInfo Impression(const std::string& adUnitId, const std::string& placement) const;
  // The screen is covered while an ad is on it.
  void CoverScreen();

  engine::Engine& host_;

  std::vector<std::string> calls_;
  std::map<std::string, bool> rewardedReady_;
  std::map<std::string, bool> interstitialReady_;
  std::string rewardedOnScreen_;      // the ad unit on screen, empty when none
  std::string interstitialOnScreen_;
  std::string userId_;
  std::string sdkKey_;
  bool initialized_ = false;
  bool initializing_ = false;
  bool hasUserConsent_ = false;
  bool doNotSell_ = false;
  bool bannerCreated_ = false;
  bool bannerVisible_ = false;
};

}  // namespace platform
