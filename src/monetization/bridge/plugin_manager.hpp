/*
 * Gives the game one static interface to the native plug-in layer that runs with nothing behind
 * it. Two macro lists name most of the events; expanding them inside the class makes each event
 * and its raiser, and ResetForTests expands the same lists to clear them, so a new entry needs no
 * other edit. The only state is the events' subscribers and the icon count, both static and so
 * shared by all users. Answers come back as return values or, for a purchase, as an event raised
 * within the call.
 */
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"

namespace engine {
// A forward declaration is enough here, because the thumbnail event only carries a pointer to the
// texture.
class Texture2D;
}

namespace game {

// Empty records the facade takes as parameter types only.
struct PMXmlValue {};
// SetVideoMetadata takes this by value, so it has to be a complete type; PMXmlValue is only
// pointed to.
struct VideoManagerMetadata {};

// The facade of the older native plug-in layer (ads, store, leaderboards, prompts, video
// recording, notifications, remote parameters). It is inert in this system: every operation does
// nothing or answers a fixed value, and none of its events is raised except by a purchase
// request. With no store behind it, `BuyInapp` reports the purchase as failed
// (`PurchaseInappFailEvent`) before it returns, so nothing is ever granted without payment.
// Interactive-icon places are counted, so tests can see what the promo icons asked for.
//
// Every event has a raiser named after it (`OnPluginManagerIsReady()` raises
// `PluginManagerIsReadyEvent`); nothing in the system calls them, tests do.
class PluginManager : public engine::Component {
 public:
  // No ShowBanner overload reads the position, so these values matter to callers only.
  enum class BannerPosition { bottom_left = 0, bottom_center = 1, bottom_right = 2, up_left = 3, up_center = 4, up_right = 5 };
  enum class LeaderboardTimeScope { all = 0, today = 1, week = 2 };
  enum class PMDeviceType { Unknown = 0 };

  static inline const std::vector<std::string> kindleDeviceTypes{"KFJWA", "KFJWI", "KFTT", "KFOT", "Kindle Fire"};

// The events by callback kind: X(name, argument types...).
#define GAME_PM_ACTION_EVENTS(X)                                                                                  \
  X(PluginManagerIsReady) X(RateThisAppSuccess) X(RateThisAppWasOpen) X(RateThisAppFail) X(BackFromBackground)     \
  X(PluginManagerMakePause) X(EndOfAd) X(AdFail) X(FailWhileWathchingVideo) X(VideoWatchingCancelled)              \
  X(FailWhileShowingOfferWall) X(FailToGetOfferWallPoints) X(DisableAllTouches) X(EnableAllTouches)                \
  X(GetWorldRankFail) X(GetBestRankFail) X(RestoreInappsSuccessfull) X(RestoreInappsFail) X(InitInappsSuccessfull) \
  X(InitInappsFail) X(StoreFailToOpen) X(PopupCancelled) X(PromptCancelled) X(PropellerFail) X(PropellerEndGUI)    \
  X(PropellerStartMatch) X(ThumbnailLoadError) X(StartRecordingVideo) X(StopRecordingVideo)                        \
  X(VideoManagerWasClosed) X(LaunchAfterLocalNotification) X(LaunchAfterRemoteNotification)                         \
  X(RefreshConfigSuccess) X(RefreshConfigFail)
// What follows the name becomes the event's argument list: X(InteractiveIconWasShown, int, int)
// leads to an engine::Event<int, int>. The comma inside the std::map type splits it into two macro
// arguments, which __VA_ARGS__ joins again, so every macro passed as X must be variadic.
#define GAME_PM_ARG_EVENTS(X)                                                                                      \
  X(GetWorldRankSucesfull, const std::string&) X(GetBestRankSuccess, const std::string&)                           \
  X(PurchaseInappSucesfull, const std::string&) X(PurchaseInappFail, const std::string&)                           \
  X(StoreIsOpen, const std::string&) X(StoreWasClosed, const std::string&) X(PopupButtonClick, const std::string&) \
  X(PromptWithOneFieldFinished, const std::string&) X(VideoWatchedWithSuccess, int) X(EarnPointsByOfferWall, int)  \
  X(GetAllOfferWallPoints, int) X(PropellerUpdateChallengeCount, int) X(UploadVideoDidStart, int)                  \
  X(UploadVideoDidComplete, int) X(CheckAppsInstalled, const std::vector<std::string>&)                            \
  X(InteractiveIconWasShown, int, int) X(InteractiveIconWasHidden, int, int) X(GetOfferWallPoints, int, const std::string&) \
  X(GetWorldRankWithLeaderboardKey, const std::string&, const std::string&)                                        \
  X(GetBestRankWithLeaderboard, const std::string&, const std::string&)                                            \
  X(PromptWithTwoFieldFinished, const std::string&, const std::string&) X(UploadVideoDidProgress, int, float)      \
  X(ThumbnailReadyAtFilePath, const std::string&) X(ThumbnailLoadSuccess, const engine::Texture2D*)                \
  X(LaunchAfterRemoteNotificationWithParams, const std::map<std::string, std::string>&)

// X(EndOfAd) becomes EndOfAdEvent, labelled "PluginManager.EndOfAdEvent", and the raiser
// OnEndOfAd().
#define GAME_PM_DECLARE_ACTION(Name)                                               \
  static inline engine::Event<> Name##Event{"PluginManager." #Name "Event"};       \
  static void On##Name() { Name##Event.Raise(); }
// The raiser is a template that forwards whatever it is given, so a mismatch with the event's
// types shows up at the Raise call inside it and not at the caller's line.
#define GAME_PM_DECLARE_ARG(Name, ...)                                                      \
  static inline engine::Event<__VA_ARGS__> Name##Event{"PluginManager." #Name "Event"};     \
  template <typename... A>                                                                  \
  static void On##Name(A&&... args) { Name##Event.Raise(std::forward<A>(args)...); }

