/*
 * Checks which source serves each request for an interstitial or rewarded ad: the provider,
 * cross-promotion or neither. Each row sets an interval in the property list and the provider's
 * fill, and the test compares call counts from before and after a request to name the source.
 * Cross-promotion is fed by a source installed before Start(), which hands out a counting
 * interstitial or a real rewarded unit. The last test closes such a rewarded unit by hand to
 * follow its outcome.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/crosspromotion/web_views.hpp"
#include "sdk_fixture.hpp"
#include "src/crosspromo/units/rewarded.hpp"
#include "src/monetization/sdk/cross_promo_access.hpp"
#include "src/monetization/sdk/interstitial_mechanism.hpp"
#include "src/monetization/sdk/rewarded_mechanism.hpp"

namespace {

using sdk::SCSDK;
using sdk_testing::SdkFixture;
using testing_support::FastStartPlist;

// A cross-promotion interstitial that only counts its shows.
class CountingAd final : public crosspromo::IAd {
 public:
  // The counter belongs to the fixture and is shared by all ads made from it, so it must outlive
  // them.
  explicit CountingAd(int& shows) : shows_(shows) {}
  engine::Event<>& Shown() override { return shown_; }
  engine::Event<>& Hidden() override { return hidden_; }
  engine::Event<>& ShowFailed() override { return failed_; }
  engine::Event<>& Clicked() override { return clicked_; }
  // Counts first, so a listener to Shown already sees the new total. Hidden comes only from
  // Hide().
  void Show() override {
    ++shows_;
    shown_.Raise();
  }
  void Click() override {}
  void Hide() override { hidden_.Raise(); }
  void Destroy() override {}
  void Impress() override {}

 private:
  int& shows_;
  engine::Event<> shown_, hidden_, failed_, clicked_;
};

class MechanismsTest : public SdkFixture {
 protected:
  // Cross-promotion always has an ad (while `crossPromoFills`).
  void GiveCrossPromoAds() {
    // The fill switch is read at each request, not when the source is installed, and null means no
    // ad. Every request gets a new object.
    sdk::SetCrossPromoAdSource([this](crosspromo::AdUnit unit) -> std::shared_ptr<crosspromo::IAd> {
      if (!crossPromoFills) return nullptr;
      if (unit == crosspromo::AdUnit::Interstitial) return std::make_shared<CountingAd>(crossPromoInterstitials);
      lastRewarded = std::make_shared<crosspromo::Rewarded>(crosspromo::AdData{}, crosspromo::DisplayedAdInfo{},
                                                            std::weak_ptr<crosspromo::CrossPromoService*>());
      return lastRewarded;
    });
  }
  // Rewarded units are real ones, so their shows are counted at the bridge; interstitials count
  // themselves.
  int CrossPromoRewardedShows() {
    int shows = 0;
    for (const auto& call : platform::NativeBridge::CallsTo(platform::crosspromotion::WebViews::kRewardedClass))
      shows += call.method == "ShowRewarded";
    return shows;
  }
  bool crossPromoFills = true;
  int crossPromoInterstitials = 0;
  std::shared_ptr<crosspromo::Rewarded> lastRewarded;  // the latest handed to a mechanism
};

// An interval of 3 gives every third request to cross-promotion (PPCPPC) and 1 gives it all of
// them. 0 uses it only when the provider is empty. -1 shuts it out even then, so an empty provider
// means a failure, and text that is no number gives the same result.
TEST_F(MechanismsTest, InterstitialSourcesByTheRemoteInterval) {
  const struct {
    const char* interval;
    bool providerFills;
    const char* sources;  // one letter per request: P provider, C cross-promotion, F failure
  } rows[] = {{"3", true, "PPCPPC"}, {"1", true, "CCC"}, {"0", true, "PPP"}, {"0", false, "CCC"},
              {"-1", false, "FFF"}, {"abc", false, "FFF"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.interval) + (row.providerFills ? " filled" : " empty"));
    MakeGranted(FastStartPlist(std::string("<key>VundInterstitialInterval</key><string>") + row.interval + "</string>"));
    Mediation().fill = row.providerFills;
    crossPromoInterstitials = 0;
    GiveCrossPromoAds();
    Start();
    StepSeconds(1.0f);
    int failures = 0;
    SCSDK::InterstitialFailEvent.Add([&] { ++failures; });
    std::string sources;
    for (std::size_t i = 0; i < std::string(row.sources).size(); ++i) {
      const int provider = Mediation().CallCount("ShowInterstitial");
      const int crossPromo = crossPromoInterstitials;
      const int failed = failures;
      SCSDK::ShowInterstitial("BETWEEN");
      EXPECT_EQ(failures, failed) << "a failure is never raised inside the show";
      StepSeconds(3.0f);  // shown, closed and loaded again
      // A source is named by the count that grew, the provider's first. F is what remains, and the
      // next check ties it to a raised failure event.
      sources += Mediation().CallCount("ShowInterstitial") > provider ? 'P' : crossPromoInterstitials > crossPromo ? 'C' : 'F';
      EXPECT_EQ(sources.back() == 'F', failures > failed);
    }
    EXPECT_EQ(sources, row.sources);
  }
}

// The same rule with its own key: 2 alternates between the sources, 0 falls back to
// cross-promotion, and -1 leaves only failure.
TEST_F(MechanismsTest, RewardedSourcesByTheRemoteInterval) {
  const struct {
    const char* interval;
    bool providerFills;
    const char* sources;
  } rows[] = {{"2", true, "PCPC"}, {"0", true, "PPP"}, {"0", false, "CCC"}, {"-1", false, "FFF"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.interval) + (row.providerFills ? " filled" : " empty"));
    MakeGranted(FastStartPlist(std::string("<key>VundRewardedInterval</key><string>") + row.interval + "</string>"));
    Mediation().rewardedFill = row.providerFills;
    GiveCrossPromoAds();
    Start();
    StepSeconds(1.0f);
    std::string sources;
    int failures = 0;
    SCSDK::VideoFailEvent.Add([&] { ++failures; });
    for (std::size_t i = 0; i < std::string(row.sources).size(); ++i) {
      const int provider = Mediation().CallCount("ShowRewardedAd");
      const int crossPromo = CrossPromoRewardedShows();
      const int failed = failures;
      SCSDK::ShowRewarded("CONTINUE");
      EXPECT_EQ(failures, failed);
      // One frame is enough to see the source or the failure; the 4 s afterwards let the video end
      // and the next one load.
      Step(1);
      sources += Mediation().CallCount("ShowRewardedAd") > provider ? 'P' : CrossPromoRewardedShows() > crossPromo ? 'C' : 'F';
      EXPECT_EQ(sources.back() == 'F', failures > failed);
      StepSeconds(4.0f);
    }
    EXPECT_EQ(sources, row.sources);
  }
}

// A cross-promotion rewarded ad shown before the ads provider started still reports its outcome
// (granted: success; closed early: a cancel), one frame after it hides.
TEST_F(MechanismsTest, CrossPromotionRewardedAdsReportBeforeTheProviderStarts) {
  Make(FastStartPlist("<key>VundRewardedInterval</key><string>0</string>"), {{"PrivacyPolicy", 1}});  // analytics undecided
  GiveCrossPromoAds();
  Start();
  Step(2);
  ASSERT_EQ(SCSDK::AdsProvider(), nullptr);
  ASSERT_TRUE(SCSDK::IsRewardedReady("CONTINUE"));
  int success = 0;
  int cancelled = 0;
  SCSDK::VideoSuccessEvent.Add([&] { ++success; });
  SCSDK::VideoCancelEvent.Add([&] { ++cancelled; });
  for (bool grant : {true, false}) {
    SCOPED_TRACE(grant);
    SCSDK::ShowRewarded("CONTINUE");
    ASSERT_TRUE(lastRewarded);
    // Keeps the ad that is on screen, because the request for the next one overwrites
    // lastRewarded. Holding it also makes the final comparison between two live objects.
    const std::shared_ptr<crosspromo::Rewarded> shown = lastRewarded;
    shown->HideWithResult(grant);  // the web view's close, as its listener reports it
    // The totals run on through both passes: still 0 in the first, and 1 in the second from the
    // earlier success, with the cancel not yet counted.
    EXPECT_EQ(success + cancelled, grant ? 0 : 1) << "the outcome waits for the end of the frame";
    Step(1);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(cancelled, grant ? 0 : 1);
    EXPECT_NE(lastRewarded, shown) << "the next ad is asked for at once";
  }
}

}  // namespace
