/*
 * Shares one banner slot between the ads provider and cross-promotion banners. ShowBanner clears
 * the slot, rereads the remote settings and uses count_ and interval_ to decide whose turn it is;
 * Update repeats this when the refresh period runs out. Full-screen ads hide the banner through
 * FullscreenAdShowed, and their outcome events bring it back. bannerShouldBeShowed_ holds what the
 * game wants and bannerOnScreen_ what is up now, so a temporary hide does not lose the wish.
 */
#include "src/monetization/sdk/banner_mechanism.hpp"

#include <cmath>
#include <exception>

#include "engine/core/facades.hpp"
#include "engine/core/log.hpp"
#include "src/crosspromo/units/web_view_ad.hpp"
#include "src/monetization/sdk/cross_promo_access.hpp"
#include "src/monetization/sdk/firebase_remote_config.hpp"
#include "src/monetization/sdk/scsdk.hpp"
#include "src/monetization/sdk/sdk_utils.hpp"

namespace sdk {

engine::Ref<BannerMechanism> BannerMechanism::instance_;

namespace {
float Now() { return engine::Time::RealtimeSinceStartup(); }

// A cross-promotion banner the web view has already given up.
bool IsDisposed(const crosspromo::IAd& banner) {
  const auto* webView = dynamic_cast<const crosspromo::WebViewAd*>(&banner);
  // Only a web view banner can count as disposed; any other kind gives a null cast and false.
  return webView != nullptr && webView->IsDestroyed();
}
}  // namespace

bool BannerMechanism::BannerOnScreen() {
  const BannerMechanism* banner = Instance();
  return banner != nullptr && banner->bannerOnScreen_;
}

void BannerMechanism::Awake() {
  instance_ = this;
  // Failures and cancellations are included because any of these outcomes ends the full-screen ad;
  // one left out would keep interstitialOnScreen_ set and block ShowBanner.
  for (engine::Event<>* outcome : {&SCSDK::InterstitialCloseEvent, &SCSDK::InterstitialFailEvent, &SCSDK::VideoCancelEvent,
                                   &SCSDK::VideoFailEvent, &SCSDK::VideoSuccessEvent})
    outcome->Add(this, [this] { AfterFullscreenAd(); });
}

void BannerMechanism::AfterFullscreenAd() {
  // Cleared first, since ShowBanner returns at once while it is set.
  interstitialOnScreen_ = false;
  if (bannerShouldBeShowed_ && !bannerOnScreen_) ShowBanner();
}

void BannerMechanism::SetAdsProvider(IAdsProvider* provider) {
  // The old provider may already be gone, in which case there is nothing to unsubscribe from and
  // only the id is reset.
  if (IAdsProvider* old = adsProvider_.Get(); old && providerSubscription_ != 0) old->BannerShowEvent().Remove(providerSubscription_);
  providerSubscription_ = 0;
  adsProvider_ = AdsProviderHandle{};
  if (provider == nullptr) return;
  adsProvider_.Set(provider);
  providerSubscription_ = provider->BannerShowEvent().Add(this, [this] { CatchBanner(); });
}

// A provider banner that shows itself during a cross-promotion turn is hidden at once.
void BannerMechanism::CatchBanner() {
  if (!vundOnScreen_) return;
  if (IAdsProvider* provider = adsProvider_.Get()) provider->HideBanner();
}

void BannerMechanism::ShowBanner() {
  if (!SCSDK::InitializationComplete() || bannerOnScreen_ || interstitialOnScreen_) return;
  // Has to come before the settings and timer_ are renewed: it adds the time shown since the old
  // timer_ and compares it with the old period. It also clears bannerShouldBeShowed_, which is why
  // that is set again right after.
  HideBanner(true);
  bannerShouldBeShowed_ = true;
  ReadRefreshTime();
  timer_ = Now();
  ReadInterval();
  // With an interval of 3, counts 3 and 6 go to cross-promotion and 4 and 5 to the provider.
  // Testing for at least 1 first avoids a division by zero and makes 0 or a negative value mean
  // provider only.
  if (interval_ >= 1 && count_ % interval_ == 0) {
    CrossPromoTurn();
    return;
  }
  if (IAdsProvider* provider = adsProvider_.Get()) {
    provider->ShowBanner();
    ++count_;
    bannerOnScreen_ = true;
  } else if (!bannerQueued_) {
    bannerQueued_ = true;
    StartRoutine("WaitForProvider", WaitForProvider());
  }
}

void BannerMechanism::ReadRefreshTime() {
  const std::string text = FirebaseRemoteConfig::GetValueForKey("BannerRefreshTime");
  if (text.empty()) {
    refreshTimer_ = kDefaultRefreshSeconds;
  } else if (const std::optional<double> seconds = ParseDecimal(text)) {
    refreshTimer_ = static_cast<float>(*seconds);
  } else {
    // Unreadable text leaves the previous period in place, which then goes through the checks
    // below.
    engine::Debug::LogWarning("vund banner time refresh parse error: '" + text + "' is not a decimal number");
  }
  if (refreshTimer_ == 0.0f) {
    // Zero quietly means the default, while 3 or a negative number is logged first. The finite
    // test is needed for NaN, which would pass the less-than comparison.
    refreshTimer_ = kDefaultRefreshSeconds;
  } else if (!std::isfinite(refreshTimer_) || refreshTimer_ < kMinimumRefreshSeconds) {
    // A negative or tiny period would reload the banner every frame.
    engine::Debug::LogWarning("vund banner time refresh '" + text + "' is not a period of at least 5 s; 20 s is used");
    refreshTimer_ = kDefaultRefreshSeconds;
  }
  // Reading the period also arms Update; HideBanner disarms it.
  timerRunning_ = true;
}

void BannerMechanism::ReadInterval() {
  const std::string text = FirebaseRemoteConfig::GetValueForKey("VundBannerInterval");
  // Reset first, so that empty or malformed text turns cross-promotion off instead of keeping the
  // old interval.
  interval_ = 0;
  if (text.empty()) return;
  if (const std::optional<int> interval = ParseInteger(text)) {
    interval_ = *interval;
  } else {
    engine::Debug::LogWarning("kor banner config parse error: '" + text + "' is not an integer");
  }
}

void BannerMechanism::CrossPromoTurn() {
  // Raised before anything is shown so that CatchBanner already hides a provider banner appearing
  // during this turn.
  vundOnScreen_ = true;
  // A held banner may have been destroyed since its last turn; dropping it lets the next line ask
  // for a new one.
  if (currentlyDisplayedCrossPromoBanner_ && IsDisposed(*currentlyDisplayedCrossPromoBanner_)) DropHeldBanner();
  if (!currentlyDisplayedCrossPromoBanner_) currentlyDisplayedCrossPromoBanner_ = GetCrossPromoAd(crosspromo::AdUnit::Banner);
  if (currentlyDisplayedCrossPromoBanner_) {
    // HideBanner removes this subscription, so a reused banner needs it again. It is added before
    // Show so that an event raised during the call is heard.
    heldShownSubscription_ = currentlyDisplayedCrossPromoBanner_->Shown().Add(this, [this] { BannerShown.Raise(); });
    WithHeldBanner("Show", [](crosspromo::IAd& banner) { banner.Show(); });
  }
  if (IAdsProvider* provider = adsProvider_.Get()) provider->HideBanner();
  // The turn counts even when no cross-promotion banner was available, so with an interval of 2 or
  // more the next one goes to the provider.
  ++count_;
  bannerOnScreen_ = true;
}

// Checks for a provider at once, then once a second. The game may have stopped wanting the
// banner, or a full-screen ad may have come, while it waited.
engine::Routine BannerMechanism::WaitForProvider() {
  while (!adsProvider_.Get()) co_await engine::WaitForSecondsRealtime{kProviderCheckSeconds};
  bannerQueued_ = false;
  // Nothing suspends between the loop's last check and this line, so the provider is still there.
  if (bannerShouldBeShowed_ && !interstitialOnScreen_) adsProvider_.Get()->ShowBanner();
}

void BannerMechanism::Update() {
  if (!timerRunning_ || Now() - timer_ <= refreshTimer_) return;
  // With no cross-promotion there is nothing to alternate, so the banner is left as it is.
  if (interval_ == 0) return;
  // Passing false keeps the game's wish, and clearing bannerOnScreen_ lets ShowBanner get past its
  // first check.
  HideBanner(false);
  ShowBanner();
}

void BannerMechanism::HideBanner(bool userAction) {
  // Adds up the cross-promotion banner's time over several showings. With a period of 20 s, one
  // hidden after 8 s is kept; after another 13 s the total of 21 s has it destroyed, and the next
  // turn fetches a new one.
  if (vundOnScreen_) vundBannerTime_ += Now() - timer_;
  if (userAction) {
    // Only a hide asked for by the user ends the wish and the wait for a provider; a refresh or a
    // full-screen ad leaves both.
    bannerShouldBeShowed_ = false;
    if (bannerQueued_) {
      StopRoutine("WaitForProvider");
      bannerQueued_ = false;
    }
  }
  bannerOnScreen_ = false;
  vundOnScreen_ = false;
  timerRunning_ = false;
  if (currentlyDisplayedCrossPromoBanner_) {
    currentlyDisplayedCrossPromoBanner_->Shown().Remove(heldShownSubscription_);
    heldShownSubscription_ = 0;
    if (vundBannerTime_ > refreshTimer_) {
      WithHeldBanner("Destroy", [](crosspromo::IAd& banner) { banner.Destroy(); });
      currentlyDisplayedCrossPromoBanner_.reset();
      vundBannerTime_ = 0.0f;
    } else {
      WithHeldBanner("Hide", [](crosspromo::IAd& banner) { banner.Hide(); });
    }
  }
  if (IAdsProvider* provider = adsProvider_.Get()) provider->HideBanner();
}

void BannerMechanism::FullscreenAdShowed() {
  // Set even when no banner is up, so that ShowBanner does nothing while the ad is on screen.
  interstitialOnScreen_ = true;
  if (bannerOnScreen_) HideBanner(false);
}

// Runs one step on the held banner and drops the banner if the step throws, so the exception does
// not reach the caller and the next cross-promotion turn asks for a new one.
template <typename Step>
void BannerMechanism::WithHeldBanner(const char* what, Step step) {
  if (!currentlyDisplayedCrossPromoBanner_) return;
  try {
    step(*currentlyDisplayedCrossPromoBanner_);
  } catch (const std::exception& error) {
    engine::Debug::LogWarning(std::string("BannerMechanism: the cross-promotion banner's ") + what + " failed (" + error.what() +
                              "); it is dropped");
    DropHeldBanner();
  }
}

void BannerMechanism::DropHeldBanner() {
  // The id is 0 when HideBanner has already unsubscribed, and there is then nothing to remove.
  if (currentlyDisplayedCrossPromoBanner_ && heldShownSubscription_ != 0)
    currentlyDisplayedCrossPromoBanner_->Shown().Remove(heldShownSubscription_);
  heldShownSubscription_ = 0;
  currentlyDisplayedCrossPromoBanner_.reset();
  // The shown time belongs to the dropped banner; the next one starts from zero.
  vundBannerTime_ = 0.0f;
}

}  // namespace sdk