  // The lists are expanded in the public part, so events and raisers are open to all. The two
  // declaring macros are undefined right after, but the lists stay defined because ResetForTests
  // expands them again.
  GAME_PM_ACTION_EVENTS(GAME_PM_DECLARE_ACTION)
  GAME_PM_ARG_EVENTS(GAME_PM_DECLARE_ARG)
#undef GAME_PM_DECLARE_ACTION
#undef GAME_PM_DECLARE_ARG

  // The launch after any notification is also a launch after a local one.
  static inline engine::Event<> LaunchAfterNotificationEvent{"PluginManager.LaunchAfterNotificationEvent"};
  // The general event is raised before the local one. The two remote-notification events are not
  // raised from here.
  static void OnLaunchAfterNotification() {
    LaunchAfterNotificationEvent.Raise();
    LaunchAfterLocalNotificationEvent.Raise();
  }
  // Raises the same event as OnPurchaseInappSucesfull. PluginsBinding::PurchaseSuccessful listens
  // to it and compares the text with product ids such as "inapp_BigCoinsPack", not with display
  // names.
  static void OnPurchaseSucesfull(const std::string& val) { PurchaseInappSucesfullEvent.Raise(val); }
  // BuyInapp ends here, so PluginsBinding::PurchaseFail runs before the purchase call returns to
  // its caller.
  static void OnPurchaseFail(const std::string& val) { PurchaseInappFailEvent.Raise(val); }
  // This and the next method raise nothing. A rating result that should reach PluginsBinding goes
  // through OnRateThisAppFail or OnRateThisAppSuccess.
  static void OnRTAFail() {}
  static void OnRTASuccess() {}

