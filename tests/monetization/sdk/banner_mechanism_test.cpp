/*
 * Tests the banner mechanism that shares one banner place between the ads provider and the
 * cross-promotion banners. Remote values choose whose turn it is and how long a banner stays
 * before the next turn; the tests follow this by counting show and hide calls on the simulated
 * network and on counting banners handed out by a replaced ad source. They also cover how the
 * banner gives way to full-screen ads, how a cross-promotion banner is held and reused, how broken
 * ones are dropped, and how a show waits for a provider that is not there yet. Remote values and
 * the ad source are set before the start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk_fixture.hpp"
#include "src/crosspromo/units/banner.hpp"
#include "src/monetization/sdk/ads_provider.hpp"
#include "src/monetization/sdk/banner_mechanism.hpp"
#include "src/monetization/sdk/cross_promo_access.hpp"

namespace {

using sdk::BannerMechanism;
using sdk::SCSDK;
using sdk_testing::SdkFixture;

// A cross-promotion banner that counts what is asked of it; it may fail its show.
class CountingBanner final : public crosspromo::IAd {
 public:
  engine::Event<>& Shown() override { return shown_; }
  engine::Event<>& Hidden() override { return hidden_; }
  engine::Event<>& ShowFailed() override { return failed_; }
  engine::Event<>& Clicked() override { return clicked_; }
  void Show() override {
    // The throw comes before the count and the event, so a failed show leaves both untouched.
    if (failShow) throw std::runtime_error("the web view is gone");
    ++shows;
    shown_.Raise();
  }
  void Click() override {}
  // Hiding is only counted; no hidden event follows.
  void Hide() override { ++hides; }
  void Destroy() override { ++destroys; }
  void Impress() override {}

  int shows = 0, hides = 0, destroys = 0;
  bool failShow = false;

 private:
  engine::Event<> shown_, hidden_, failed_, clicked_;
};

class Banners : public SdkFixture {
 protected:
  // A started SDK with its provider, the remote values given, cross-promotion banners while
  // `crossPromoFills`.
  void StartWith(const std::vector<std::pair<std::string, std::string>>& remote) {
    MakeGranted();
    for (const auto& [key, value] : remote) Remote().Set(key, value);
    // The source is replaced before the start, so the first banner asked for already comes from
    // here. Units other than the banner get nothing.
    sdk::SetCrossPromoAdSource([this](crosspromo::AdUnit unit) -> std::shared_ptr<crosspromo::IAd> {
      if (unit != crosspromo::AdUnit::Banner || !crossPromoFills) return nullptr;
      ++asked;
      // Keeping a second owner lets a test read the counters after the mechanism has dropped its
      // banner.
      made.push_back(std::make_shared<CountingBanner>());
      return made.back();
    });
    Start();
    StepSeconds(1.0f);
    ASSERT_TRUE(SCSDK::InitializationComplete());
    ASSERT_NE(Banner().AdsProvider(), nullptr);
  }
  BannerMechanism& Banner() { return *SCSDK::Banner(); }
  int ProviderShows() { return Mediation().CallCount("ShowBanner"); }
  int CrossPromoShows() {
    int shows = 0;
    for (const auto& banner : made) shows += banner->shows;
    return shows;
  }
  // One letter per turn: C cross-promotion shown, P provider shown, - nothing new.
  char Turn(int providerBefore, int crossPromoBefore) {
    if (CrossPromoShows() > crossPromoBefore) return 'C';
    if (ProviderShows() > providerBefore) return 'P';
    return '-';
  }

  bool crossPromoFills = true;
  int asked = 0;
  std::vector<std::shared_ptr<CountingBanner>> made;
};

// Turns by the interval, one per refresh period (20 s when none is set).
TEST_F(Banners, TurnsAlternateByTheIntervalOnePerRefreshPeriod) {
  // A positive interval n gives cross-promotion the first turn and then every n-th one: 3 gives
  // turns 1 and 4, 1 gives all of them. A negative interval leaves every turn to the provider.
  // Zero, empty or unreadable text shows the provider once and never reloads.
  const struct {
    const char* interval;
    const char* turns;
  } rows[] = {{"3", "CPPCP"}, {"1", "CCCCC"}, {"0", "P----"}, {"-1", "PPPPP"}, {"abc", "P----"}, {"", "P----"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("interval '") + row.interval + "'");
    made.clear();
    StartWith({{"VundBannerInterval", row.interval}});
    std::string turns;
    int provider = ProviderShows();
    int crossPromo = CrossPromoShows();
    SCSDK::ShowBanner();
    turns += Turn(provider, crossPromo);
    for (int i = 0; i < 4; ++i) {
      provider = ProviderShows();
      crossPromo = CrossPromoShows();
      // Each round starts at the last reload, so the next one, 20 s later, falls between 19.5 s
      // and 20.5 s. For the rows without reloads the second wait simply runs out and adds a "-".
      StepSeconds(19.5f);
      EXPECT_EQ(Turn(provider, crossPromo), '-') << "no reload before the period has passed";
      StepUntil([&] { return Turn(provider, crossPromo) != '-'; }, 1.0f);
      turns += Turn(provider, crossPromo);
    }
    EXPECT_EQ(turns, row.turns);
    // The count goes up once per turn: one for the first show and one for each of four reloads, or
    // just one where nothing reloads.
    EXPECT_EQ(Banner().Count(), row.turns[1] == '-' ? 1 : 5);
    // Only text that is not a number is worth a warning; an empty value falls back silently.
    EXPECT_EQ(log_.Contains(engine::LogLevel::Warning, "kor banner config parse error: "), std::string(row.interval) == "abc");
    // Without this, a warning from one row would still be found in the next.
    log_.Clear();
  }
}

TEST_F(Banners, TheRefreshPeriodComesFromTheRemoteValue) {
  // Empty and zero mean "not set" and give 20 s without a warning. Unreadable text, negative
  // values and values under 5 s give 20 s with one; exactly 5 s is accepted.
  const struct {
    const char* value;
    float seconds;
    const char* warning;  // null: none
  } rows[] = {{"", 20.0f, nullptr},
              {"0", 20.0f, nullptr},
              {"abc", 20.0f, "vund banner time refresh parse error: "},
              {"7.5", 7.5f, nullptr},
              {"5", 5.0f, nullptr},
              // A negative or tiny period would reload every frame.
              {"-3", 20.0f, "vund banner time refresh '-3' is not a period of at least 5 s; 20 s is used"},
              {"0.01", 20.0f, "vund banner time refresh '0.01' is not a period of at least 5 s; 20 s is used"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("refresh '") + row.value + "'");
    // An interval has to be set as well, because without one the banner never reloads and the
    // period could not be observed.
    StartWith({{"BannerRefreshTime", row.value}, {"VundBannerInterval", "2"}});
    SCSDK::ShowBanner();
    EXPECT_EQ(Banner().RefreshTimer(), row.seconds);
    EXPECT_EQ(log_.Contains(engine::LogLevel::Warning, "vund banner time refresh"), row.warning != nullptr);
    if (row.warning != nullptr) {
      EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, row.warning));
    }
    const int count = Banner().Count();
    // Half a second past the period there must have been exactly one reload.
    StepSeconds(row.seconds + 0.5f);
    EXPECT_EQ(Banner().Count(), count + 1);
    log_.Clear();
  }
}

TEST_F(Banners, ItStepsAsideForFullScreenAdsAndComesBackUnlessTheGameHidIt) {
  StartWith({});
  SCSDK::ShowBanner();
  ASSERT_TRUE(Banner().IsBannerOnScreen());
  SCSDK::ShowBanner();  // on screen already: nothing
  EXPECT_EQ(Banner().Count(), 1);
  // Whichever way a full-screen ad ends, by close, failure, cancel or reward, the banner has to
  // come back.
  for (engine::Event<>* outcome : {&SCSDK::InterstitialCloseEvent, &SCSDK::InterstitialFailEvent, &SCSDK::VideoCancelEvent,
                                   &SCSDK::VideoFailEvent, &SCSDK::VideoSuccessEvent}) {
    const int hides = Mediation().CallCount("HideBanner");
    Banner().FullscreenAdShowed();
    EXPECT_FALSE(Banner().IsBannerOnScreen());
    // The mechanism keeps two things apart: whether the banner is visible and whether the game
    // wants it. A full-screen ad changes only the first.
    EXPECT_TRUE(Banner().BannerShouldBeShowed());
    EXPECT_GT(Mediation().CallCount("HideBanner"), hides);
    SCSDK::ShowBanner();  // refused while the full-screen ad shows
    EXPECT_FALSE(Banner().IsBannerOnScreen());
    outcome->Raise();
    EXPECT_TRUE(Banner().IsBannerOnScreen());
  }
  // Hiding by the game clears the wish too, so the end of the next full-screen ad brings nothing
  // back.
  SCSDK::HideBanner();
  Banner().FullscreenAdShowed();
  SCSDK::InterstitialCloseEvent.Raise();
  EXPECT_FALSE(Banner().IsBannerOnScreen());
  EXPECT_FALSE(Banner().BannerShouldBeShowed());
}

TEST_F(Banners, NothingHappensOrIsRememberedBeforeTheAdsStart) {
  Make(testing_support::FastStartPlist(), {{"PrivacyPolicy", 1}});  // analytics undecided: no ads
  Start();
  Step(2);
  ASSERT_NE(SCSDK::Banner(), nullptr);
  SCSDK::ShowBanner();
  // The refused call leaves neither a wish nor a queued show behind, either of which could make a
  // banner appear later on its own.
  EXPECT_FALSE(Banner().BannerShouldBeShowed());
  EXPECT_FALSE(Banner().BannerQueued());
}

TEST_F(Banners, AProviderBannerShowingItselfDuringACrossPromotionTurnIsHidden) {
  // With interval 2 the first turn belongs to cross-promotion.
  StartWith({{"VundBannerInterval", "2"}});
  int displays = 0;
  SCSDK::BannerDisplayEvent.Add([&] { ++displays; });
  SCSDK::ShowBanner();
  ASSERT_TRUE(Banner().VundOnScreen());
  EXPECT_EQ(displays, 1) << "the cross-promotion banner's show reaches the SDK's banner-display event";
  // Taken after the show, so that only a hide caused by the provider's own show event is counted.
  const int hides = Mediation().CallCount("HideBanner");
  Banner().AdsProvider()->BannerShowEvent().Raise();
  EXPECT_EQ(Mediation().CallCount("HideBanner"), hides + 1);
}

// Interval 1, period 20 s: the held banner is reused while its summed time is at most 20 s.
TEST_F(Banners, TheHeldCrossPromotionBannerIsReusedUntilItsTimeIsUp) {
  StartWith({{"VundBannerInterval", "1"}});
  // The time on screen adds up to 7.5 s, 15 s and 25 s. The first two sums are within 20 s and
  // keep the banner, the third is over it. No single showing reaches 20 s, so no reload disturbs
  // the count.
  const float onScreen[] = {7.5f, 7.5f, 10.0f};
  for (const float seconds : onScreen) {
    SCSDK::ShowBanner();
    StepSeconds(seconds);
    SCSDK::HideBanner();
  }
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->shows, 3);
  EXPECT_EQ(made[0]->hides, 2 + 2) << "hidden and kept after 7.5 s and 15 s (each show hides it first)";
  EXPECT_EQ(made[0]->destroys, 1) << "destroyed after 25 s";
  EXPECT_EQ(Banner().HeldCrossPromoBanner(), nullptr);
  // With nothing held any more, this show has to ask the source for a second banner.
  SCSDK::ShowBanner();
  EXPECT_EQ(made.size(), 2u);
}

// No banner on its turn: nothing visible, the count advances, the next reload moves on.
TEST_F(Banners, ACrossPromotionTurnWithoutABannerShowsNothing) {
  crossPromoFills = false;
  StartWith({{"VundBannerInterval", "2"}});
  const int provider = ProviderShows();
  SCSDK::ShowBanner();
  // The provider does not step in for the missing banner during the same turn; it is shown only on
  // its own turn, after the reload.
  EXPECT_EQ(ProviderShows(), provider);
  EXPECT_EQ(Banner().Count(), 1);
  StepSeconds(20.5f);
  EXPECT_EQ(ProviderShows(), provider + 1);
}

// Mends: a banner the web view gave up, or one whose show fails, is dropped without an error
// reaching the caller.
TEST_F(Banners, ABrokenCrossPromotionBannerIsDropped) {
  StartWith({{"VundBannerInterval", "1"}});
  // A real banner is used here, since its destroyed state is what the mechanism has to notice. The
  // source hands it out once and counting banners after that.
  auto disposed = std::make_shared<crosspromo::Banner>(crosspromo::AdData{}, crosspromo::DisplayedAdInfo{},
                                                       std::weak_ptr<crosspromo::CrossPromoService*>());
  bool handDisposed = true;
  sdk::SetCrossPromoAdSource([&](crosspromo::AdUnit) -> std::shared_ptr<crosspromo::IAd> {
    if (handDisposed) {
      handDisposed = false;
      return disposed;
    }
    made.push_back(std::make_shared<CountingBanner>());
    return made.back();
  });
  SCSDK::ShowBanner();
  SCSDK::HideBanner();
  disposed->MarkDestroyed();  // the web view's "override" notice
  EXPECT_NO_THROW(SCSDK::ShowBanner());
  // The destroyed banner is replaced within the same call: the new one is made, shown and held.
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->shows, 1);
  EXPECT_EQ(Banner().HeldCrossPromoBanner(), made[0]);

  SCSDK::HideBanner();
  made[0]->failShow = true;
  EXPECT_NO_THROW(SCSDK::ShowBanner());
  // A show that fails is different: the banner is dropped and the place stays empty until the next
  // refresh, 20 s later, asks for another.
  EXPECT_EQ(Banner().HeldCrossPromoBanner(), nullptr);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "dropped"));
  EXPECT_NO_THROW(StepSeconds(21.0f));  // the refresh asks for a new one
  EXPECT_EQ(made.size(), 2u);
}

// Mends: the 1 s wait for a provider stops when the game hides the banner, and holds back
// while a full-screen ad shows.
TEST_F(Banners, TheWaitForAProviderChecksWhatTheGameStillWants) {
  StartWith({});
  // Kept so that it can be put back after the tests have taken it away.
  sdk::IAdsProvider* provider = Banner().AdsProvider();
  for (const bool hiddenByGame : {true, false}) {
    SCOPED_TRACE(hiddenByGame ? "hidden by the game" : "a full-screen ad meanwhile");
    // Clears what the round before left on screen, so that the next show is not ignored as already
    // visible.
    Banner().HideBanner(true);
    Banner().SetAdsProvider(nullptr);
    SCSDK::ShowBanner();
    EXPECT_TRUE(Banner().BannerQueued());
    SCSDK::ShowBanner();  // no second queue
    // Long enough for two of the 1 s checks to find no provider, with the request still waiting.
    StepSeconds(2.5f);
    if (hiddenByGame) {
      SCSDK::HideBanner();
      EXPECT_FALSE(Banner().BannerQueued());
    } else {
      Banner().FullscreenAdShowed();
    }
    const int shows = ProviderShows();
    Banner().SetAdsProvider(provider);
    // The next check falls within this time. In the second case it finds the provider but also the
    // full-screen ad, and gives the queued show up instead of showing over it.
    StepSeconds(1.5f);
    EXPECT_EQ(ProviderShows(), shows);
    EXPECT_FALSE(Banner().BannerQueued());
    SCSDK::InterstitialCloseEvent.Raise();  // ends the full-screen ad of the second case
  }
  // Without either, the provider's banner comes once it exists.
  Banner().HideBanner(true);
  Banner().SetAdsProvider(nullptr);
  SCSDK::ShowBanner();
  StepSeconds(1.5f);
  const int shows = ProviderShows();
  Banner().SetAdsProvider(provider);
  StepSeconds(1.5f);
  // Exactly one more show: the wait ends with the banner and does not repeat it.
  EXPECT_EQ(ProviderShows(), shows + 1);
}

}  // namespace
