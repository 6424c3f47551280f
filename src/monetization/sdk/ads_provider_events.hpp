/*
 * Implements only the event accessors of IAdsProvider, so a derived class still has to supply the
 * operations, such as Initialize and ShowVideo, before it can be instantiated. Each accessor
 * returns a reference to one protected member: subscribers reach the event through the interface,
 * while the derived provider raises the same object directly. Those references are valid only
 * while the provider object lives.
 */
#pragma once

#include <string>

#include "src/monetization/sdk/ads_provider.hpp"

namespace sdk {

// The nineteen events of an ads provider, held for the providers that raise them.
class AdsProviderEvents : public IAdsProvider {
 public:
  // Returned by reference so that a handler is added to the provider's own event; one added to a
  // copy would not hear what the provider raises.
  engine::Event<>& AdFailEvent() override { return adFail_; }
  engine::Event<>& EndOfAdEvent() override { return endOfAd_; }
  engine::Event<>& InterstitialCachedSuccessfulEvent() override { return interstitialCached_; }
  engine::Event<>& InterstitialCachedFailEvent() override { return interstitialCacheFailed_; }
  engine::Event<const std::string&>& InterstitialDisplayEvent() override { return interstitialDisplay_; }
  engine::Event<>& InterstitialClickedEvent() override { return interstitialClicked_; }
  engine::Event<>& GetInterstitialRequestEvent() override { return interstitialRequest_; }
  engine::Event<>& VideoCachedSuccessfulEvent() override { return videoCached_; }
  engine::Event<>& VideoCachedFailEvent() override { return videoCacheFailed_; }
  engine::Event<const std::string&>& VideoDisplayEvent() override { return videoDisplay_; }
  engine::Event<>& VideoSuccessEvent() override { return videoSuccess_; }
  engine::Event<const std::string&>& VideoFailEvent() override { return videoFail_; }
  engine::Event<>& VideoCaneceledEvent() override { return videoCanceled_; }
  engine::Event<>& VideoClickEvent() override { return videoClick_; }
  engine::Event<>& GetVideoRequestEvent() override { return videoRequest_; }
  engine::Event<>& BannerShowEvent() override { return bannerShow_; }
  engine::Event<>& BannerHideEvent() override { return bannerHide_; }
  engine::Event<>& BannerIsNotShownEvent() override { return bannerNotShown_; }
  engine::Event<const std::string&>& ClickOnBannerEvent() override { return bannerClick_; }

 protected:
  // The text given to each event equals the accessor's name, not the member's: adFail_ carries
  // AdFailEvent. The two have to be changed together.
  engine::Event<> adFail_{"AdFailEvent"};
  engine::Event<> endOfAd_{"EndOfAdEvent"};
  engine::Event<> interstitialCached_{"InterstitialCachedSuccessfulEvent"};
  engine::Event<> interstitialCacheFailed_{"InterstitialCachedFailEvent"};
  // The string reaches handlers by reference, so one that needs it after the raise has to keep its
  // own copy.
  engine::Event<const std::string&> interstitialDisplay_{"InterstitialDisplayEvent"};
  engine::Event<> interstitialClicked_{"InterstitialClickedEvent"};
  engine::Event<> interstitialRequest_{"GetInterstitialRequestEvent"};
  engine::Event<> videoCached_{"VideoCachedSuccessfulEvent"};
  engine::Event<> videoCacheFailed_{"VideoCachedFailEvent"};
  engine::Event<const std::string&> videoDisplay_{"VideoDisplayEvent"};
  engine::Event<> videoSuccess_{"VideoSuccessEvent"};
  engine::Event<const std::string&> videoFail_{"VideoFailEvent"};
  engine::Event<> videoCanceled_{"VideoCaneceledEvent"};
  engine::Event<> videoClick_{"VideoClickEvent"};
  engine::Event<> videoRequest_{"GetVideoRequestEvent"};
  engine::Event<> bannerShow_{"BannerShowEvent"};
  engine::Event<> bannerHide_{"BannerHideEvent"};
  engine::Event<> bannerNotShown_{"BannerIsNotShownEvent"};
  engine::Event<const std::string&> bannerClick_{"ClickOnBannerEvent"};
};

}  // namespace sdk