  // Fixed answers.
  static bool IsPluginManagerReady() { return true; }
  // A yes here does not mean a prompt will open: ShowRateThisApp does nothing and raises no event.
  static bool CanShowRateThisApp() { return true; }
  static bool IsOptimizationOn() { return false; }
  static bool IsInReview() { return false; }
  static bool IsAchievementReached(std::string_view) { return false; }
  static bool ShowMailComposer(std::string_view, std::string_view, std::string_view, bool) { return false; }
  static bool ShowMailComposerWithAttachment(std::string_view, std::string_view, std::string_view, std::string_view,
                                             std::string_view, std::string_view, bool) { return false; }
  static bool ShowTirnaPrompt() { return false; }
  static bool ShowTirnaPrompt(bool) { return false; }
  static bool ShowTirnaPrompt(std::string_view, bool) { return false; }
  static bool LaunchPropeller() { return false; }
  static bool LaunchPropellerAferMatch(int) { return false; }
  static bool IsRecordingVideoPaused() { return false; }
  static bool IsDuringRecordingVideo() { return false; }
  static bool IsRecordingSupported() { return false; }
  static bool IsVideoManagerSupported() { return false; }
  static bool AppIsInstalled(std::string_view) { return false; }
  static bool IsAnyVideoAdAvaileable(std::string_view) { return false; }
  static bool IsOpenGL2Enabled() { return false; }
  // PluginsBinding::Initialize hands this lookup to ApplyRemoteParameters, which has a fallback
  // for each single number that cannot be parsed.
  static std::string GetRemoteParameter(std::string_view) { return {}; }
  static std::string GetLocalParameter(std::string_view) { return {}; }
  static std::string GetLocalParameterKey(std::string_view) { return {}; }
  static std::string GetGameCenterPlayerName() { return {}; }
  // PluginsBinding::InitializeInApp asks this once per product id and keeps the answers by product
  // index.
  static std::string GetInappPrice(std::string_view) { return {}; }
  // The symbol is cleared so that text left in the caller's variable is not paired with this
  // answer.
  static std::string GetInappPrice(std::string_view, std::string& priceSymbol) {
    priceSymbol.clear();
    return {};
  }
  static std::string GetInappFormattedPrice(std::string_view) { return {}; }
  static std::string GetInappPriceWithoutSpecialCharacters(std::string_view) { return {}; }
  static std::string GetAppLink() { return {}; }
  static std::string GetDeviceTypeString() { return {}; }
  // The pointer is set to null along with the false result, so callers have to test the result
  // before they follow it.
  static bool TryGetRemoteStructure(std::string_view, std::string_view, const PMXmlValue*& value) {
    value = nullptr;
    return false;
  }

  // No store is behind the facade: the purchase fails, reported before the call returns.
  static void BuyInapp(const std::string& key) { OnPurchaseFail(key); }

  // Operations with no effect.
  static void StartPluginManager() {}
  static void ShowAdIfPossible() {}
  // The flag is ignored. PluginsBinding::ShowMainMenuAd uses this overload and ShowAdAfterGameplay
  // the one without arguments.
  static void ShowAdIfPossible(bool) {}
  static void ShowAdWithVariant(std::string_view) {}
  static void ShowAdWithVariant(std::string_view, bool) {}
  static void ShowBanner() {}
  static void ShowBanner(BannerPosition) {}
  static void ShowBanner(BannerPosition, int, int) {}
  static void ShowBanner(BannerPosition, int, int, bool) {}
  static void ShowBannerWithVariant(std::string_view) {}
  static void ShowBannerWithVariant(std::string_view, BannerPosition) {}
  static void ShowBannerWithVariant(std::string_view, BannerPosition, int, int) {}
  static void ShowBannerWithVariant(std::string_view, BannerPosition, int, int, bool) {}
  static void HideBanner() {}
  // Raises neither the opening event nor a result, so a caller that blocks touches for the prompt
  // must lift the block itself, as PluginsBinding::UnansweredRating does.
  static void ShowRateThisApp() {}
  static void ShowMoreGames() {}
  static void ShowInteractiveAd() {}
  static void ShowInteractiveAdWithVariant(std::string_view) {}
  static void HideInteractiveAd() {}
  static void BlockAllAds() {}
  static void UnlockAllAds() {}
  static void ShowLeaderboard(std::string_view) {}
  static void ShowLeaderboard(std::string_view, LeaderboardTimeScope) {}
  static void ShowLeaderboards(LeaderboardTimeScope) {}
  // The score is a long long, so the int that PluginsBinding::ReportToLeaderboard passes is
  // widened without loss.
  static void ReportScore(long long, std::string_view) {}
  static void GetWorldRank(std::string_view) {}
  static void GetLeaderboardBestScore(std::string_view) {}
  static void GetLeaderboardBestScore(std::string_view, LeaderboardTimeScope) {}
  static void ReportAchievement(std::string_view, float) {}
  static void ResetAchievements() {}
  static void ShowAchievements() {}
  static void InitInapps(const std::vector<std::string>&) {}
  // Neither restore event follows, so the popups that PluginsBinding ties to them do not come from
  // this call.
  static void RestoreInapps() {}
  // Takes a product id, as PluginsBinding::UnlockLocation passes it, and raises no purchase event.
  static void UnlockInapp(std::string_view) {}
  static void DisplayAppInStore(std::string_view) {}
  static void DisplayAppInStore(std::string_view, bool) {}
  static void ShowPopup(std::string_view, std::string_view, std::string_view) {}
  static void ShowPopup(std::string_view, std::string_view, const std::vector<std::string>&) {}
  static void ShowPrompt(std::string_view, std::string_view, std::string_view, bool) {}
  static void ShowPrompt(std::string_view, std::string_view, std::string_view, std::string_view, bool) {}
  static void GetChallengeCounts() {}
  static void RefreshConfig() {}
  static void RefreshConfig(std::string_view) {}
  static void ShowVideoManager() {}
  static void StartRecordingVideo() {}
  static void StopRecordingVideo() {}
  static void PlayLastRecordingVideo() {}
  static void PauseRecordingVideo() {}
  static void ResumeRecordingVideo() {}
  static void TakeThumbnail() {}
  static void LoadThumbnailFromFile(std::string_view) {}
  static void VideoSharingModal() {}
  static void SetVideoMetadata(VideoManagerMetadata, std::string_view) {}
  static void SetDisableCoreDevicesForVideoRecording(bool) {}
  static void SetLowMemoryDeviceForVideoRecording(bool) {}
  static void CheckThatAppsAreInstalled(const std::vector<std::string>&) {}
  // None of the video events follows. PluginsBinding::ShowVideo therefore starts a routine that
  // settles the request at the end of the frame.
  static void ShowVideoForCoin(std::string_view) {}
  static void ShowVideoForCoin(std::string_view, bool) {}
  static void CacheVideo(std::string_view) {}
  // Raises no points event, so no coins are credited as a result of this call.
  static void ShowOfferWall(std::string_view) {}
  static void GetOffferWallPoints(std::string_view) {}
  static void LogEvent(std::string_view) {}
  static void LogEvent(std::string_view, const std::map<std::string, std::string>&) {}
  // Counts calls, not distinct places: registering the same pair twice gives 2.
  static void RegisterInteractiveIconPlace(int, int) { ++registeredIconPlaces_; }
  static void RegisterInteractiveIconPlace(int, int, int) { ++registeredIconPlaces_; }
  // The count stops at 0, so two registrations followed by three removals leave 0 and not -1. The
  // arguments are not matched against what was registered.
  static void UnregisterInteractiveIconPlace(int, int, float) {
    if (registeredIconPlaces_ > 0) --registeredIconPlaces_;
  }
  // Drops to 0 at once whatever the count was; the float is ignored.
  static void UnregisterAllInteractiveIconPlaces(float) { registeredIconPlaces_ = 0; }
  static void OpenSharePanel(const std::vector<std::string>&) {}
  static void OpenSharePanel(const std::vector<std::string>&, std::string_view) {}

  // The icon places registered and not unregistered (recorded).
  static int RegisteredIconPlaces() { return registeredIconPlaces_; }
  // Forgets the icon places and every subscriber.
  static void ResetForTests();

 private:
  // Being inline, this is one counter shared by every source file that includes the header.
  static inline int registeredIconPlaces_ = 0;
};

// The other mobile platform's store prompts; they do nothing here.
class IOSReviewController {
 public:
  static void RequestReview() {}
};

class StoreNativeView {
 public:
  static void ShowAppInStore(std::string_view) {}
  static void ShowAppInStoreLandscape(std::string_view) {}
};

}  // namespace game
